#pragma once
#include <concepts>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace zr {

// A weak reference to a scene object, a component or an interface one of them
// implements. It reads as null once the object is destroyed, so code that
// outlives an object never touches a dangling pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}

  // From an engine object (or anything derived from one).
  template <class U>
    requires std::derived_from<U, Object> && std::convertible_to<U*, T*>
  Ref(U* object) : _ptr(object) {
    if (object) _life = object->life();
  }

  // From an interface pointer that belongs to `owner` (a component).
  Ref(const Object* owner, T* ptr) : _ptr(ptr) {
    if (owner && ptr) _life = owner->life();
  }

  template <class U>
    requires std::convertible_to<U*, T*>
  Ref(const Ref<U>& other) : _life(other.lifeToken()), _ptr(other.rawUnchecked()) {}

  T* get() const { return (_life && _life->alive) ? _ptr : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  void Reset() {
    _life.reset();
    _ptr = nullptr;
  }

  // Compare by identity of the object referred to (a dead ref equals null).
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  const std::shared_ptr<ObjectLife>& lifeToken() const { return _life; }
  T* rawUnchecked() const { return _ptr; }

 private:
  std::shared_ptr<ObjectLife> _life;
  T* _ptr = nullptr;
};

// Ref to an interface found on a component: Ref<IStageView> r = RefTo<IStageView>(component).
template <class I, class C>
  requires std::derived_from<C, Object>
Ref<I> RefTo(C* component) {
  if (!component) return {};
  I* asInterface = dynamic_cast<I*>(component);
  return Ref<I>(component, asInterface);
}

}  // namespace zr
