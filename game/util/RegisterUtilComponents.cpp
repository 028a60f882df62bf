#include "game/util/RegisterUtilComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/util/AuthoringComponents.h"
#include "game/util/Charred.h"
#include "game/util/RagdollToggle.h"

namespace MardleLib {

void RegisterUtilComponents(zr::ComponentRegistry& registry) {
  registry.Register<ReplaceObjectWithPrefab>();
  registry.Register<EditorUtils::BoneTrasformCopy>();
  registry.Register<EditorUtils::MaterialCopy>();
  registry.Register<Charred>();
  registry.Register<RagdollToggle>();
}

}  // namespace MardleLib
