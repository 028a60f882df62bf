#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/rx/CompositeDisposable.h"

// Gives a component type its registered name. Put it first in the class body;
// it leaves the access at public.
#define ZR_COMPONENT(Type)                                   \
 public:                                                     \
  static constexpr std::string_view kTypeName = #Type;       \
  std::string_view TypeName() const override { return kTypeName; }

namespace zr {

class SceneObject;
class Transform;
class FieldVisitor;

// A behaviour attached to a scene object. The engine calls, in this order:
// Awake when the object first becomes active in the hierarchy, OnEnable each
// time it becomes active and enabled, Start before its first Update, then
// FixedUpdate every physics step, Update and LateUpdate every frame, OnDisable
// when it stops being active and enabled, and OnDestroy when it is destroyed.
// Components of an inactive object receive no calls.
class Component : public Object {
 public:
  Component();
  ~Component() override;

  SceneObject& sceneObject() const { return *_owner; }
  Transform& transform() const;

  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Look-ups on the owning object, for convenience.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Routines owned by this component. They stop when the component is
  // destroyed or its scene object deactivated; disabling the component alone
  // does not stop them.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

  // Subscriptions tied to this component: disposed when it is destroyed.
  CompositeDisposable& Disposables() { return _disposables; }

  // Template fields of this component type (see the component registry).
  virtual void Fields(FieldVisitor&) {}
  // Registered type name, used by templates and messages.
  virtual std::string_view TypeName() const { return "Component"; }

  Ref<Component> ref() { return Ref<Component>(this); }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Engine;

  SceneObject* _owner = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enableDelivered = false;  // OnEnable called without a matching OnDisable yet
  bool _beingDestroyed = false;   // inside the destroy steps: no new lifecycle calls
  int _registryIndex = -1;
  CompositeDisposable _disposables;
};

}  // namespace zr

#include "engine/core/SceneObject.h"

namespace zr {
template <class T>
T* Component::GetComponent() const {
  return _owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return _owner->GetComponentInParent<T>(includeInactive);
}
}  // namespace zr
