#pragma once
#include "engine/state/StateContext.h"

namespace MardleLib {

// Base of the game's plain (non-component) singletons:
//
//   class ConfigManager : public MardleLib::Singleton<ConfigManager> { ... };
//   ConfigManager::I().Load();
//
// The one instance is built with T's parameterless constructor the first time
// I() is called and lives as long as the run (the engine's state, see
// zr::StateContext): a new engine starts with none, and the instance is
// destroyed with its engine. A T that hides its constructor must befriend
// Singleton<T>.
template <class T>
class Singleton {
 public:
  static T& I() {
    return zr::StateContext::Current().Get<T>([] { return new T(); },
                                              [](void* instance) { delete static_cast<T*>(instance); });
  }

  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 protected:
  Singleton() = default;
  ~Singleton() = default;
};

}  // namespace MardleLib
