#pragma once
// What contact callbacks and streams receive. Contacts are found in the
// physics step and delivered after it, on the main loop, to components of the
// collider's object and (for a collider on a child of its body) of the body's
// object: to ICollisionHandler / ITriggerHandler implementations and to the
// streams below. Destroying objects from inside a callback is safe; a callback
// whose component or colliders died meanwhile is skipped.
//
// Which pairs report (the usual engine rules):
//   collisions: at least one side is a dynamic (non-kinematic) body;
//   triggers:   at least one side is a trigger and at least one side has a
//               Rigidbody (kinematic or not);
//   never: two colliders of one body, two static colliders, pairs whose
//          layers ignore each other.
// Exit is raised only while both colliders are still alive and enabled.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Observable.h"

namespace zr {

class Collider;
class Component;
class Rigidbody;
class SceneObject;
class Transform;

struct ContactPoint {
  Vector3 point;   // world position, midway between the two surfaces
  Vector3 normal;  // from the other collider towards this one
  float separation = 0;  // negative while the shapes overlap
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

// One side's view of a collision: everything names the other side.
struct Collision {
  Ref<Collider> collider;    // the other collider
  Ref<Rigidbody> rigidbody;  // its body (empty for a static collider)
  Vector3 relativeVelocity;  // other body's velocity minus this one's, before the step
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  // Contact i; a zero contact when there is none.
  ContactPoint GetContact(int i) const;
  // The other collider's object, and the transform of its body (or of the
  // collider when static). Null once it is destroyed.
  SceneObject* sceneObject() const;
  Transform* transform() const;
};

class ICollisionHandler {
 public:
  virtual ~ICollisionHandler() = default;
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
};

class ITriggerHandler {
 public:
  virtual ~ITriggerHandler() = default;
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
};

// Streams of the contacts of `component`'s object (subscriptions end with it
// when added to it). The trigger streams carry the other collider, alive at
// delivery.
Observable<Collision> OnCollisionEnterAsObservable(Component& component);
Observable<Collision> OnCollisionStayAsObservable(Component& component);
Observable<Collision> OnCollisionExitAsObservable(Component& component);
Observable<Collider*> OnTriggerEnterAsObservable(Component& component);
Observable<Collider*> OnTriggerStayAsObservable(Component& component);
Observable<Collider*> OnTriggerExitAsObservable(Component& component);
// The same for an object.
Observable<Collision> OnCollisionEnterAsObservable(SceneObject& object);
Observable<Collider*> OnTriggerEnterAsObservable(SceneObject& object);

}  // namespace zr
