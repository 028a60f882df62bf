#pragma once
// The one entry point through which the game reports what players do. Each
// operation turns a happening into the events of the outside services: the
// game analytics service gets progression, design and ad events and custom
// dimensions; the attribution service gets the cost-per-event milestones.
#include <string>

#include "engine/core/Enum.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/ads/AdAnalyticsEvent.h"
#include "game/util/SingletonComponent.h"

namespace MardleLib {

class AnalyticsManager : public SingletonComponent<AnalyticsManager> {
  ZR_COMPONENT(AnalyticsManager)

 public:
  ZR_ENUM_IN_CLASS(kCustomDimensionType, int, ABTestName = 0, UserInfo = 1, Other = 2)

  AnalyticsManager();
  ~AnalyticsManager() override;

  // Connects ad revenue reporting to the ad service's impressions; once per run.
  void Setup() override;
  // One ad event per item of the five streams, for as long as this manager lives.
  void SetAdImpressionEvent(IAdAnalyticsEvent& adAnalyticsEvent);
  void AddCustomDimension(const std::string& key, kCustomDimensionType dimensionType);

  void GameStart(int stageNo);
  void LevelStart(int stageNo);
  void ClearGame(int stageNo);
  void FailGame(int stageNo);
  void SendWatchInterstitial();
  void SendWatchReward(const std::string& place);
  void SendTestName(const std::string& testName);
  void SendDlVersion(const std::string& version);
  void SendRecodeOn(int count);
  void SendShareVideo(int count);
  // The attribution milestone, e.g. "level_complete_12".
  void SendCpeEvent(const std::string& name);
  void SetUserProperty(const std::string& name, const std::string& value);

  static std::string GetRecordOnIncrementKey() { return "c_recode_on"; }
  static std::string GetShareVideoIncrementKey() { return "c_share_video"; }

  bool alreadySetup() const { return _alreadySetup; }

 protected:
  void OnDestroy() override;

 private:
  bool _alreadySetup = false;
  zr::CompositeDisposable _subscriptions;
};

}  // namespace MardleLib
