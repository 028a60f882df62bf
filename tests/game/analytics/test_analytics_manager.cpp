/*
 * Checks which analytics calls come out of AnalyticsManager and its helpers. A recorder takes the
 * place of the analytics services and keeps each call as one line of text, which the tests compare
 * in order. Most tests call the manager directly; one feeds it ad events through fake streams, and
 * the last two call the static helpers without a manager. The record keeps growing, so a test that
 * checks in several stages clears it in between.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/platform/Settings.h"
#include "engine/rx/Subject.h"
#include "game/analytics/AnalyticsDefineKey.h"
#include "game/analytics/AnalyticsHelpers.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/data/AppConfigReader.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/RecordingAnalytics.h"

namespace {

using namespace zr;
using App::Core::Const::AnalyticsDefineKey;
using MardleLib::AdAnalyticsEventArg;
using MardleLib::AnalyticsManager;
using Lines = std::vector<std::string>;

class AnalyticsManagerTest : public test::EngineTest {
 protected:
  // The recorder is a member, so it is in place before this creates the manager and goes only
  // after the engine has been torn down.
  void SetUp() override {
    EngineTest::SetUp();
    manager = SceneObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
  }
  test::ScopedRecordingAnalytics services;
  AnalyticsManager* manager = nullptr;
};

// One row of the table: the call to make and the exact lines it must send. An empty list means
// that nothing may be sent.
struct Happening {
  const char* what;
  std::function<void(AnalyticsManager&)> act;
  Lines sent;
};

TEST_F(AnalyticsManagerTest, EachHappeningSendsItsEventsWithTheirIds) {
  const Happening cases[] = {
      {"attempt start", [](AnalyticsManager& a) { a.GameStart(12); }, {"design game_start:stage_no_12"}},
      {"first start of a stage",
       [](AnalyticsManager& a) { a.LevelStart(5); },
       {"progression Start stage_5", "design level_start:stage_no_5"}},
      {"clear",
       [](AnalyticsManager& a) { a.ClearGame(7); },
       {"progression Complete stage_7", "design level_complete:stage_no_7"}},
      {"rewind", [](AnalyticsManager& a) { a.FailGame(7); }, {"progression Fail stage_7"}},
      {"interstitial", [](AnalyticsManager& a) { a.SendWatchInterstitial(); }, {"design watch_interstitial"}},
      {"reward for a skip",
       [](AnalyticsManager& a) { a.SendWatchReward(AnalyticsDefineKey::Skip); },
       {"design watch_reward:skip"}},
      {"reward for coins",
       [](AnalyticsManager& a) { a.SendWatchReward(AnalyticsDefineKey::GetCoin); },
       {"design watch_reward:get_coin"}},
      {"reward for a skin",
       [](AnalyticsManager& a) { a.SendWatchReward(AnalyticsDefineKey::GetSkin); },
       {"design watch_reward:get_skin"}},
      {"test group", [](AnalyticsManager& a) { a.SendTestName("b"); }, {"design test_name:b"}},
      {"empty test group", [](AnalyticsManager& a) { a.SendTestName(""); }, {"design test_name:"}},
      {"first launch", [](AnalyticsManager& a) { a.SendDlVersion("1.4.0"); }, {"design dl_version:1.4.0"}},
      {"recording on", [](AnalyticsManager& a) { a.SendRecodeOn(3); }, {"design record_on:count_3"}},
      {"video shared", [](AnalyticsManager& a) { a.SendShareVideo(10); }, {"design share_video:count_10"}},
      {"milestone",
       [](AnalyticsManager& a) { a.SendCpeEvent("level_complete_20"); },
       {"attribution level_complete_20"}},
      {"test group dimension",
       [](AnalyticsManager& a) {
         // The kind of dimension picks the slot: the test group goes to 1, user info to 2, and the
         // rest to 3.
         a.AddCustomDimension("b", AnalyticsManager::kCustomDimensionType::ABTestName);
       },
       {"dimension 1 b"}},
      {"user dimension",
       [](AnalyticsManager& a) {
         a.AddCustomDimension("u", AnalyticsManager::kCustomDimensionType::UserInfo);
       },
       {"dimension 2 u"}},
      {"other dimension",
       [](AnalyticsManager& a) { a.AddCustomDimension("o", AnalyticsManager::kCustomDimensionType::Other); },
       {"dimension 3 o"}},
      {"unknown dimension kind",
       [](AnalyticsManager& a) {
         // A value outside the named kinds falls into slot 3, the same as Other, so it is still
         // sent and not dropped.
         a.AddCustomDimension("x", static_cast<AnalyticsManager::kCustomDimensionType>(7));
       },
       {"dimension 3 x"}},
      {"user property", [](AnalyticsManager& a) { a.SetUserProperty("k", "v"); }, {}},
      {"setup twice",
       [](AnalyticsManager& a) {
         // Two calls give one ad_revenue line, so the second Setup must not register again; with
         // two registrations the same revenue could be reported twice.
         a.Setup();
         a.Setup();
       },
       {"ad_revenue"}},
  };
  for (const auto& c : cases) {
    // The rows share one manager and one record, so the record is emptied before each act;
    // otherwise a row would also be compared with the lines of the rows before it.
    services.sent().clear();
    c.act(*manager);
    EXPECT_EQ(services.sent(), c.sent) << c.what;
  }
  // These keys are pinned letter by letter. The first is spelled recode although the event sent
  // for it is record_on, so bringing the two into line would change the key.
  EXPECT_EQ(AnalyticsManager::GetRecordOnIncrementKey(), "c_recode_on");
  EXPECT_EQ(AnalyticsManager::GetShareVideoIncrementKey(), "c_share_video");
}

// What the stage flow sends along one stage: first play and clear, then a
// rewind, then a replay after a retry.
TEST_F(AnalyticsManagerTest, StageRoadsSendTheirEventsInOrder) {
  // LevelStart opens the progression and belongs to the first play only, while GameStart marks
  // each attempt. The manager does not check this itself: the caller decides which of them to
  // call, and in what order.
  manager->LevelStart(5);
  manager->GameStart(5);
  manager->ClearGame(5);
  EXPECT_EQ(services.sent(), (Lines{"progression Start stage_5", "design level_start:stage_no_5",
                                    "design game_start:stage_no_5", "progression Complete stage_5",
                                    "design level_complete:stage_no_5"}));
  services.sent().clear();
  // A rewind sends Fail, and the attempt after it sends only game_start, because LevelStart is not
  // called again.
  manager->FailGame(5);
  manager->GameStart(5);
  EXPECT_EQ(services.sent(), (Lines{"progression Fail stage_5", "design game_start:stage_no_5"}));
}

TEST_F(AnalyticsManagerTest, MilestoneGoesToAttributionWithTheApiKeyAndALogLine) {
  test::LogCapture log(true);
  // The setting is defined after SetUp has created the manager and still reaches the service, so
  // the key has to be read when the event is sent and not kept from creation.
  Settings::Define(MardleLib::Config::AppConfigReader::kTenjinApiKeySetting, "TESTKEY123456",
                   /*secret=*/true);
  manager->SendCpeEvent("level_complete_5");
  EXPECT_EQ(services.sent(), Lines{"attribution level_complete_5"});
  // One event must pass the key exactly once. The ASSERT guards the index on the next line.
  ASSERT_EQ(services->apiKeys.size(), 1u);
  EXPECT_EQ(services->apiKeys[0], "TESTKEY123456");
  EXPECT_EQ(log.Messages(LogLevel::Info), Lines{"TenjinManager == Send event:level_complete_5"});
}

