/*
 * Ties colliders to the 2D world and forwards the public physics settings to it. A collider
 * registers when enabled and unregisters when disabled or destroyed; between those points _entry
 * leads to the world's record of it. Setters store a value and call Changed, which only sets
 * flags, since the shape is rebuilt later by the world's sync.
 */
#include "engine/physics2d/Collider2D.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/detail/PhysicsWorld2D.h"

namespace zr {

Collider2D::Collider2D() = default;

Collider2D::~Collider2D() {
  if (_entry) _entry->world->Unregister(*this);
}

void Collider2D::OnEnable() {
  if (auto* world = detail::PhysicsWorld2D::ForCurrentEngine()) world->Register(*this);
}

void Collider2D::OnDisable() {
  if (_entry) _entry->world->Unregister(*this);
}

void Collider2D::Changed() {
  // Without an entry there is nothing to flag: the stored values are read when the collider
  // registers and is next synced.
  if (!_entry) return;
  _entry->dirty = true;
  _entry->world->MarkDirty();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  Rigidbody2D* rb = GetComponentInParent<Rigidbody2D>();
  return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

void Collider2D::Fields(FieldVisitor& f) {
  f("isTrigger", _isTrigger, &Collider2D::SetIsTrigger, this);
  f("offset", _offset, &Collider2D::SetOffset, this);
}

void BoxCollider2D::SetSize(Vector2 size) {
  // fabs would let NaN through, so it is refused first; (-2, 1) is stored as (2, 1).
  if (std::isnan(size.x) || std::isnan(size.y)) return;
  _size = {std::fabs(size.x), std::fabs(size.y)};
  Changed();
}

void BoxCollider2D::Fields(FieldVisitor& f) {
  Collider2D::Fields(f);
  f("size", _size, &BoxCollider2D::SetSize, this);
}

void CircleCollider2D::SetRadius(float radius) {
  if (std::isnan(radius)) return;
  _radius = std::fabs(radius);
  Changed();
}

void CircleCollider2D::Fields(FieldVisitor& f) {
  Collider2D::Fields(f);
  f("radius", _radius, &CircleCollider2D::SetRadius, this);
}

SceneObject* Collision2D::sceneObject() const { return collider ? &collider->sceneObject() : nullptr; }

Vector2 Physics2D::gravity() {
  // Reading must not create a world, so without one this reports the gravity a new world starts
  // with.
  auto* w = detail::PhysicsWorld2D::Existing();
  return w ? w->gravity() : Vector2{0, -9.81f};
}

void Physics2D::SetGravity(Vector2 g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y)) return;
  if (auto* w = detail::PhysicsWorld2D::ForCurrentEngine()) w->SetGravity(g);
}

void Physics2D::SyncTransforms() {
  if (auto* w = detail::PhysicsWorld2D::Existing()) w->Sync();
}

int Physics2D::bodyCount() {
  auto* w = detail::PhysicsWorld2D::Existing();
  return w ? w->bodyCount() : 0;
}

}  // namespace zr
