/*
 * Passes the game's reports on to the static helpers and owns the subscriptions that turn ad
 * happenings into ad events. Setup connects ad impressions once, guarded by a flag;
 * SetAdImpressionEvent connects the five ad streams, whose items then reach the game analytics
 * helper without further calls. The subscriptions last until OnDestroy or the destructor disposes
 * them.
 */
#include "game/analytics/AnalyticsManager.h"

#include "game/analytics/AnalyticsHelpers.h"

namespace MardleLib {

using Helper::GameAnalyticsHelper;

AnalyticsManager::AnalyticsManager() = default;
// Disposed here as well as in OnDestroy, so ad reporting ends with whichever of the two comes
// first.
AnalyticsManager::~AnalyticsManager() { _subscriptions.Dispose(); }

void AnalyticsManager::OnDestroy() { _subscriptions.Dispose(); }

void AnalyticsManager::Setup() {
  if (_alreadySetup) return;
  // Set before the work, so a repeated or nested call returns early instead of subscribing to the
  // impressions again.
  _alreadySetup = true;
  GameAnalyticsHelper::Initialize();
}

// There is no guard against repeats: a second call with the same source adds five more
// subscriptions and each ad event would be sent twice. The callbacks capture nothing, so they
// depend on neither this object nor `ads` staying at its address.
void AnalyticsManager::SetAdImpressionEvent(IAdAnalyticsEvent& ads) {
  _subscriptions.Add(ads.ObservableOnClickBanner().Subscribe([](const AdAnalyticsEventArg& e) {
    GameAnalyticsHelper::SendClickBanner(e.NetworkName(), e.Placement());
  }));
  _subscriptions.Add(ads.ObservableOnShowInterstitial().Subscribe([](const AdAnalyticsEventArg& e) {
    GameAnalyticsHelper::SendShowInterstitial(e.NetworkName(), e.Placement());
  }));
  _subscriptions.Add(ads.ObservableOnClickInterstitial().Subscribe([](const AdAnalyticsEventArg& e) {
    GameAnalyticsHelper::SendClickInterstitial(e.NetworkName(), e.Placement());
  }));
  _subscriptions.Add(ads.ObservableOnShowRewarded().Subscribe([](const AdAnalyticsEventArg& e) {
    GameAnalyticsHelper::SendShowRewarded(e.NetworkName(), e.Placement());
  }));
  _subscriptions.Add(ads.ObservableOnEarnRewarded().Subscribe([](const AdAnalyticsEventArg& e) {
    GameAnalyticsHelper::SendEarnRewarded(e.NetworkName(), e.Placement());
  }));
}

void AnalyticsManager::AddCustomDimension(const std::string& key, kCustomDimensionType dimensionType) {
  // The helper maps the enum's numbers to slots: ABTestName (0) to 1, UserInfo (1) to 2, Other (2)
  // to 3. Renumbering the enum would move the data to other slots.
  GameAnalyticsHelper::AddCustomDimension(key, static_cast<int>(dimensionType));
}

void AnalyticsManager::GameStart(int stageNo) { GameAnalyticsHelper::GameStart(stageNo); }
void AnalyticsManager::LevelStart(int stageNo) { GameAnalyticsHelper::LevelStart(stageNo); }
void AnalyticsManager::ClearGame(int stageNo) { GameAnalyticsHelper::ClearGame(stageNo); }
void AnalyticsManager::FailGame(int stageNo) { GameAnalyticsHelper::FailGame(stageNo); }
void AnalyticsManager::SendWatchInterstitial() { GameAnalyticsHelper::SendWatchInterstitial(); }
void AnalyticsManager::SendWatchReward(const std::string& place) {
  GameAnalyticsHelper::SendWatchReward(place);
}
void AnalyticsManager::SendTestName(const std::string& testName) {
  GameAnalyticsHelper::SendTestName(testName);
}
void AnalyticsManager::SendDlVersion(const std::string& version) {
  GameAnalyticsHelper::SendDlVersion(version);
}
void AnalyticsManager::SendRecodeOn(int count) { GameAnalyticsHelper::SendRecodeOn(count); }
void AnalyticsManager::SendShareVideo(int count) { GameAnalyticsHelper::SendShareVideo(count); }
// The one report here that goes to the attribution service; the name is sent as given, with no
// stage or count added.
void AnalyticsManager::SendCpeEvent(const std::string& name) { TenjinHelper::SendEvent(name); }
void AnalyticsManager::SetUserProperty(const std::string&, const std::string&) {}

}  // namespace MardleLib
