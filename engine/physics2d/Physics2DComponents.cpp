/*
 * Enters the 2D body, box and circle component types in the registry that the caller passes in.
 */
#include "engine/physics2d/Physics2DComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace zr {

void RegisterPhysics2DComponents(ComponentRegistry& registry) {
  registry.Register<Rigidbody2D>();
  registry.Register<BoxCollider2D>();
  registry.Register<CircleCollider2D>();
}

}  // namespace zr
