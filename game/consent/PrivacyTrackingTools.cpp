/*
 * Passes the player's consent decision to the tracking service, one SDK per object. The shared
 * base does the work; the subclasses supply the SDK id and the two log texts, and two of them also
 * keep a key. Init starts the SDK with a decision, and OptIn and OptOut change it afterwards
 * without a callback.
 */
#include "game/consent/PrivacyTrackingTools.h"

#include "engine/log/Log.h"

namespace Quor::PQuor {

using zr::services::TrackingSdk;

void SdkPrivacyTrackingTool::Init(bool isOptIn, std::function<void()> done) {
  zr::Log::Info(isOptIn ? _optInLog : _optOutLog);
  // `done` is handed over to the service and not called here, so Start decides when it runs.
  zr::services::TrackingSdks().Start(_sdk, isOptIn, std::move(done));
}

void SdkPrivacyTrackingTool::OptIn() {
  zr::Log::Info(_optInLog);
  zr::services::TrackingSdks().SetOptIn(_sdk, true);
}

void SdkPrivacyTrackingTool::OptOut() {
  zr::Log::Info(_optOutLog);
  zr::services::TrackingSdks().SetOptIn(_sdk, false);
}

FacebookPrivacyTrackingTool::FacebookPrivacyTrackingTool()
    : SdkPrivacyTrackingTool(TrackingSdk::Facebook, "#QuorL : FacebookOptIn", "#QuorL : FacebookOptOut") {}

GameAnalyticsPrivacyTrackingTool::GameAnalyticsPrivacyTrackingTool()
    : SdkPrivacyTrackingTool(TrackingSdk::GameAnalytics, "#QuorL : GameAnalyticeOptIn",
                             "#QuorL : GameAnalyticsOptOut") {}

TenjinPrivacyTrackingTool::TenjinPrivacyTrackingTool(std::string apiKey)
    : SdkPrivacyTrackingTool(TrackingSdk::Tenjin, "#QuorL : TenjinOptIn", "#QuorL : TenjinOptOut"),
      _apiKey(std::move(apiKey)) {}

MaxPrivacyTrackingTool::MaxPrivacyTrackingTool(std::string sdkKey)
    : SdkPrivacyTrackingTool(TrackingSdk::AdMediation, "#QuorL : MaxOptIn", "#QuorL : MaxOptOut"),
      _sdkKey(std::move(sdkKey)) {}

EngineAnalyticsPrivacyTrackingTool::EngineAnalyticsPrivacyTrackingTool()
    : SdkPrivacyTrackingTool(TrackingSdk::EngineAnalytics, "#QuorL : EngineAnalyticsOptIn",
                             "#QuorL : EngineAnalyticsOptOut") {}

}  // namespace Quor::PQuor
