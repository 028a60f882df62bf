#include "engine/animation/AnimatableProperties.h"

namespace zr {

AnimatableProperties& AnimatableProperties::Instance() {
  static AnimatableProperties instance;
  return instance;
}

const AnimatableProperties::TypeEntry* AnimatableProperties::FindType(std::string_view name) const {
  auto it = _types.find(name);
  return it == _types.end() ? nullptr : &it->second;
}

PropertyAccessor AnimatableProperties::FindProperty(const TypeEntry& type, std::string_view property) const {
  if (auto it = type.fixed.find(property); it != type.fixed.end()) return it->second;
  for (const Family& family : type.families)
    if (property.starts_with(family.prefix) && property.size() > family.prefix.size())
      if (PropertyAccessor a = family.resolve(property.substr(family.prefix.size()))) return a;
  return {};
}

bool AnimatableProperties::Knows(std::string_view component, std::string_view property,
                                 std::string* why) const {
  const TypeEntry* type = FindType(component);
  if (!type) {
    if (why) *why = "no animatable properties for component type \"" + std::string(component) + "\"";
    return false;
  }
  if (!FindProperty(*type, property)) {
    if (why) *why = std::string(component) + " has no animatable property \"" + std::string(property) + "\"";
    return false;
  }
  return true;
}

bool AnimatableProperties::Resolve(SceneObject& object, std::string_view component, std::string_view property,
                                   Bound& out, std::string* why) const {
  if (!Knows(component, property, why)) return false;
  const TypeEntry& type = *FindType(component);
  Component* c = type.find(object);
  if (!c) {
    if (why) *why = "\"" + object.name() + "\" has no " + std::string(component);
    return false;
  }
  out.component = c;
  out.accessor = FindProperty(type, property);
  return true;
}

std::vector<std::string> AnimatableProperties::ComponentNames() const {
  std::vector<std::string> out;
  for (auto& [name, type] : _types) out.push_back(name);
  return out;
}

}  // namespace zr
