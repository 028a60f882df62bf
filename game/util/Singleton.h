#pragma once

namespace MardleLib {

// Base of the game's plain (non-component) singletons:
//
//   class ConfigManager : public MardleLib::Singleton<ConfigManager> { ... };
//   ConfigManager::I().Load();
//
// The one instance is built with T's parameterless constructor the first time
// I() is called and lives until the process ends. A T that hides its
// constructor must befriend Singleton<T>.
template <class T>
class Singleton {
 public:
  static T& I() {
    // A function-local static: built on first use, thread-safe to build.
    static T _mInstance;
    return _mInstance;
  }

  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 protected:
  Singleton() = default;
  ~Singleton() = default;
};

}  // namespace MardleLib
