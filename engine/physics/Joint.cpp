/*
 * Ties a joint's lifetime to the physics world: enabling registers it, disabling or destroying it
 * unregisters it, and setting changes go through the world while an entry exists. `_entry` doubles
 * as the registered flag.
 */
#include "engine/physics/Joint.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace zr {

Joint::Joint() = default;

Joint::~Joint() {
  // Covers a joint destroyed while still registered; after OnDisable `_entry` is null and this
  // does nothing.
  if (_entry) _entry->world->Unregister(*this);
}

void Joint::OnEnable() {
  if (auto* world = detail::PhysicsWorld::ForCurrentEngine()) world->Register(*this);
}

void Joint::OnDisable() {
  if (_entry) _entry->world->Unregister(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
  _connectedBody = Ref<Rigidbody>(body);
  // Re-join with the new body on the next step.
  if (_entry) {
    // Unregister frees the entry, so the world pointer must be copied out of it first.
    auto* world = _entry->world;
    world->Unregister(*this);
    if (isActiveAndEnabled()) world->Register(*this);
  }
}

void Joint::Reconfigure() {
  if (_entry) _entry->world->Reconfigure(*_entry);
}

// Being registered is not enough: the constraint is null until the world manages to create it.
bool Joint::isHolding() const { return _entry && _entry->constraint; }

void Joint::Fields(FieldVisitor& f) {
  f("connectedBody", _connectedBody);
  f("anchor", _anchor);
  f("axis", _axis);
  f("breakForce", _breakForce);
  f("enableCollision", _enableCollision);
}

void CharacterJoint::Fields(FieldVisitor& f) {
  Joint::Fields(f);
  f("swingAxis", _swingAxis);
  f("lowTwistLimit", _lowTwistLimit);
  f("highTwistLimit", _highTwistLimit);
  f("swing1Limit", _swing1Limit);
  f("swing2Limit", _swing2Limit);
}

}  // namespace zr
