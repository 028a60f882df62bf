#pragma once
// The analytics and attribution services the game reports to: a game
// analytics service (design, progression and ad events, custom dimensions),
// an attribution service (named custom events) and the engine vendor's
// analytics (custom events with parameters). The game reaches them through
// these interfaces; the desktop service (DesktopAnalytics.h) queues every
// event durably and delivers it to a collector, and tests install a recording
// double.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Enum.h"

namespace zr::services {

ZR_ENUM(ProgressionStatus, int, Undefined, Start, Complete, Fail)
ZR_ENUM(AdAction, int, Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded)
ZR_ENUM(AdType, int, Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner)

class IGameAnalytics {
 public:
  virtual ~IGameAnalytics() = default;
  virtual void AddDesignEvent(const std::string& eventId) = 0;
  virtual void AddDesignEvent(const std::string& eventId, float value) = 0;
  virtual void AddProgressionEvent(ProgressionStatus status, const std::string& progression01) = 0;
  virtual void AddAdEvent(AdAction action, AdType type, const std::string& adSdkName,
                          const std::string& placement) = 0;
  // Custom dimension 1, 2 or 3; later events carry it.
  virtual void SetCustomDimension(int slot, const std::string& value) = 0;
  // Reports the ad SDK's impression records as ad revenue from now on.
  virtual void SubscribeAdImpressions() = 0;
};

class IAttribution {
 public:
  virtual ~IAttribution() = default;
  // A custom event on the instance for `apiKey`.
  virtual void SendEvent(const std::string& apiKey, const std::string& eventName) = 0;
};

class IEngineAnalytics {
 public:
  virtual ~IEngineAnalytics() = default;
  virtual void CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters) = 0;
};

// The run's installed services (never null). Until something is installed each is
// a service that only traces what it is sent ("analytics" events) and keeps
// nothing. Installing null goes back to that.
IGameAnalytics& GameAnalytics();
IAttribution& Attribution();
IEngineAnalytics& EngineAnalytics();
void InstallGameAnalytics(std::shared_ptr<IGameAnalytics> service);
void InstallAttribution(std::shared_ptr<IAttribution> service);
void InstallEngineAnalytics(std::shared_ptr<IEngineAnalytics> service);

}  // namespace zr::services
