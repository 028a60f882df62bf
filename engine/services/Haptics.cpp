#include "engine/services/Haptics.h"

#include "engine/services/DesktopHaptics.h"

namespace zr::services {
namespace {

// Never destroyed: game singletons may still ask for the service while
// statics are torn down at exit.
std::shared_ptr<IHaptics>& Installed() {
  static auto& installed = *new std::shared_ptr<IHaptics>;
  return installed;
}

}  // namespace

IHaptics& Haptics() {
  auto& installed = Installed();
  if (!installed) installed = std::make_shared<DesktopHaptics>(DesktopHaptics::Devices::None);
  return *installed;
}

void InstallHaptics(std::shared_ptr<IHaptics> service) { Installed() = std::move(service); }

}  // namespace zr::services
