#include "game/GameComponents.h"

#include "game/data/RemoteConfigManager.h"
#include "game/data/RequestDataManager.h"
#include "game/util/RegisterUtilComponents.h"

namespace ziprail {

void RegisterGameComponents(zr::ComponentRegistry& registry) {
  MardleLib::RegisterUtilComponents(registry);
  MardleLib::RegisterRemoteConfigComponents(registry);
  App::Core::Manager::RegisterRequestComponents(registry);
}

}  // namespace ziprail
