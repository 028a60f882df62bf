#pragma once
#include <concepts>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace zr {

class SceneObject;
class FieldVisitor;

// A path under resources/ ("Stage/Stage12", "Skins/Handle/Handle03"), checked
// to exist when a template is loaded.
struct ResourcePath {
  std::string path;
  bool empty() const { return path.empty(); }
  friend bool operator==(const ResourcePath&, const ResourcePath&) = default;
};

// Type-erased access to a Ref field, so one visitor handles refs of any type.
class RefSlot {
 public:
  virtual ~RefSlot() = default;
  // Points the ref at `target` (or at the matching component on it). False
  // when the target has nothing of the ref's type.
  virtual bool Assign(SceneObject* target) = 0;
  // The scene object the ref points at now (null when empty or dead).
  virtual SceneObject* Target() const = 0;
  // What the ref holds, for messages ("SceneObject", "Rigidbody", ...).
  virtual std::string_view TypeName() const = 0;
};

// Type-erased access to a std::vector field.
class ArrayAccess {
 public:
  virtual ~ArrayAccess() = default;
  virtual size_t Size() const = 0;
  virtual void Resize(size_t n) = 0;
  // Visits element i as a field named "[i]".
  virtual void VisitElement(FieldVisitor& visitor, size_t i) = 0;
};

// Type-erased access to a nested plain struct with its own Fields().
class StructAccess {
 public:
  virtual ~StructAccess() = default;
  virtual void VisitFields(FieldVisitor& visitor) = 0;
};

template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) { t.Fields(v); };

// Every plain value type a field may have, in one list. Each entry gets its
// Visit overload below, its routing in ValueFieldVisitor, its place in the
// compiled template (FieldValue, TemplateModel.h), and asks for its JSON
// reading and writing (FieldJson.cpp): adding a type to the template format
// means adding it here and writing those two functions.
#define ZR_FIELD_VALUE_TYPES(X) \
  X(bool)                       \
  X(int)                        \
  X(int64_t)                    \
  X(float)                      \
  X(double)                     \
  X(std::string)                \
  X(Vector2)                    \
  X(Vector3)                    \
  X(Vector4)                    \
  X(Quaternion)                 \
  X(Color)                      \
  X(ResourcePath)

// One visitor walks every field of a component or settings asset; the same
// declaration drives template loading, dumping, checking and the debug panel:
//
//   void StageView::Fields(FieldVisitor& f) {
//     f("_FovScale", _FovScale);
//     f("_playerPosition", _playerPosition);   // Ref<SceneObject>: a path inside the template
//     f("_speed", _speed, &StageView::SetSpeed, this);  // written only through the setter
//   }
//
// A field declared with its setter keeps the setter's rule (a clamp, a
// refusal) whoever writes it: the visitor sees a copy, and a value it changes
// reaches the field through the setter.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

#define ZR_DECLARE_VISIT(T) virtual void Visit(std::string_view name, T& v) = 0;
  ZR_FIELD_VALUE_TYPES(ZR_DECLARE_VISIT)
#undef ZR_DECLARE_VISIT
  // Enumerations are read and written by name or by value.
  virtual void VisitEnum(std::string_view name, const EnumInfo& info, int64_t& value) = 0;
  virtual void VisitRef(std::string_view name, RefSlot& ref) = 0;
  virtual void VisitArray(std::string_view name, ArrayAccess& array) = 0;
  virtual void VisitStruct(std::string_view name, StructAccess& fields) = 0;

  // The one call field lists use: f("name", field).
  template <class T>
  void operator()(std::string_view name, T& value);

  // A field written through its setter: f("mass", _mass, &Rigidbody::SetMass, this).
  // Plain values and enumerations only.
  template <class T, class Owner, class Self, class Result, class Arg>
  requires std::derived_from<Self, Owner>
  void operator()(std::string_view name, T& field, Result (Owner::*setter)(Arg), Self* self);

  // The same with any setter, for rules that need more than one call:
  // f("low", _low, [this](float v) { SetLimits(v, _high); }).
  template <class T, class Setter>
  requires std::invocable<Setter&, const T&>
  void operator()(std::string_view name, T& field, Setter setter);
};

// For visitors that treat every plain value alike: routes each scalar Visit
// overload to `Derived::VisitValue(name, T&)`, so the overload list is written
// once. Enums, refs, arrays and structs keep their own hooks.
template <class Derived>
class ValueFieldVisitor : public FieldVisitor {
 public:
#define ZR_ROUTE_VISIT(T) \
  void Visit(std::string_view n, T& v) override { static_cast<Derived&>(*this).VisitValue(n, v); }
  ZR_FIELD_VALUE_TYPES(ZR_ROUTE_VISIT)
#undef ZR_ROUTE_VISIT
};

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};

