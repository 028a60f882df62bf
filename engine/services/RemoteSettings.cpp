#include "engine/services/RemoteSettings.h"

#include "engine/services/LocalRemoteSettings.h"

namespace zr::services {
namespace {

// Never destroyed: game singletons may still ask for the service while
// statics are torn down at exit.
std::shared_ptr<IRemoteSettings>& Installed() {
  static auto& installed = *new std::shared_ptr<IRemoteSettings>;
  return installed;
}

}  // namespace

IRemoteSettings& RemoteSettings() {
  auto& installed = Installed();
  if (!installed) installed = LocalRemoteSettings::FromAppSettings();
  return *installed;
}

void InstallRemoteSettings(std::shared_ptr<IRemoteSettings> service) { Installed() = std::move(service); }

}  // namespace zr::services
