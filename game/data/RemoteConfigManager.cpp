#include "game/data/RemoteConfigManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Application.h"
#include "engine/log/Log.h"
#include "engine/services/RemoteSettings.h"
#include "game/util/ComponentExtensions.h"

namespace MardleLib {

void RemoteConfigManager::Setup() {
  if (_status != kStatus::None) return;
  _status = kStatus::Loading;
  auto& service = zr::services::RemoteSettings();
  // Tied to this component: destroying it unsubscribes.
  _updated =
      service.OnRemoteConfigsUpdated().Subscribe([this](const zr::Unit&) { Completed(); }).AddTo(*this);
  // Not cancelled when the service answers first; Finish() ignores the late call.
  Extensions::CallAfter(*this, kFallbackSeconds, [this] { FailedFetched(); });
  service.Fetch();
  if (service.IsRemoteConfigsReady()) service.RaiseRemoteConfigsUpdated();
}

void RemoteConfigManager::Completed() { Finish(); }

void RemoteConfigManager::FailedFetched() {
  if (!_didLoaded)
    zr::Debug::Log("RemoteConfigManager : no remote settings after 5 s; going on without them");
  Finish();
}

void RemoteConfigManager::Finish() {
  if (_didLoaded) return;
  _didLoaded = true;
  _status = kStatus::DidLoad;
  if (DelegateDidLoad) {
    // Taken out first, so a listener that raises the service again cannot
    // reach the others a second time.
    Delegate listeners = std::move(DelegateDidLoad);
    DelegateDidLoad.Clear();
    listeners();
  }
}

std::string RemoteConfigManager::GetConfigName() const {
  if (zr::Application::isDevelopmentBuild()) return "development";
  return zr::services::RemoteSettings().GetRemoteConfigsValueAsString("config_name", "def");
}

void RegisterRemoteConfigComponents(zr::ComponentRegistry& registry) {
  registry.Register<RemoteConfigManager>();
}

}  // namespace MardleLib
