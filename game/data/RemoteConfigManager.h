#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/rx/Disposable.h"
#include "game/util/SingletonComponent.h"

namespace zr {
class ComponentRegistry;
}

namespace MardleLib {

// Waits once per run for the remote settings service (the analytics service's
// remote configuration), which names the configuration sheet to download
// ("config_name", so the service can put users into test groups). Boot
// registers on DelegateDidLoad, calls Setup() and goes on when told: either
// when the service delivers, or after 5 seconds of game time, whichever comes
// first. Listeners are told exactly once.
class RemoteConfigManager : public SingletonComponent<RemoteConfigManager> {
  ZR_COMPONENT(RemoteConfigManager)

  ZR_ENUM_IN_CLASS(kStatus, int, None = 0, Loading = 1, DidLoad = 2)

  // A multicast parameterless callback: `DelegateDidLoad += handler;`.
  class Delegate {
   public:
    Delegate& operator+=(std::function<void()> handler) {
      if (handler) _handlers.push_back(std::move(handler));
      return *this;
    }
    explicit operator bool() const { return !_handlers.empty(); }
    void Clear() { _handlers.clear(); }
    // Calls every handler in the order added (on a copy: handlers may add more).
    void operator()() const {
      const auto handlers = _handlers;
      for (const auto& h : handlers) h();
    }

   private:
    std::vector<std::function<void()>> _handlers;
  };

  static constexpr float kFallbackSeconds = 5.f;

  Delegate DelegateDidLoad;

  // Starts the load; later calls do nothing.
  void Setup() override;

  // "development" in development builds; otherwise the service's value of
  // "config_name", "def" when it has none.
  std::string GetConfigName() const;

  bool DidLoaded() const { return _didLoaded; }
  kStatus status() const { return _status; }
  bool Loading() const { return _status == kStatus::Loading; }
  bool Loaded() const { return _status == kStatus::DidLoad; }

 private:
  void Completed();
  void FailedFetched();
  void Finish();

  bool _didLoaded = false;
  kStatus _status = kStatus::None;
  zr::Disposable _updated;
};

void RegisterRemoteConfigComponents(zr::ComponentRegistry& registry);

}  // namespace MardleLib
