#pragma once
#include <cstdint>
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

// One visitor walks every field of a component or settings asset; the same
// declaration drives template loading, dumping, checking and the debug panel:
//
//   void StageView::Fields(FieldVisitor& f) {
//     f("_FovScale", _FovScale);
//     f("_playerPosition", _playerPosition);   // Ref<SceneObject>: a path inside the template
//   }
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Visit(std::string_view name, bool& v) = 0;
  virtual void Visit(std::string_view name, int& v) = 0;
  virtual void Visit(std::string_view name, int64_t& v) = 0;
  virtual void Visit(std::string_view name, float& v) = 0;
  virtual void Visit(std::string_view name, double& v) = 0;
  virtual void Visit(std::string_view name, std::string& v) = 0;
  virtual void Visit(std::string_view name, Vector2& v) = 0;
  virtual void Visit(std::string_view name, Vector3& v) = 0;
  virtual void Visit(std::string_view name, Vector4& v) = 0;
  virtual void Visit(std::string_view name, Quaternion& v) = 0;
  virtual void Visit(std::string_view name, Color& v) = 0;
  virtual void Visit(std::string_view name, ResourcePath& v) = 0;
  // Enumerations are read and written by name or by value.
  virtual void VisitEnum(std::string_view name, const EnumInfo& info, int64_t& value) = 0;
  virtual void VisitRef(std::string_view name, RefSlot& ref) = 0;
  virtual void VisitArray(std::string_view name, ArrayAccess& array) = 0;
  virtual void VisitStruct(std::string_view name, StructAccess& fields) = 0;

  // The one call field lists use: f("name", field).
  template <class T>
  void operator()(std::string_view name, T& value);
};

// For visitors that treat every plain value alike: routes each scalar Visit
// overload to `Derived::VisitValue(name, T&)`, so the overload list is written
// once. Enums, refs, arrays and structs keep their own hooks.
template <class Derived>
class ValueFieldVisitor : public FieldVisitor {
 public:
  void Visit(std::string_view n, bool& v) override { Self().VisitValue(n, v); }
  void Visit(std::string_view n, int& v) override { Self().VisitValue(n, v); }
  void Visit(std::string_view n, int64_t& v) override { Self().VisitValue(n, v); }
  void Visit(std::string_view n, float& v) override { Self().VisitValue(n, v); }
  void Visit(std::string_view n, double& v) override { Self().VisitValue(n, v); }
  void Visit(std::string_view n, std::string& v) override { Self().VisitValue(n, v); }
  void Visit(std::string_view n, Vector2& v) override { Self().VisitValue(n, v); }
  void Visit(std::string_view n, Vector3& v) override { Self().VisitValue(n, v); }
  void Visit(std::string_view n, Vector4& v) override { Self().VisitValue(n, v); }
  void Visit(std::string_view n, Quaternion& v) override { Self().VisitValue(n, v); }
  void Visit(std::string_view n, Color& v) override { Self().VisitValue(n, v); }
  void Visit(std::string_view n, ResourcePath& v) override { Self().VisitValue(n, v); }

 private:
  Derived& Self() { return static_cast<Derived&>(*this); }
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

}  // namespace detail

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
