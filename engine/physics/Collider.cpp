/*
 * Ties collider components to the physics world and holds the larger setters and the field lists
 * of the concrete shapes. Enabling registers with the current engine's world, disabling or
 * destruction unregisters, and _entry is the link in between, checked for null before each use.
 * Shape setters store the value and queue the entry, leaving the shape work to the world. Reading
 * the body or the bounds brings the world's record up to date first.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace zr {

Collider::Collider() = default;

Collider::~Collider() {
  if (_entry) _entry->world->Unregister(*this);
}

void Collider::OnEnable() {
  if (auto* world = detail::PhysicsWorld::ForCurrentEngine()) world->Register(*this);
}

void Collider::OnDisable() {
  if (_entry) _entry->world->Unregister(*this);
}

void Collider::InvalidateShape() {
  // A kind of -1 spoils the stored key, so the queued entry counts as changed even when its other
  // settings compare equal.
  if (_entry) _entry->key.kind = -1;
  Changed();
}

void Collider::Changed() {
  if (_entry) _entry->world->Queue(*_entry);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (_entry) {
    // The hierarchy may have changed since the entry was last looked at, so the parent is
    // refreshed before body is read.
    _entry->world->RefreshParent(*_entry);
    return _entry->body ? _entry->body->rb : nullptr;
  }
  return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
  if (!_entry) return Bounds(transform().position(), Vector3::zero);
  // Like the queries, bounds see the transforms as they are now (a moved
  // static collider, a child just added to a body).
  _entry->world->Sync();
  return _entry->world->ColliderBounds(*_entry);
}

void Collider::Fields(FieldVisitor& f) { f("isTrigger", _isTrigger, &Collider::SetIsTrigger, this); }

void BoxCollider::Fields(FieldVisitor& f) {
  Collider::Fields(f);
  f("center", _center, &BoxCollider::SetCenter, this);
  f("size", _size, &BoxCollider::SetSize, this);
}

void BoxCollider::SetSize(const Vector3& s) {
  // A size of (-2, 1, 3) is stored, and read back, as (2, 1, 3).
  _size = Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
  Changed();
}

void SphereCollider::Fields(FieldVisitor& f) {
  Collider::Fields(f);
  f("center", _center, &SphereCollider::SetCenter, this);
  f("radius", _radius, &SphereCollider::SetRadius, this);
}

void SphereCollider::SetRadius(float r) {
  _radius = std::fabs(r);
  Changed();
}

void CapsuleCollider::Fields(FieldVisitor& f) {
  Collider::Fields(f);
  f("center", _center, &CapsuleCollider::SetCenter, this);
  f("radius", _radius, &CapsuleCollider::SetRadius, this);
  f("height", _height, &CapsuleCollider::SetHeight, this);
  f("direction", _direction, &CapsuleCollider::SetDirection, this);
}

void CapsuleCollider::SetRadius(float r) {
  _radius = std::fabs(r);
  Changed();
}

void CapsuleCollider::SetHeight(float h) {
  _height = std::fabs(h);
  Changed();
}

void MeshCollider::Fields(FieldVisitor& f) {
  Collider::Fields(f);
  f("convex", _convex, &MeshCollider::SetConvex, this);
  f("vertices", _vertices);
  f("triangles", _triangles);
  f("primitive", _primitive, &MeshCollider::SetPrimitive, this);
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
  _vertices = std::move(vertices);
  _triangles = std::move(triangles);
  // A new mesh of the same size must still rebuild the shape.
  InvalidateShape();
}

// The vertex list alone decides: when it has entries, the primitive name is ignored. An empty or
// unknown name leaves both outputs empty.
void MeshCollider::GetTriangles(std::vector<Vector3>& vertices, std::vector<int>& triangles) const {
  vertices.clear();
  triangles.clear();
  if (!_vertices.empty()) {
    vertices = _vertices;
    triangles = _triangles;
    return;
  }
  if (_primitive == "Cube") {
    // Bits 0, 1 and 2 of i pick the sign of x, y and z: i = 5 gives (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    // Two triangles per face, wound so that (b - a) x (c - a) points out of the cube.
    triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  } else if (_primitive == "Quad") {
    vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    triangles = {0, 2, 1, 2, 3, 1};
  } else if (_primitive == "Plane") {
    // Ten units on a side, with both triangles facing +y.
    vertices = {{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}};
    triangles = {0, 2, 1, 2, 3, 1};
  } else if (!_primitive.empty()) {
    Log::Warning("MeshCollider on \"" + sceneObject().name() + "\": unknown primitive \"" + _primitive + "\"");
  }
}

}  // namespace zr
