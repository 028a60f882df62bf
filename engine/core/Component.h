#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/rx/CompositeDisposable.h"

// Gives a component type its registered name and tells the engine which
// frame callbacks it defines (a type derived from it without its own
// ZR_COMPONENT gets them all called). Put it first in the class body; it
// leaves the access at public.
#define ZR_COMPONENT(Type)                                                                \
 public:                                                                                  \
  static constexpr std::string_view kTypeName = #Type;                                    \
  std::string_view TypeName() const override { return kTypeName; }                        \
  std::uint8_t DefinedFrameCallbacks() const override {                                   \
    return typeid(*this) == typeid(Type) ? FrameCallbacksOf<Type>() : kAllFrameCallbacks; \
  }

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

  // The frame callbacks (FixedUpdate, Update, LateUpdate) a type defines, as
  // bits; the engine calls each only on the components whose type defines it.
  static constexpr std::uint8_t kFixedUpdateCallback = 1, kUpdateCallback = 2, kLateUpdateCallback = 4,
                                kAllFrameCallbacks = 7;
  virtual std::uint8_t DefinedFrameCallbacks() const { return kAllFrameCallbacks; }
  // A callback counts as defined unless T plainly inherits the empty one here
  // (one T cannot name, say a private override further down, counts too).
  template <class T>
  static constexpr std::uint8_t FrameCallbacksOf() {
    std::uint8_t bits = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; })
      bits |= kFixedUpdateCallback;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
      bits |= kUpdateCallback;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
      bits |= kLateUpdateCallback;
    return bits;
  }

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
  std::uint64_t _registryOrder = 0;  // registration order, the order of the frame lists
  std::uint8_t _frameCallbacks = 0;  // DefinedFrameCallbacks, read once at registration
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
