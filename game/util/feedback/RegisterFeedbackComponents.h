#pragma once

namespace zr {
class ComponentRegistry;
}

namespace MardleLib {

// Registers the feedback components (sound, the switch buttons and the
// haptic helpers) with the engine's component registry.
void RegisterFeedbackComponents(zr::ComponentRegistry& registry);

}  // namespace MardleLib
