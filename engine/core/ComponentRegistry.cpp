/*
 * Keeps the process-wide map from component type names to the factories that make them. Start-up
 * code fills it by name, and the first registration of a name stays; Create then looks the factory
 * up and calls it.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/log/Log.h"

namespace zr {

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(std::string_view name, Factory factory, const void* typeKey) {
  if (name.empty() || !factory) return;
  auto it = _entries.find(name);
  if (it == _entries.end()) {
    _entries.emplace(std::string(name), Entry{factory, typeKey});
    return;
  }
  const Entry& e = it->second;
  // The key identifies the type itself, so a repeated registration passes silently whatever the
  // factory's address. Without a key, only the factory pointers can be compared.
  bool same = typeKey ? e.typeKey == typeKey : e.factory == factory;
  if (!same)
    Log::Always(LogLevel::Error, "ComponentRegistry: two component types are named \"" + std::string(name) +
                                     "\"; keeping the first");
}

ComponentRegistry::Factory ComponentRegistry::Find(std::string_view name) const {
  auto it = _entries.find(name);
  return it == _entries.end() ? nullptr : it->second.factory;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
  Factory f = Find(name);
  return f ? f() : nullptr;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  out.reserve(_entries.size());
  for (auto& [name, e] : _entries) out.push_back(name);
  return out;
}

}  // namespace zr
