#pragma once
// One adapter per SDK that may track the player. Init starts the SDK with the
// player's decision; OptIn/OptOut switch it later. The SDKs are reached
// through zr::services::TrackingSdks(); each adapter writes what it does to
// the development log ("#QuorL : MaxOptIn", ...).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/PrivacyTracking.h"

namespace Quor::PQuor {

class IPrivacyTrackingTool {
 public:
  virtual ~IPrivacyTrackingTool() = default;
  // `done` runs once the SDK has been started and told about consent.
  virtual void Init(bool isOptIn, std::function<void()> done) = 0;
  virtual void OptIn() = 0;
  virtual void OptOut() = 0;
};

// The shape all five share: opt, then start (or start, then opt, as each SDK needs).
class SdkPrivacyTrackingTool : public IPrivacyTrackingTool {
 public:
  void Init(bool isOptIn, std::function<void()> done) override;
  void OptIn() override;
  void OptOut() override;

 protected:
  SdkPrivacyTrackingTool(zr::services::TrackingSdk sdk, std::string optInLog, std::string optOutLog)
      : _sdk(sdk), _optInLog(std::move(optInLog)), _optOutLog(std::move(optOutLog)) {}

 private:
  zr::services::TrackingSdk _sdk;
  std::string _optInLog, _optOutLog;
};

class FacebookPrivacyTrackingTool final : public SdkPrivacyTrackingTool {
 public:
  FacebookPrivacyTrackingTool();
};
class GameAnalyticsPrivacyTrackingTool final : public SdkPrivacyTrackingTool {
 public:
  GameAnalyticsPrivacyTrackingTool();
};
// Carries the attribution API key (a secret: never logged).
class TenjinPrivacyTrackingTool final : public SdkPrivacyTrackingTool {
 public:
  explicit TenjinPrivacyTrackingTool(std::string apiKey);
  const std::string& apiKey() const { return _apiKey; }

 private:
  std::string _apiKey;
};
// Carries the ad SDK key.
class MaxPrivacyTrackingTool final : public SdkPrivacyTrackingTool {
 public:
  explicit MaxPrivacyTrackingTool(std::string sdkKey);
  const std::string& sdkKey() const { return _sdkKey; }

 private:
  std::string _sdkKey;
};
class EngineAnalyticsPrivacyTrackingTool final : public SdkPrivacyTrackingTool {
 public:
  EngineAnalyticsPrivacyTrackingTool();
};

using PrivacyTrackingTools = std::vector<std::shared_ptr<IPrivacyTrackingTool>>;

}  // namespace Quor::PQuor
