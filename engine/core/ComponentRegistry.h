#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"

namespace zr {

namespace detail {
template <class T>
std::unique_ptr<Component> MakeComponent() {
  return std::make_unique<T>();
}
// One address per type, the same in every translation unit: tells a second
// registration of a type apart from two types claiming one name.
template <class T>
inline constexpr char kComponentTypeKey = 0;
}  // namespace detail

// Maps the type names templates use ("StageView") to factories. Engine modules
// and the game register their types explicitly at start-up
// (RegisterEngineComponents, the game's RegisterGameComponents); there is no
// static self-registration, which the linker drops from static libraries.
class ComponentRegistry {
 public:
  using Factory = std::unique_ptr<Component> (*)();

  // The process-wide registry templates are loaded against.
  static ComponentRegistry& Instance();

  // Registers T under T::kTypeName (given by ZR_COMPONENT). Registering a
  // type again is harmless.
  template <class T>
  void Register() {
    static_assert(std::is_base_of_v<Component, T>, "Register needs a Component type");
    static_assert(std::is_default_constructible_v<T>, "templates make components with no arguments");
    Add(T::kTypeName, &detail::MakeComponent<T>, &detail::kComponentTypeKey<T>);
  }

  // The untyped form of Register. A second type under a taken name is
  // refused with a log line (the first one stays).
  void Add(std::string_view name, Factory factory, const void* typeKey = nullptr);

  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // Null for an unknown name.
  Factory Find(std::string_view name) const;
  // A new, unattached component; null for an unknown name.
  std::unique_ptr<Component> Create(std::string_view name) const;
  // Every registered name, sorted.
  std::vector<std::string> Names() const;

 private:
  struct Entry {
    Factory factory;
    const void* typeKey;
  };
  std::map<std::string, Entry, std::less<>> _entries;
};

}  // namespace zr
