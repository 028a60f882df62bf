/*
 * Holds the current run's remote settings service, building the default from the app setting on
 * first use.
 */
#include "engine/services/RemoteSettings.h"

#include "engine/state/StateContext.h"
#include "engine/services/LocalRemoteSettings.h"

namespace zr::services {
namespace {

struct InstalledService {
  std::shared_ptr<IRemoteSettings> service;
};

std::shared_ptr<IRemoteSettings>& Installed() { return StateContext::Current().Get<InstalledService>().service; }

}  // namespace

IRemoteSettings& RemoteSettings() {
  // A reference to the stored pointer, so the default made here is kept for later calls.
  auto& installed = Installed();
  if (!installed) installed = LocalRemoteSettings::FromAppSettings();
  return *installed;
}

void InstallRemoteSettings(std::shared_ptr<IRemoteSettings> service) { Installed() = std::move(service); }

}  // namespace zr::services
