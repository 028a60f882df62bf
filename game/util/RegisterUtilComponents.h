#pragma once

namespace zr {
class ComponentRegistry;
}

namespace MardleLib {

// Registers the utility library's template components (the authoring data
// holders) with the engine's component registry; the feedback components
// register in RegisterFeedbackComponents.
void RegisterUtilComponents(zr::ComponentRegistry& registry);

}  // namespace MardleLib
