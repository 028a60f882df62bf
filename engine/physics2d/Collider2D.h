#pragma once
// Shapes of the 2D physics world. A collider joins the nearest enabled
// Rigidbody2D on its object or up the hierarchy; with none it is static and
// follows its transform when moved. Sizes follow the transform's lossy scale
// in x and y; offsets are in the object's local space.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace zr {

class Rigidbody2D;
namespace detail {
class PhysicsWorld2D;
struct Collider2DEntry;
}  // namespace detail

class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  bool isTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger) {
    _isTrigger = trigger;
    Changed();
  }
  Vector2 offset() const { return _offset; }
  void SetOffset(Vector2 offset) {
    _offset = offset;
    Changed();
  }

  // The body this collider belongs to (null for a static collider).
  Rigidbody2D* attachedRigidbody() const;

  void Fields(FieldVisitor& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // A setting the shape is built from changed: the world rebuilds it before the next step.
  void Changed();

 private:
  friend class detail::PhysicsWorld2D;
  bool _isTrigger = false;
  Vector2 _offset;
  detail::Collider2DEntry* _entry = nullptr;  // owned by the world while registered
};

class BoxCollider2D final : public Collider2D {
  ZR_COMPONENT(BoxCollider2D)
  Vector2 size() const { return _size; }
  // A size is a magnitude: negative components are taken as positive, NaN is refused.
  void SetSize(Vector2 size);
  void Fields(FieldVisitor& f) override;

 private:
  Vector2 _size{1, 1};
};

class CircleCollider2D final : public Collider2D {
  ZR_COMPONENT(CircleCollider2D)
  float radius() const { return _radius; }
  void SetRadius(float radius);
  void Fields(FieldVisitor& f) override;

 private:
  float _radius = 0.5f;
};

}  // namespace zr
