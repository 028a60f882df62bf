#pragma once

namespace zr {

class ComponentRegistry;

// Registers the interface component types (canvases, graphics, controls, layout helpers).
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace zr
