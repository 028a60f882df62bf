#include "game/GameComponents.h"

#include "game/util/RegisterUtilComponents.h"

namespace ziprail {

void RegisterGameComponents(zr::ComponentRegistry& registry) { MardleLib::RegisterUtilComponents(registry); }

}  // namespace ziprail
