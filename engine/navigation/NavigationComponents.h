#pragma once

namespace zr {

class ComponentRegistry;

// Registers the navigation component types (surface, agent).
void RegisterNavigationComponents(ComponentRegistry& registry);

}  // namespace zr