// Five streams standing in for the ad manager's.
struct FakeAdEvents : MardleLib::IAdAnalyticsEvent {
  // Each stream has its own subject, so a subscription wired to the wrong stream shows up as a
  // wrong line. The tests push items straight in with OnNext, without an ad manager.
  Subject<AdAnalyticsEventArg> clickBanner, showInterstitial, clickInterstitial, showRewarded, earnRewarded;
  Observable<AdAnalyticsEventArg> ObservableOnClickBanner() const override {
    return clickBanner.AsObservable();
  }
  Observable<AdAnalyticsEventArg> ObservableOnShowInterstitial() const override {
    return showInterstitial.AsObservable();
  }
  Observable<AdAnalyticsEventArg> ObservableOnClickInterstitial() const override {
    return clickInterstitial.AsObservable();
  }
  Observable<AdAnalyticsEventArg> ObservableOnShowRewarded() const override {
    return showRewarded.AsObservable();
  }
  Observable<AdAnalyticsEventArg> ObservableOnEarnRewarded() const override {
    return earnRewarded.AsObservable();
  }
};

TEST_F(AnalyticsManagerTest, EachAdStreamItemBecomesOneAdEventUntilTheManagerGoes) {
  FakeAdEvents ads;
  // Subscribes the manager to the five streams. Only items pushed after this call can reach it, as
  // a Subject does not replay earlier ones.
  manager->SetAdImpressionEvent(ads);
  ads.clickBanner.OnNext({"NetA", "banner-unit"});
  ads.showInterstitial.OnNext({"NetB", "inter-unit"});
  ads.clickInterstitial.OnNext({"NetB", "inter-unit"});
  ads.showRewarded.OnNext({"NetC", "reward-unit"});
  ads.earnRewarded.OnNext({"NetC", "reward-unit"});
  // The event's action and ad type come from the stream the item arrived on; the item itself
  // carries only the network and the ad unit. Earning and showing a reward stay two separate
  // events.
  EXPECT_EQ(services.sent(),
            (Lines{"ad Clicked Banner NetA banner-unit", "ad Show Interstitial NetB inter-unit",
                   "ad Clicked Interstitial NetB inter-unit", "ad Show RewardedVideo NetC reward-unit",
                   "ad RewardReceived RewardedVideo NetC reward-unit"}));
  services.sent().clear();
  // The streams outlive the manager here, so its subscriptions must end with it; a handler left
  // behind would run on a destroyed object. The manager pointer must not be used after this line.
  Engine::Current().DestroyImmediate(&manager->sceneObject());
  ads.clickBanner.OnNext({"NetA", "banner-unit"});
  EXPECT_TRUE(services.sent().empty());
}

