#pragma once

namespace zr {

class ComponentRegistry;

// Registers the physics component types (bodies, colliders, joints).
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace zr