// Ref<SceneObject> takes the object; any other Ref<T> takes the first
// component of type T on it (T may be an interface).
template <class T>
class RefSlotImpl final : public RefSlot {
 public:
  explicit RefSlotImpl(Ref<T>& ref) : _ref(ref) {}
  bool Assign(SceneObject* target) override;
  SceneObject* Target() const override;
  std::string_view TypeName() const override;

 private:
  Ref<T>& _ref;
};

template <class T>
class ArrayAccessImpl final : public ArrayAccess {
 public:
  explicit ArrayAccessImpl(std::vector<T>& v) : _v(v) {}
  size_t Size() const override { return _v.size(); }
  void Resize(size_t n) override { _v.resize(n); }
  void VisitElement(FieldVisitor& visitor, size_t i) override {
    std::string name = "[" + std::to_string(i) + "]";
    visitor(name, _v[i]);
  }

 private:
  std::vector<T>& _v;
};

template <class T>
class StructAccessImpl final : public StructAccess {
 public:
  explicit StructAccessImpl(T& t) : _t(t) {}
  void VisitFields(FieldVisitor& visitor) override { _t.Fields(visitor); }

 private:
  T& _t;
};

// Whether a visitor changed a field's copy. Bit for bit, so that a change
// finer than the math types' approximate == still reaches the setter, and a
// NaN left alone does not count as a change.
template <class T>
bool SameValue(const T& a, const T& b) {
  if constexpr (std::is_trivially_copyable_v<T>)
    return std::memcmp(&a, &b, sizeof(T)) == 0;  // the value types hold no padding
  else
    return a == b;
}

template <class T>
concept SettableField = ReflectedEnum<T> || requires(FieldVisitor& v, std::string_view n, T& t) {
  v.Visit(n, t);
};

}  // namespace detail

template <class T, class Owner, class Self, class Result, class Arg>
requires std::derived_from<Self, Owner>
void FieldVisitor::operator()(std::string_view name, T& field, Result (Owner::*setter)(Arg), Self* self) {
  (*this)(name, field, [self, setter](const T& v) { (static_cast<Owner*>(self)->*setter)(v); });
}

template <class T, class Setter>
requires std::invocable<Setter&, const T&>
void FieldVisitor::operator()(std::string_view name, T& field, Setter setter) {
  static_assert(detail::SettableField<T>, "setters are for plain values and enumerations");
  T copy = field;
  (*this)(name, copy);
  if (!detail::SameValue(copy, field)) setter(copy);
}

template <class T>
void FieldVisitor::operator()(std::string_view name, T& value) {
  if constexpr (ReflectedEnum<T>) {
    int64_t v = static_cast<int64_t>(value);
    VisitEnum(name, Enum::Info<T>(), v);
    value = static_cast<T>(v);
  } else if constexpr (detail::IsRef<T>::value) {
    detail::RefSlotImpl<typename detail::IsRef<T>::Target> slot(value);
    VisitRef(name, slot);
  } else if constexpr (detail::IsVector<T>::value) {
    static_assert(!std::is_same_v<typename detail::IsVector<T>::Element, bool>,
                  "use std::vector<int> or a struct: std::vector<bool> has no element references");
    detail::ArrayAccessImpl<typename detail::IsVector<T>::Element> access(value);
    VisitArray(name, access);
  } else if constexpr (HasFields<T>) {
    detail::StructAccessImpl<T> access(value);
    VisitStruct(name, access);
  } else {
    Visit(name, value);
  }
}

}  // namespace zr

#include "engine/core/SceneObject.h"

namespace zr::detail {

template <class T>
bool RefSlotImpl<T>::Assign(SceneObject* target) {
  if (!target) {
    _ref.Reset();
    return true;
  }
  if constexpr (std::is_same_v<T, SceneObject>) {
    _ref = Ref<SceneObject>(target);
    return true;
  } else {
    for (auto& c : target->components()) {
      if (T* t = dynamic_cast<T*>(c.get())) {
        _ref = Ref<T>(c.get(), t);
        return true;
      }
    }
    return false;
  }
}

template <class T>
SceneObject* RefSlotImpl<T>::Target() const {
  T* t = _ref.get();
  if (!t) return nullptr;
  if constexpr (std::is_same_v<T, SceneObject>) {
    return t;
  } else {
    // Components know their object; interfaces are reached through their component.
    if (auto* c = dynamic_cast<Component*>(t)) return &c->sceneObject();
    return nullptr;
  }
}

template <class T>
std::string_view RefSlotImpl<T>::TypeName() const {
  if constexpr (std::is_same_v<T, SceneObject>) {
    return "SceneObject";
  } else if constexpr (requires { T::kTypeName; }) {
    return T::kTypeName;
  } else {
    return "component";
  }
}

}  // namespace zr::detail
