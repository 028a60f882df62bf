/*
 * Puts a component face on a Bullet rigid body. While _entry is set, velocities, forces and sleep
 * state act on the Bullet body; without it, velocities are kept in the component's own fields and
 * most other actions do nothing. Settings that go through Dirty are flushed to the body at once.
 * Position and rotation belong to the transform, except that a registered kinematic body hands its
 * move targets to the entry. Forces and velocity changes leave a kinematic body alone.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace zr {

using detail::FromBt;
using detail::ToBt;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  if (_entry) _entry->world->Unregister(*this);
}

void Rigidbody::OnEnable() {
  if (auto* world = detail::PhysicsWorld::ForCurrentEngine()) world->Register(*this);
}

void Rigidbody::OnDisable() {
  if (_entry) _entry->world->Unregister(*this);
}

void Rigidbody::Fields(FieldVisitor& f) {
  f("mass", _mass, &Rigidbody::SetMass, this);
  f("drag", _drag, &Rigidbody::SetDrag, this);
  f("angularDrag", _angularDrag, &Rigidbody::SetAngularDrag, this);
  f("useGravity", _useGravity, &Rigidbody::SetUseGravity, this);
  f("isKinematic", _isKinematic, &Rigidbody::SetIsKinematic, this);
  f("constraints", _constraints, &Rigidbody::SetConstraints, this);
}

namespace {
// Settings apply at once, so a force right after SetMass sees the new mass.
void Dirty(detail::BodyEntry* e) {
  // An unregistered body has nothing to flush; the setter's stored field is the whole change.
  if (!e) return;
  e->dirty = true;
  e->world->Flush(*e);
}
}  // namespace

void Rigidbody::SetMass(float mass) {
  // NaN and infinity are dropped and the old mass stays. Lower finite values rise to kMinMass,
  // which matters because AddForce divides by _mass.
  if (!std::isfinite(mass)) return;
  _mass = std::max(mass, kMinMass);
  Dirty(_entry);
}
void Rigidbody::SetDrag(float drag) {
  // NaN keeps the old drag and -1 becomes 0. Only the stored value changes; the entry is not
  // marked dirty.
  if (!std::isnan(drag)) _drag = std::max(drag, 0.f);
}
void Rigidbody::SetAngularDrag(float drag) {
  if (!std::isnan(drag)) _angularDrag = std::max(drag, 0.f);
}
void Rigidbody::SetUseGravity(bool use) {
  _useGravity = use;
  Dirty(_entry);
}
void Rigidbody::SetIsKinematic(bool kinematic) {
  // Setting the same value again skips the flush.
  if (_isKinematic == kinematic) return;
  _isKinematic = kinematic;
  Dirty(_entry);
}
void Rigidbody::SetConstraints(int bits) {
  _constraints = bits;
  Dirty(_entry);
}

Vector3 Rigidbody::velocity() const { return _entry ? FromBt(_entry->body->getLinearVelocity()) : _velocity; }
void Rigidbody::SetVelocity(const Vector3& v) {
  // Stored even when the body is kinematic or unregistered, where this is the call's only effect.
  _velocity = v;
  if (!_entry || _isKinematic) return;
  _entry->body->setLinearVelocity(ToBt(v));
  // Bullet does not wake a sleeping body when its velocity is set, so it is activated here.
  _entry->body->activate(true);
}
Vector3 Rigidbody::angularVelocity() const {
  return _entry ? FromBt(_entry->body->getAngularVelocity()) : _angularVelocity;
}
void Rigidbody::SetAngularVelocity(const Vector3& w) {
  _angularVelocity = w;
  if (!_entry || _isKinematic) return;
  _entry->body->setAngularVelocity(ToBt(w));
  _entry->body->activate(true);
}

// A centre set by hand wins over the one held in the entry. Unregistered, the stored field is
// returned, which ResetCenterOfMass sets to zero.
Vector3 Rigidbody::centerOfMass() const {
  if (_centerOfMassSet || !_entry) return _centerOfMass;
  // Stored in the scaled transform frame; report it in local units.
  Vector3 s = transform().lossyScale();
  Vector3 c = FromBt(_entry->com);
  // With com.x = 2 and a scale of 4 the local x is 0.5; an axis scaled to 0 reports 0 instead of
  // dividing by it.
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
  return {div(c.x, s.x), div(c.y, s.y), div(c.z, s.z)};
}
void Rigidbody::SetCenterOfMass(const Vector3& local) {
  _centerOfMass = local;
  _centerOfMassSet = true;
  Dirty(_entry);
}
void Rigidbody::ResetCenterOfMass() {
  _centerOfMassSet = false;
  _centerOfMass = {};
  Dirty(_entry);
}
Vector3 Rigidbody::worldCenterOfMass() const {
  // Bullet places a body's origin at its centre of mass, so no offset is needed. A dirty entry may
  // not match the settings yet, so the transform is used then.
  if (_entry && !_entry->dirty) return FromBt(_entry->body->getWorldTransform().getOrigin());
  return transform().TransformPoint(centerOfMass());
}

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::SetPosition(const Vector3& p) { transform().SetPosition(p); }
void Rigidbody::SetRotation(const Quaternion& q) { transform().SetRotation(q); }

void Rigidbody::MovePosition(const Vector3& p) {
  if (!_isKinematic || !_entry) {
    SetPosition(p);
    return;
  }
  // Only the target is recorded here; a second call before the world takes it replaces the first.
  _entry->hasMovePos = true;
  _entry->movePos = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  if (!_isKinematic || !_entry) {
    SetRotation(q);
    return;
  }
  _entry->hasMoveRot = true;
  _entry->moveRot = q;
}

// Before registration an impulse of 10 on mass 2 adds 5 to the stored velocity, while Force and
// Acceleration are dropped because their effect depends on step time.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (_isKinematic) return;
  if (!_entry) {
    // Not simulated yet: only the velocity modes can be kept.
    if (mode == ForceMode::Impulse) _velocity += force / _mass;
    if (mode == ForceMode::VelocityChange) _velocity += force;
    return;
  }
  btRigidBody& b = *_entry->body;
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration:
      // Bullet divides forces by mass, so multiplying first cancels it: 3 on mass 2 becomes force
      // 6 and accelerates by 3.
      b.applyCentralForce(ToBt(force * _mass));
      break;
    case ForceMode::Impulse: b.applyCentralImpulse(ToBt(force)); break;
    // setLinearVelocity ignores the linear factor, unlike the force and impulse calls, so it is
    // applied by hand to respect locked axes.
    case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + ToBt(force) * b.getLinearFactor()); break;
  }
  b.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  // Unlike AddForce, nothing is kept for later when the body is unregistered.
  if (_isKinematic || !_entry) return;
  btRigidBody& b = *_entry->body;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: b.applyTorque(t); break;
    // Torque is inertia times angular acceleration; inverting the inverse tensor gives the
    // world-space inertia.
    case ForceMode::Acceleration: b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor()); break;
  }
  b.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  if (_isKinematic || !_entry) {
    // Without a simulated body the point of attack is ignored and no spin results.
    AddForce(force, mode);
    return;
  }
  btRigidBody& b = *_entry->body;
  // Bullet wants the lever arm from the centre of mass in world axes, not a world point. A force
  // (0, 0, 10) at arm (1, 0, 0) adds torque (0, -10, 0).
  btVector3 rel = ToBt(position) - b.getWorldTransform().getOrigin();
  switch (mode) {
    case ForceMode::Force: b.applyForce(ToBt(force), rel); break;
    case ForceMode::Acceleration:
      b.applyForce(ToBt(force * _mass), rel);
      break;
    case ForceMode::Impulse: b.applyImpulse(ToBt(force), rel); break;
    case ForceMode::VelocityChange:
      // Scaling by mass makes the linear change equal to force, and going through an impulse adds
      // the matching spin.
      b.applyImpulse(ToBt(force * _mass), rel);
      break;
  }
  b.activate(true);
}

void Rigidbody::Sleep() {
  if (!_entry || _isKinematic) return;
  // Clearing both velocities first keeps the old motion from resuming on waking.
  _entry->body->setLinearVelocity(btVector3(0, 0, 0));
  _entry->body->setAngularVelocity(btVector3(0, 0, 0));
  _entry->body->setActivationState(ISLAND_SLEEPING);
}
void Rigidbody::WakeUp() {
  if (_entry) _entry->body->activate(true);
}
bool Rigidbody::IsSleeping() const {
  // Unregistered and kinematic bodies report awake.
  return _entry && !_isKinematic && _entry->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace zr
