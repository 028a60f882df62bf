/*
 * Hands the registry the concrete physics component types. Joint is absent because it is just the
 * base of the two joints, while the component behind the contact streams is registered like the
 * rest.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactStreams.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace zr {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<Rigidbody>();
  registry.Register<BoxCollider>();
  registry.Register<SphereCollider>();
  registry.Register<CapsuleCollider>();
  registry.Register<MeshCollider>();
  registry.Register<FixedJoint>();
  registry.Register<CharacterJoint>();
  registry.Register<ObservableContactTrigger>();
}

}  // namespace zr
