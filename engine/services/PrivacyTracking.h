#pragma once
// What the tracking SDKs are told about the player's consent, and the
// platform's tracking-authorisation prompt.
//
// ITrackingSdks stands for the five SDKs that may track the player (the
// social SDK, game analytics, attribution, ad mediation, the engine vendor's
// analytics): each is started once with the player's decision and may be
// switched later. The desktop service (the default) keeps what it was told
// and traces it as "tracking" events; tests read it back.
//
// ITrackingAuthorization is the platform's own prompt (App Tracking
// Transparency). The desktop has none: TrackingAuthorization() is null unless
// something is installed.
#include <functional>
#include <memory>

#include "engine/core/Enum.h"

namespace zr::services {

ZR_ENUM(TrackingSdk, int, Facebook, GameAnalytics, Tenjin, AdMediation, EngineAnalytics)

class ITrackingSdks {
 public:
  virtual ~ITrackingSdks() = default;
  // Starts `sdk` with the decision; `done` runs once it is started (on the
  // main thread, possibly inside this call). Starting it again only opts.
  virtual void Start(TrackingSdk sdk, bool optIn, std::function<void()> done) = 0;
  // Switches tracking of a started or unstarted SDK on or off.
  virtual void SetOptIn(TrackingSdk sdk, bool optIn) = 0;
  virtual bool IsStarted(TrackingSdk sdk) const = 0;
  // The last decision it was given; true before any.
  virtual bool IsOptedIn(TrackingSdk sdk) const = 0;
};

// Keeps what each SDK was told and traces it ("tracking": sdk, what =
// "start" or "opt", opt_in).
class DesktopTrackingSdks final : public ITrackingSdks {
 public:
  void Start(TrackingSdk sdk, bool optIn, std::function<void()> done) override;
  void SetOptIn(TrackingSdk sdk, bool optIn) override;
  bool IsStarted(TrackingSdk sdk) const override;
  bool IsOptedIn(TrackingSdk sdk) const override;

 private:
  struct State {
    bool started = false;
    bool optIn = true;
  };
  State _state[5];
};

class ITrackingAuthorization {
 public:
  virtual ~ITrackingAuthorization() = default;
  // Whether the platform wants its prompt shown before any tracking.
  virtual bool Required() const = 0;
  // Shows the prompt; `done` gets whether tracking was authorised.
  virtual void Request(std::function<void(bool authorized)> done) = 0;
};

// The run's services. TrackingSdks() is never null (a desktop one until one
// is installed; null goes back to it). TrackingAuthorization() is null on the
// desktop.
ITrackingSdks& TrackingSdks();
void InstallTrackingSdks(std::shared_ptr<ITrackingSdks> service);
ITrackingAuthorization* TrackingAuthorization();
void InstallTrackingAuthorization(std::shared_ptr<ITrackingAuthorization> service);

}  // namespace zr::services