TEST(AnalyticsHelpers, DesignIdsJoinPartsWithAColonBeforeEachPartAfterTheFirstNonEmptyText) {
  using MardleLib::Helper::GameAnalyticsHelper;
  // A colon goes in front of a part only if the text built so far is not empty. In a, empty, c the
  // text grows from a to a: and then to a::c, so an empty part in the middle or at the end leaves
  // its colon. Leading empty parts leave nothing, and no parts give an empty id.
  const std::pair<Lines, std::string> cases[] = {
      {{"game_start", "stage_no_12"}, "game_start:stage_no_12"},
      {{"watch_interstitial"}, "watch_interstitial"},
      {{"test_name", ""}, "test_name:"},
      {{"", "b"}, "b"},
      {{"", "", "c"}, "c"},
      {{"a", "", "c"}, "a::c"},
      {{}, ""},
  };
  for (const auto& [parts, id] : cases) EXPECT_EQ(GameAnalyticsHelper::DesignEventId(parts), id);
}

TEST(AnalyticsHelpers, EngineAnalyticsParametersAndTheQuietHelpers) {
  // This test has no fixture, so it installs its own recorder before the first helper is called.
  test::ScopedRecordingAnalytics services;
  test::LogCapture log(true);
  using MardleLib::Helper::EngineAnalyticsHelper;
  using MardleLib::Helper::FirebaseAnalyticsHelper;
  EngineAnalyticsHelper::SendEvent("plain");
  EngineAnalyticsHelper::SendEvent("one", "k", "v");
  // A parameter with an empty value is left out, but the event itself is still sent.
  EngineAnalyticsHelper::SendEvent("half", "k", "");
  // Names and values are paired by position, and a repeated name keeps its last value: a gets 1,
  // then 3, so the event carries a=3 and b=2.
  EngineAnalyticsHelper::SendEvent("pairs", Lines{"a", "b", "a"}, Lines{"1", "2", "3"});
  // Neither StartGame helper nor the Firebase SendEvent may leave a trace: the two comparisons
  // below find no line for them. SetScreen only writes to the log.
  EngineAnalyticsHelper::StartGame(1);
  FirebaseAnalyticsHelper::StartGame(1);
  FirebaseAnalyticsHelper::SendEvent("x");
  FirebaseAnalyticsHelper::SetScreen("Title");
  EXPECT_EQ(services.sent(),
            (Lines{"engine plain", "engine one k=v", "engine half", "engine pairs a=3 b=2"}));
  EXPECT_EQ(log.Messages(LogLevel::Info), Lines{"FirebaseAnalytics ==== SetScreen: Title"});
}

}  // namespace
