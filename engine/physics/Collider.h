#pragma once
// Colliders: the shapes bodies collide with. A collider joins the nearest
// Rigidbody on its object or up the hierarchy (several colliders make one
// compound body); with none it is static and follows its transform when moved.
// Sizes follow the transform's lossy scale; a size is a magnitude, so a
// negative one is taken as positive. Disabling the component (or its object)
// takes the shape out of the world.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace zr {

class Rigidbody;
namespace detail {
class PhysicsWorld;
struct ColliderEntry;
}  // namespace detail

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger) {
    _isTrigger = trigger;
    Changed();
  }

  // The body this collider is part of (null for a static collider).
  Rigidbody* attachedRigidbody() const;

  // World-space box around the shape as the transforms are now (zero-size at
  // the transform when the collider is not in the world).
  Bounds bounds() const;
  // The point of bounds() nearest to `position` (the point itself inside).
  Vector3 ClosestPointOnBounds(const Vector3& position) const { return bounds().ClosestPoint(position); }

  void Fields(FieldVisitor& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Makes the world rebuild the shape before the next step or query.
  void InvalidateShape();
  // A setting the shape is built from changed: the world looks at it again
  // before the next step or query.
  void Changed();

 private:
  friend class detail::PhysicsWorld;
  bool _isTrigger = false;
  detail::ColliderEntry* _entry = nullptr;  // owned by the world while registered
};

class BoxCollider final : public Collider {
  ZR_COMPONENT(BoxCollider)
  const Vector3& center() const { return _center; }
  void SetCenter(const Vector3& c) {
    _center = c;
    Changed();
  }
  const Vector3& size() const { return _size; }
  void SetSize(const Vector3& s);
  void Fields(FieldVisitor& f) override;

 private:
  Vector3 _center;
  Vector3 _size{1, 1, 1};
};

class SphereCollider final : public Collider {
  ZR_COMPONENT(SphereCollider)
  const Vector3& center() const { return _center; }
  void SetCenter(const Vector3& c) {
    _center = c;
    Changed();
  }
  float radius() const { return _radius; }
  void SetRadius(float r);
  void Fields(FieldVisitor& f) override;

 private:
  Vector3 _center;
  float _radius = 0.5f;
};

class CapsuleCollider final : public Collider {
  ZR_COMPONENT(CapsuleCollider)
  const Vector3& center() const { return _center; }
  void SetCenter(const Vector3& c) {
    _center = c;
    Changed();
  }
  float radius() const { return _radius; }
  void SetRadius(float r);
  // Full length including both caps.
  float height() const { return _height; }
  void SetHeight(float h);
  // Axis of the length: 0 = x, 1 = y, 2 = z (other values read as y).
  int direction() const { return _direction; }
  void SetDirection(int d) {
    _direction = d;
    Changed();
  }
  void Fields(FieldVisitor& f) override;

 private:
  Vector3 _center;
  float _radius = 0.5f;
  float _height = 2.f;
  int _direction = 1;
};

// Triangles given as plain lists (local space), or one of the primitive
// shapes by name ("Cube", "Quad", "Plane") when the lists are empty. A convex
// collider uses the hull of the vertices; a concave one is a static triangle
// mesh and is used as its hull when it sits on a dynamic body.
class MeshCollider final : public Collider {
  ZR_COMPONENT(MeshCollider)
  bool convex() const { return _convex; }
  void SetConvex(bool convex) {
    _convex = convex;
    Changed();
  }
  const std::vector<Vector3>& vertices() const { return _vertices; }
  const std::vector<int>& triangles() const { return _triangles; }
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
  const std::string& primitive() const { return _primitive; }
  void SetPrimitive(std::string name) {
    _primitive = std::move(name);
    Changed();
  }
  void Fields(FieldVisitor& f) override;

  // The triangles in use: the lists, or the named primitive's.
  void GetTriangles(std::vector<Vector3>& vertices, std::vector<int>& triangles) const;

 private:
  bool _convex = false;
  std::vector<Vector3> _vertices;
  std::vector<int> _triangles;
  std::string _primitive;
};

}  // namespace zr
