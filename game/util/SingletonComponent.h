#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/Ref.h"
#include "engine/state/StateContext.h"

namespace MardleLib {

namespace detail {
// Applies the outcome of a new singleton component's creation check.
void KeepSingleton(zr::Component& self);
void RejectDuplicateSingleton(zr::Component& self, std::string_view typeName, const zr::Component& kept);
}  // namespace detail

// Base of scene components that exist once and survive scene loads:
//
//   class AdManager : public MardleLib::SingletonComponent<AdManager> {
//     ZR_COMPONENT(AdManager)
//    protected:
//     void OnAwake() override { ... }   // instead of Awake
//   };
//   AdManager::I()->ShowBanner();
//
// I() returns the cached instance or, when none is cached (or the cached one
// has been destroyed), searches the loaded scenes for an active component of
// type T and caches what it finds. A new component of this kind checks itself
// when created: if it is the one I() returns, its scene object is kept across
// scene loads; otherwise the component is destroyed (at the end of the frame)
// and an error names the object that already has one.
//
// Awake is taken by that check, so subclasses put their creation code in
// OnAwake(), which runs only on the component that stays.
template <class T>
class SingletonComponent : public zr::Component {
 public:
  static T* I() {
    zr::Ref<T>& kept = Kept();
    if (T* cached = kept.get()) return cached;
    // Loaded scenes (the keep-alive one included) in order, then hierarchy
    // order; only objects active in the hierarchy count.
    if (!zr::Engine::TryCurrent()) return nullptr;
    kept = zr::Ref<T>(zr::FindObjectOfType<T>());
    return kept.get();
  }

  // Empty hook. A manager's own Setup() of this signature overrides it; one
  // with parameters is a separate operation.
  virtual void Setup() {}

 protected:
  void Awake() final {
    T* self = static_cast<T*>(this);
    T* instance = I();
    if (!instance) {
      // Not reachable by the search (e.g. its object is in no loaded scene):
      // it is still the only one there is, so it becomes the instance.
      Kept() = zr::Ref<T>(self);
      instance = self;
    }
    if (instance == self) {
      detail::KeepSingleton(*this);
      OnAwake();
    } else {
      detail::RejectDuplicateSingleton(*this, T::kTypeName, *instance);
    }
  }

  // Creation code of the subclass; runs once, on the instance that stays.
  virtual void OnAwake() {}

 private:
  // The instance of the current run (zr::StateContext), so each engine run
  // has its own.
  struct Instance {
    zr::Ref<T> ref;
  };
  static zr::Ref<T>& Kept() { return zr::StateContext::Current().Get<Instance>().ref; }
};

}  // namespace MardleLib
