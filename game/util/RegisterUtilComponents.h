#pragma once

namespace zr {
class ComponentRegistry;
}

namespace MardleLib {

// Registers the utility library's template components (the authoring data
// holders, sound, the switch buttons and the haptic helpers) with the
// engine's component registry.
void RegisterUtilComponents(zr::ComponentRegistry& registry);

}  // namespace MardleLib
