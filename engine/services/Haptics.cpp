#include "engine/services/Haptics.h"

#include "engine/services/DesktopHaptics.h"
#include "engine/state/StateContext.h"

namespace zr::services {
namespace {

// The run's service. Asked for while the run's state goes (a singleton's
// destructor), it is made anew and goes with the rest.
struct InstalledHaptics {
  std::shared_ptr<IHaptics> service;
};
std::shared_ptr<IHaptics>& Installed() { return StateContext::Current().Get<InstalledHaptics>().service; }

}  // namespace

IHaptics& Haptics() {
  auto& installed = Installed();
  if (!installed) installed = std::make_shared<DesktopHaptics>(DesktopHaptics::Devices::None);
  return *installed;
}

void InstallHaptics(std::shared_ptr<IHaptics> service) { Installed() = std::move(service); }

}  // namespace zr::services
