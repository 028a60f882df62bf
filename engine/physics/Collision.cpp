/*
 * Gives access to the parties and contacts of a collision and exposes contact events as
 * observables. The observable functions all go through one ObservableContactTrigger component on
 * the object, added on first use.
 */
#include "engine/physics/Collision.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactStreams.h"
#include "engine/physics/Rigidbody.h"

namespace zr {

ContactPoint Collision::GetContact(int i) const {
  // A bad index yields a default ContactPoint instead of reading outside the list.
  if (i < 0 || i >= contactCount()) return {};
  return contacts[static_cast<size_t>(i)];
}

SceneObject* Collision::sceneObject() const {
  Collider* c = collider.get();
  return c ? &c->sceneObject() : nullptr;
}

Transform* Collision::transform() const {
  // The body takes precedence, so a hit on a child of a compound body reports the body's
  // transform, while sceneObject() still reports the collider's own object.
  if (Rigidbody* rb = rigidbody.get()) return &rb->transform();
  Collider* c = collider.get();
  return c ? &c->transform() : nullptr;
}

namespace {
ObservableContactTrigger& StreamsOf(SceneObject& object) {
  // Reusing the component lets later subscribers share the same streams instead of adding another
  // one per call.
  if (auto* t = object.GetComponent<ObservableContactTrigger>()) return *t;
  return *object.AddComponent<ObservableContactTrigger>();
}
}  // namespace

Observable<Collision> OnCollisionEnterAsObservable(SceneObject& o) { return StreamsOf(o).collisionEnter.AsObservable(); }
Observable<Collider*> OnTriggerEnterAsObservable(SceneObject& o) { return StreamsOf(o).triggerEnter.AsObservable(); }

Observable<Collision> OnCollisionEnterAsObservable(Component& c) { return OnCollisionEnterAsObservable(c.sceneObject()); }
Observable<Collision> OnCollisionStayAsObservable(Component& c) {
  return StreamsOf(c.sceneObject()).collisionStay.AsObservable();
}
Observable<Collision> OnCollisionExitAsObservable(Component& c) {
  return StreamsOf(c.sceneObject()).collisionExit.AsObservable();
}
Observable<Collider*> OnTriggerEnterAsObservable(Component& c) { return OnTriggerEnterAsObservable(c.sceneObject()); }
Observable<Collider*> OnTriggerStayAsObservable(Component& c) {
  return StreamsOf(c.sceneObject()).triggerStay.AsObservable();
}
Observable<Collider*> OnTriggerExitAsObservable(Component& c) {
  return StreamsOf(c.sceneObject()).triggerExit.AsObservable();
}

}  // namespace zr
