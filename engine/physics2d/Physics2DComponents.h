#pragma once

namespace zr {

class ComponentRegistry;

// Registers the 2D physics component types (body, colliders).
void RegisterPhysics2DComponents(ComponentRegistry& registry);

}  // namespace zr
