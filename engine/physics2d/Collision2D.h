#pragma once
// What 2D contact callbacks receive. Contacts are found in the physics step
// and delivered after it, to components of the collider's object and (for a
// collider on a child of its body) of the body's object that implement
// ICollisionHandler2D / ITriggerHandler2D. Destroying objects from inside a
// callback is safe; a callback whose component or colliders died meanwhile is
// skipped.
//
// Which pairs report (Box2D's rule, the usual one): at least one side is a
// dynamic body; a pair with a trigger on either side is a trigger pair.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace zr {

class Collider2D;
class Rigidbody2D;
class SceneObject;

struct ContactPoint2D {
  Vector2 point;   // world position
  Vector2 normal;  // from the other collider towards this one
  float separation = 0;
};

// One side's view of a collision.
struct Collision2D {
  Ref<Collider2D> collider;       // the other collider
  Ref<Collider2D> otherCollider;  // this side's collider
  Ref<Rigidbody2D> rigidbody;     // the other collider's body (empty when static)
  Vector2 relativeVelocity;       // the other body's velocity minus this one's, before the step
  std::vector<ContactPoint2D> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  // The other collider's object; null once it is destroyed.
  SceneObject* sceneObject() const;
};

class ICollisionHandler2D {
 public:
  virtual ~ICollisionHandler2D() = default;
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
};

class ITriggerHandler2D {
 public:
  virtual ~ITriggerHandler2D() = default;
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

}  // namespace zr
