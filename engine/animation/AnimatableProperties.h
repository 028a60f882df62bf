#pragma once
// The named floats of components that clips may animate. A component type
// says which names it takes, with a getter and a setter each:
//
//   properties.Add<Image>("fillAmount", [](Image& i) { return i.fillAmount(); },
//                         [](Image& i, float v) { i.SetFillAmount(v); });
//   properties.AddFamily<MeshRenderer>("material.", ResolveMaterialProperty);   // "material._Arc2"
//
// Clips name the component by its registered type name ("Image") and the
// property by these names. The modules that own the components register them
// at start-up (render and ui from RegisterEngineComponents), so this module
// never depends on them.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace zr {

// Reads and writes one float of a component.
struct PropertyAccessor {
  std::function<float(Component&)> get;
  std::function<void(Component&, float)> set;
  explicit operator bool() const { return get && set; }
};

// The typed form registrations write; empty functions mean "no such property".
template <class T>
struct PropertyOf {
  std::function<float(T&)> get;
  std::function<void(T&, float)> set;
};

class AnimatableProperties {
 public:
  // The table clips are bound against: a catalogue of types, kept for the
  // whole process like the component registry.
  static AnimatableProperties& Instance();

  // A property of T under T::kTypeName. Registering a name again replaces it.
  template <class T, class Get, class Set>
  void Add(std::string property, Get get, Set set) {
    TypeEntry& type = Entry<T>();
    type.fixed[std::move(property)] = Erase<T>(PropertyOf<T>{std::move(get), std::move(set)});
  }

  // Every property of T starting with `prefix`: `resolve` gets the rest of
  // the name and returns the accessors, or empty ones for names it refuses.
  template <class T>
  void AddFamily(std::string prefix, std::function<PropertyOf<T>(std::string_view rest)> resolve) {
    TypeEntry& type = Entry<T>();
    type.families.push_back({std::move(prefix), [resolve = std::move(resolve)](std::string_view rest) {
                               PropertyOf<T> typed = resolve(rest);
                               if (!typed.get || !typed.set) return PropertyAccessor{};
                               return Erase<T>(std::move(typed));
                             }});
  }

  // The component `component` on `object` and the accessors of `property`.
  // False, with the reason, when the type or the property is unknown or the
  // object has no such component.
  struct Bound {
    Component* component = nullptr;
    PropertyAccessor accessor;
  };
  bool Resolve(SceneObject& object, std::string_view component, std::string_view property, Bound& out,
               std::string* why = nullptr) const;

  // Whether the type takes the property at all (for checking clip files).
  bool Knows(std::string_view component, std::string_view property, std::string* why = nullptr) const;

  // Registered component names, sorted.
  std::vector<std::string> ComponentNames() const;

 private:
  struct Family {
    std::string prefix;
    std::function<PropertyAccessor(std::string_view)> resolve;
  };
  struct TypeEntry {
    std::function<Component*(SceneObject&)> find;
    std::map<std::string, PropertyAccessor, std::less<>> fixed;
    std::vector<Family> families;
  };

  template <class T>
  static PropertyAccessor Erase(PropertyOf<T> typed) {
    // The bound component was found as a T (TypeEntry::find), so the casts hold.
    return PropertyAccessor{
        [get = std::move(typed.get)](Component& c) { return get(static_cast<T&>(c)); },
        [set = std::move(typed.set)](Component& c, float v) { set(static_cast<T&>(c), v); }};
  }

  template <class T>
  TypeEntry& Entry() {
    static_assert(std::is_base_of_v<Component, T>, "animatable properties belong to components");
    TypeEntry& type = _types[std::string(T::kTypeName)];
    if (!type.find) type.find = [](SceneObject& o) -> Component* { return o.GetComponent<T>(); };
    return type;
  }

  const TypeEntry* FindType(std::string_view name) const;
  PropertyAccessor FindProperty(const TypeEntry& type, std::string_view property) const;

  std::map<std::string, TypeEntry, std::less<>> _types;
};

}  // namespace zr
