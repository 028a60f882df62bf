#pragma once
// The component behind the contact streams (OnCollisionEnterAsObservable and
// friends): added to an object on first use, it turns the contact callbacks
// of that object into subjects. Its subscribers are released with it.
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/rx/Subject.h"

namespace zr {

class ObservableContactTrigger final : public Component, public ICollisionHandler, public ITriggerHandler {
  ZR_COMPONENT(ObservableContactTrigger)
  void OnCollisionEnter(const Collision& c) override { collisionEnter.OnNext(c); }
  void OnCollisionStay(const Collision& c) override { collisionStay.OnNext(c); }
  void OnCollisionExit(const Collision& c) override { collisionExit.OnNext(c); }
  void OnTriggerEnter(Collider& other) override { triggerEnter.OnNext(&other); }
  void OnTriggerStay(Collider& other) override { triggerStay.OnNext(&other); }
  void OnTriggerExit(Collider& other) override { triggerExit.OnNext(&other); }

  Subject<Collision> collisionEnter, collisionStay, collisionExit;
  Subject<Collider*> triggerEnter, triggerStay, triggerExit;
};

}  // namespace zr
