#pragma once
// One object of type T per engine, made on first use. The engine's frame hook
// that drives the object owns it; this registry only remembers it (weakly), so
// the object never outlives its engine, and an engine that is gone leaves an
// expired entry even if a new engine later gets the same address.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace zr::detail {

template <class T>
class EngineOwned {
 public:
  // The current engine's object, or null when it has none (or no engine runs).
  static T* Existing() {
    const Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    for (auto& slot : Slots())
      if (slot.engine == engine)
        if (auto object = slot.object.lock()) return object.get();
    return nullptr;
  }

  // The current engine's object, made on first use: `addHook(engine, object)`
  // adds the engine hook that drives and owns it. Null without an engine, or
  // while it shuts down when `refuseWhileShuttingDown`.
  template <class AddHook>
  static T* ForCurrentEngine(bool refuseWhileShuttingDown, AddHook&& addHook) {
    if (T* existing = Existing()) return existing;
    Engine* engine = Engine::TryCurrent();
    if (!engine || (refuseWhileShuttingDown && engine->isShuttingDown())) return nullptr;
    auto& slots = Slots();
    std::erase_if(slots, [engine](const Slot& s) { return s.engine == engine || s.object.expired(); });
    auto object = std::make_shared<T>();
    addHook(*engine, object);
    slots.push_back({engine, object});
    return object.get();
  }

 private:
  struct Slot {
    const Engine* engine;
    std::weak_ptr<T> object;
  };
  static std::vector<Slot>& Slots() {
    static std::vector<Slot> slots;
    return slots;
  }
};

}  // namespace zr::detail
