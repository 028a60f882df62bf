/*
 * Builds the text of each analytics event and hands it to an outside service. Game analytics calls
 * turn a happening into a design id, joined with ":" by DesignEventId, a progression event, or
 * both; ad calls pass the network and placement on with a fixed action and ad type. The engine
 * analytics overloads gather their pairs in a map first, and the attribution sender looks up its
 * API key at each send. The classes hold no state, so calls depend on each other only through the
 * services.
 */
#include "game/analytics/AnalyticsHelpers.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "game/data/AppConfigReader.h"

namespace MardleLib::Helper {
namespace {

using zr::services::AdAction;
using zr::services::AdType;
using zr::services::ProgressionStatus;

// The stage part of design ids, e.g. 12 gives "stage_no_12". Progression events use a different
// form, "stage_12", so the two can't be matched by equal text.
std::string StageNo(int stageNo) { return "stage_no_" + std::to_string(stageNo); }

}  // namespace

std::string GameAnalyticsHelper::DesignEventId(const std::vector<std::string>& parts) {
  std::string id;
  for (const auto& part : parts) {
    // The test is on the id so far, not on the position: {"", "a"} gives "a", while {"a", "", "b"}
    // gives "a::b". A ":" inside a part isn't escaped and reads as one more separator.
    if (!id.empty()) id += ':';
    id += part;
  }
  return id;
}

void GameAnalyticsHelper::SendDesignEvent(const std::vector<std::string>& values) {
  zr::services::GameAnalytics().AddDesignEvent(DesignEventId(values));
}

void GameAnalyticsHelper::SendDesignEvent(const std::vector<std::string>& events, float eventValue) {
  zr::services::GameAnalytics().AddDesignEvent(DesignEventId(events), eventValue);
}

// Start, Complete and Fail of one stage must carry the same name to belong together, which is why
// the name is built only here.
void GameAnalyticsHelper::SendProgressionEvent(ProgressionStatus status, int stageNo) {
  zr::services::GameAnalytics().AddProgressionEvent(status, "stage_" + std::to_string(stageNo));
}

void GameAnalyticsHelper::Initialize() { zr::services::GameAnalytics().SubscribeAdImpressions(); }

// A design event alone, "game_start:stage_no_12" for stage 12; the progression begins with
// LevelStart.
void GameAnalyticsHelper::GameStart(int stageNo) { SendDesignEvent({"game_start", StageNo(stageNo)}); }

// Stage 12 sends two events: progression Start for "stage_12", then the design event
// "level_start:stage_no_12".
void GameAnalyticsHelper::LevelStart(int stageNo) {
  SendProgressionEvent(ProgressionStatus::Start, stageNo);
  SendDesignEvent({"level_start", StageNo(stageNo)});
}

void GameAnalyticsHelper::ClearGame(int stageNo) {
  SendProgressionEvent(ProgressionStatus::Complete, stageNo);
  SendDesignEvent({"level_complete", StageNo(stageNo)});
}

// Closes the stage as a progression only; unlike ClearGame it adds no design event.
void GameAnalyticsHelper::FailGame(int stageNo) { SendProgressionEvent(ProgressionStatus::Fail, stageNo); }

void GameAnalyticsHelper::SendWatchInterstitial() { SendDesignEvent({"watch_interstitial"}); }

// The place becomes the second part of the id: AnalyticsDefineKey::GetCoin gives
// "watch_reward:get_coin".
void GameAnalyticsHelper::SendWatchReward(const std::string& place) {
  SendDesignEvent({"watch_reward", place});
}

void GameAnalyticsHelper::SendTestName(const std::string& testName) {
  SendDesignEvent({"test_name", testName});
}

void GameAnalyticsHelper::SendDlVersion(const std::string& version) {
  SendDesignEvent({"dl_version", version});
}

// The count is part of the id, not an event value: 3 sends "record_on:count_3", so each different
// count is an event id of its own.
void GameAnalyticsHelper::SendRecodeOn(int count) {
  SendDesignEvent({"record_on", "count_" + std::to_string(count)});
}

void GameAnalyticsHelper::SendShareVideo(int count) {
  SendDesignEvent({"share_video", "count_" + std::to_string(count)});
}

void GameAnalyticsHelper::AddCustomDimension(const std::string& key, int dimensionType) {
  // Type 0 goes to slot 1 and type 1 to slot 2; 2 and every other number, negatives included, go
  // to slot 3.
  const int slot = dimensionType == 0 ? 1 : dimensionType == 1 ? 2 : 3;
  zr::services::GameAnalytics().SetCustomDimension(slot, key);
}

void GameAnalyticsHelper::SendClickBanner(const std::string& networkName, const std::string& placement) {
  zr::services::GameAnalytics().AddAdEvent(AdAction::Clicked, AdType::Banner, networkName, placement);
}
void GameAnalyticsHelper::SendShowInterstitial(const std::string& networkName, const std::string& placement) {
  zr::services::GameAnalytics().AddAdEvent(AdAction::Show, AdType::Interstitial, networkName, placement);
}
void GameAnalyticsHelper::SendClickInterstitial(const std::string& networkName,
                                                const std::string& placement) {
  zr::services::GameAnalytics().AddAdEvent(AdAction::Clicked, AdType::Interstitial, networkName, placement);
}
void GameAnalyticsHelper::SendShowRewarded(const std::string& networkName, const std::string& placement) {
  zr::services::GameAnalytics().AddAdEvent(AdAction::Show, AdType::RewardedVideo, networkName, placement);
}
// Reports the reward being received, apart from the Show event that SendShowRewarded sends for the
// same ad type.
void GameAnalyticsHelper::SendEarnRewarded(const std::string& networkName, const std::string& placement) {
  zr::services::GameAnalytics().AddAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, networkName,
                                           placement);
}

void FirebaseAnalyticsHelper::SetScreen(const std::string& screenName) {
  zr::Debug::Log("FirebaseAnalytics ==== SetScreen: " + screenName);
}

void EngineAnalyticsHelper::SendEvent(const std::string& name, const std::string& key,
                                      const std::string& value) {
  std::map<std::string, std::string> parameters;
  // A key without a value, or a value without a key, is dropped, but the event itself still goes
  // out.
  if (!key.empty() && !value.empty()) parameters[key] = value;
  zr::services::EngineAnalytics().CustomEvent(name, parameters);
}

void EngineAnalyticsHelper::SendEvent(const std::string& name, const std::vector<std::string>& keys,
                                      const std::vector<std::string>& values) {
  std::map<std::string, std::string> parameters;
  // Pairs are made up to the shorter list, so 3 keys with 2 values send 2 pairs and neither list
  // is read past its end.
  const size_t n = std::min(keys.size(), values.size());
  // Empty keys and values are kept here, unlike in the single-pair overload.
  for (size_t i = 0; i < n; ++i) parameters[keys[i]] = values[i];
  zr::services::EngineAnalytics().CustomEvent(name, parameters);
}

}  // namespace MardleLib::Helper

namespace MardleLib {

void TenjinHelper::SendEvent(const std::string& eventName) {
  zr::Debug::Log("TenjinManager == Send event:" + eventName);
  zr::services::Attribution().SendEvent(Config::AppConfigReader::Instance().TenjinApiKey(), eventName);
}

}  // namespace MardleLib
