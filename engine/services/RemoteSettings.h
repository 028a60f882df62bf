#pragma once
// Per-user remote settings: the analytics service's remote configuration
// (a text value per key, such as "config_name", that lets the service put
// users into test groups). The game reaches it through this interface; the
// local implementation reads values from a settings URL or file, and tests
// install a fake.
#include <memory>
#include <string>

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace zr::services {

class IRemoteSettings {
 public:
  virtual ~IRemoteSettings() = default;

  // Starts loading (no-op when already started or nothing is configured).
  virtual void Fetch() = 0;
  // Whether values are available (true at once when no source is configured).
  virtual bool IsRemoteConfigsReady() const = 0;
  // Raised each time values arrive or are re-announced.
  virtual Observable<Unit> OnRemoteConfigsUpdated() = 0;
  // Raises OnRemoteConfigsUpdated now (when ready), for late listeners.
  virtual void RaiseRemoteConfigsUpdated() = 0;
  // The value of `key`, or `defaultValue` when unknown or not loaded yet.
  virtual std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) const = 0;
};

// The installed service (never null: a ready, empty one until something is installed).
// Until then it is the local service that the "remote_settings" app setting
// names (see LocalRemoteSettings.h), which is that ready, empty one when the
// setting is empty or not defined. Installing null goes back to that default.
// The installed service is the current run's (StateContext.h).
IRemoteSettings& RemoteSettings();
void InstallRemoteSettings(std::shared_ptr<IRemoteSettings> service);

}  // namespace zr::services
