#pragma once
// The senders behind AnalyticsManager, one static class per outside service.
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/services/Analytics.h"

namespace MardleLib::Helper {

class GameAnalyticsHelper {
 public:
  static void Initialize();
  static void GameStart(int stageNo);
  static void LevelStart(int stageNo);
  static void ClearGame(int stageNo);
  static void FailGame(int stageNo);
  static void SendWatchInterstitial();
  static void SendWatchReward(const std::string& place);
  static void SendTestName(const std::string& testName);
  static void SendDlVersion(const std::string& version);
  static void SendRecodeOn(int count);
  static void SendShareVideo(int count);
  // Dimension 01, 02 or 03 for ABTestName (0), UserInfo (1), anything else.
  static void AddCustomDimension(const std::string& key, int dimensionType);
  static void SendClickBanner(const std::string& networkName, const std::string& placement);
  static void SendShowInterstitial(const std::string& networkName, const std::string& placement);
  static void SendClickInterstitial(const std::string& networkName, const std::string& placement);
  static void SendShowRewarded(const std::string& networkName, const std::string& placement);
  static void SendEarnRewarded(const std::string& networkName, const std::string& placement);

  // The design-event id of `parts`: joined in order, a ":" before a part
  // whenever the id so far is not empty.
  static std::string DesignEventId(const std::vector<std::string>& parts);

 private:
  static void SendDesignEvent(const std::vector<std::string>& values);
  static void SendDesignEvent(const std::vector<std::string>& events, float eventValue);
  static void SendProgressionEvent(zr::services::ProgressionStatus status, int stageNo);
};

class FirebaseAnalyticsHelper {
 public:
  static void Initialize() {}
  static void SetUserProperty(const std::string&, const std::string&) {}
  static void StartGame(int) {}
  static void SendEvent(const std::string&) {}
  static void SendEvent(const std::string&, const std::string&, const std::string&) {}
  // Writes "FirebaseAnalytics ==== SetScreen: <name>" to the development log.
  static void SetScreen(const std::string& screenName);
};

class EngineAnalyticsHelper {
 public:
  static void StartGame(int) {}
  static void FinishGame(int) {}
  static void ClearGame(int) {}
  static void FailGame(int) {}
  static void QuitGame() {}
  // `name` with the one pair when both key and value are given, else no parameters.
  static void SendEvent(const std::string& name, const std::string& key = {}, const std::string& value = {});
  // `name` with the pairs (a later duplicate key wins).
  static void SendEvent(const std::string& name, const std::vector<std::string>& keys,
                        const std::vector<std::string>& values);
};

}  // namespace MardleLib::Helper

namespace MardleLib {

class TenjinHelper {
 public:
  // Logs "TenjinManager == Send event:<name>" and sends it on the instance
  // for the attribution API key.
  static void SendEvent(const std::string& eventName);
};

}  // namespace MardleLib
