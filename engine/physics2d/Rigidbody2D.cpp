/*
 * The component side of a 2D body: it keeps the settings and passes them to the Box2D body while
 * one exists. _entry is set only between registration and unregistration, so the methods check it
 * and otherwise fall back to the component's fields or the transform. Pose setters write to the
 * transform, which the world's sync copies to the body, while forces and moves wait in the entry
 * for the next step.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics2d/detail/PhysicsWorld2D.h"

namespace zr {

using detail::FromB2;
using detail::ToB2;

Rigidbody2D::Rigidbody2D() = default;

// The world clears _entry of the components it outlives, so a set one is live.
Rigidbody2D::~Rigidbody2D() {
  if (_entry) _entry->world->Unregister(*this);
}

void Rigidbody2D::OnEnable() {
  // With no world to join, _entry stays null and the component works from its own fields.
  if (auto* world = detail::PhysicsWorld2D::ForCurrentEngine()) world->Register(*this);
}

void Rigidbody2D::OnDisable() {
  if (_entry) _entry->world->Unregister(*this);
}

void Rigidbody2D::Fields(FieldVisitor& f) {
  f("bodyType", _bodyType, &Rigidbody2D::SetBodyType, this);
  f("mass", _mass, &Rigidbody2D::SetMass, this);
  f("drag", _drag, &Rigidbody2D::SetDrag, this);
  f("angularDrag", _angularDrag, &Rigidbody2D::SetAngularDrag, this);
  f("gravityScale", _gravityScale, &Rigidbody2D::SetGravityScale, this);
  f("freezeRotation", _freezeRotation, &Rigidbody2D::SetFreezeRotation, this);
}

namespace {
void Apply(detail::Body2DEntry* e) {
  // A null entry is fine here: the setters have already stored the value, and CreateBody reads it
  // on registration.
  if (e) e->world->ApplySettings(*e);
}
}  // namespace

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  _bodyType = type;
  Apply(_entry);
}
void Rigidbody2D::SetMass(float mass) {
  if (!std::isfinite(mass)) return;
  _mass = std::max(mass, kMinMass);
  Apply(_entry);
}
void Rigidbody2D::SetDrag(float drag) {
  // std::max(NaN, 0.f) returns NaN, so the clamp below can't stand in for this test.
  if (std::isnan(drag)) return;
  _drag = std::max(drag, 0.f);
  Apply(_entry);
}
void Rigidbody2D::SetAngularDrag(float drag) {
  if (std::isnan(drag)) return;
  _angularDrag = std::max(drag, 0.f);
  Apply(_entry);
}
void Rigidbody2D::SetGravityScale(float scale) {
  if (std::isnan(scale)) return;
  _gravityScale = scale;
  Apply(_entry);
}
void Rigidbody2D::SetFreezeRotation(bool freeze) {
  _freezeRotation = freeze;
  Apply(_entry);
}

Vector2 Rigidbody2D::velocity() const {
  // The live body has the current value, as the solver changes it; _velocity may be older and
  // counts only while there is no body. Unregister refreshes it.
  return _entry && _entry->body ? FromB2(_entry->body->GetLinearVelocity()) : _velocity;
}
void Rigidbody2D::SetVelocity(Vector2 v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return;
  _velocity = v;
  if (_entry && _entry->body) _entry->body->SetLinearVelocity(ToB2(v));
}
float Rigidbody2D::angularVelocity() const {
  return _entry && _entry->body ? _entry->body->GetAngularVelocity() * Mathf::Rad2Deg : _angularVelocity;
}
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return;
  _angularVelocity = degreesPerSecond;
  // Box2D works in radians and this interface in degrees: 180 becomes about 3.14.
  if (_entry && _entry->body) _entry->body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::centerOfMass() const {
  if (_entry && _entry->body && _entry->body->GetType() == b2_dynamicBody) {
    // The centre is worked out from the fixtures, so a pending mass update has to run before it is
    // read.
    if (_entry->dirty) _entry->world->Sync();
    return FromB2(_entry->body->GetLocalCenter());
  }
  return _centerOfMass;
}
void Rigidbody2D::SetCenterOfMass(Vector2 local) {
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return;
  _centerOfMass = local;
  _centerOfMassSet = true;
  Apply(_entry);
}
Vector2 Rigidbody2D::worldCenterOfMass() const {
  const Vector2 c = centerOfMass();
  const Vector3 w = transform().TransformPoint({c.x, c.y, 0});
  return {w.x, w.y};
}

Vector2 Rigidbody2D::position() const {
  const Vector3 p = transform().position();
  return {p.x, p.y};
}
void Rigidbody2D::SetPosition(Vector2 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  // Only the transform is written. The next sync sees that it differs from the last written
  // position and teleports the body.
  transform().SetPosition({p.x, p.y, transform().position().z});
}
float Rigidbody2D::rotation() const { return transform().eulerAngles().z; }
void Rigidbody2D::SetRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  // Turns by the shortest difference about z, so a tilt about the other axes is kept. From 350 to
  // 10 degrees this is a turn of 20, not -340.
  const float turn = Mathf::DeltaAngle(rotation(), degrees);
  transform().SetRotation(Quaternion::AngleAxis(turn, Vector3::forward) * transform().rotation());
}

void Rigidbody2D::MovePosition(Vector2 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  // Outside the world no step would carry out the move, so it is applied to the transform at once.
  if (!_entry) {
    SetPosition(p);
    return;
  }
  // Held until the next step; a second call before then replaces the first target.
  _entry->hasMovePos = true;
  _entry->movePos = p;
}
void Rigidbody2D::MoveRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  if (!_entry) {
    SetRotation(degrees);
    return;
  }
  _entry->hasMoveRot = true;
  _entry->moveRot = degrees;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!_entry || !std::isfinite(force.x) || !std::isfinite(force.y)) return;
  if (mode == ForceMode2D::Force) {
    // Forces add up until the next step and are then cleared: two calls with (1, 0) act as one (2,
    // 0). A lasting push needs a call for each step.
    _entry->force += force;
  } else if (_entry->body) {
    _entry->body->ApplyLinearImpulseToCenter(ToB2(force), true);
  }
}
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!_entry || !std::isfinite(torque)) return;
  if (mode == ForceMode2D::Force)
    _entry->torque += torque;
  else if (_entry->body)
    _entry->body->ApplyAngularImpulse(torque, true);
}

bool Rigidbody2D::IsAwake() const { return _entry && _entry->body && _entry->body->IsAwake(); }
void Rigidbody2D::WakeUp() {
  if (_entry && _entry->body) _entry->body->SetAwake(true);
}

}  // namespace zr
