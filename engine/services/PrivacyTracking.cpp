/*
 * Keeps the current run's tracking services in its StateContext, so a new run begins with none
 * installed. The SDK service falls back to a desktop object that only records and traces
 * decisions, while the authorization service stays null until one is installed.
 */
#include "engine/services/PrivacyTracking.h"

#include "engine/log/Trace.h"
#include "engine/state/StateContext.h"

namespace zr::services {
namespace {

struct Installed {
  std::shared_ptr<ITrackingSdks> sdks;
  std::shared_ptr<ITrackingAuthorization> authorization;
};
Installed& Services() { return StateContext::Current().Get<Installed>(); }

// Keeps the index inside the five-element state array: 4 stays 4, while 5 or -1 becomes 0.
size_t IndexOf(TrackingSdk sdk) {
  const int i = static_cast<int>(sdk);
  return i >= 0 && i < 5 ? static_cast<size_t>(i) : 0;
}

}  // namespace

void DesktopTrackingSdks::Start(TrackingSdk sdk, bool optIn, std::function<void()> done) {
  State& s = _state[IndexOf(sdk)];
  s.optIn = optIn;
  // Read before the flag is set, so only the first call traces "start"; a repeat updates the
  // decision, traces "opt" and still runs the callback.
  const bool first = !s.started;
  s.started = true;
  Trace::Event("tracking", {{"sdk", Enum::Name(sdk)}, {"what", first ? "start" : "opt"}, {"opt_in", optIn}});
  if (done) done();
}

void DesktopTrackingSdks::SetOptIn(TrackingSdk sdk, bool optIn) {
  _state[IndexOf(sdk)].optIn = optIn;
  Trace::Event("tracking", {{"sdk", Enum::Name(sdk)}, {"what", "opt"}, {"opt_in", optIn}});
}

bool DesktopTrackingSdks::IsStarted(TrackingSdk sdk) const { return _state[IndexOf(sdk)].started; }
bool DesktopTrackingSdks::IsOptedIn(TrackingSdk sdk) const { return _state[IndexOf(sdk)].optIn; }

ITrackingSdks& TrackingSdks() {
  auto& sdks = Services().sdks;
  if (!sdks) sdks = std::make_shared<DesktopTrackingSdks>();
  return *sdks;
}

void InstallTrackingSdks(std::shared_ptr<ITrackingSdks> service) { Services().sdks = std::move(service); }

ITrackingAuthorization* TrackingAuthorization() { return Services().authorization.get(); }

void InstallTrackingAuthorization(std::shared_ptr<ITrackingAuthorization> service) {
  Services().authorization = std::move(service);
}

}  // namespace zr::services
