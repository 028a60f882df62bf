/*
 * Registers three component types with the registry the caller passes in, one Register call per
 * type, keeping no state of its own.
 */
#include "game/util/RegisterUtilComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/util/AuthoringComponents.h"

namespace MardleLib {

void RegisterUtilComponents(zr::ComponentRegistry& registry) {
  registry.Register<ReplaceObjectWithPrefab>();
  registry.Register<EditorUtils::BoneTrasformCopy>();
  registry.Register<EditorUtils::MaterialCopy>();
}

}  // namespace MardleLib
