// The stage flow of the main scene with the shipped screens: the clear and
// its reward, the failed tries and the skip button, retry and home reloads,
// the interstitial after the pacing stage, and the coin counter. The stage
// scene is the real one; where a test needs a status the stage cannot be
// made to reach quickly, a stand-in in-game controller is handed to the flow.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "game/data/ConfigManager.h"
#include "game/data/PlayingDataManager.h"
#include "game/data/UserDataHelper.h"
#include "game/ingame/controller/GameServiceLocator.h"
#include "game/ingame/controller/IInGameController.h"
#include "game/outgame/BootViews.h"
#include "game/outgame/GameController.h"
#include "game/outgame/OutGameController.h"
#include "game/outgame/ReviewHelper.h"
#include "game/outgame/UICoinText.h"
#include "game/outgame/UIResultController.h"
#include "game/outgame/UITitleController.h"
#include "support/GameRunFixture.h"
#include "support/RecordingAdMediation.h"

namespace {

using App::Core::Const::Define::kInGameStatus;
using App::Core::Controller::GameController;
using App::Core::Controller::IInGameController;
using App::Core::Controller::OutGameController;
using App::Core::Data::UserDataHelper;
using App::Core::Manager::PlayingDataManager;
using App::Core::Service::GameServiceLocator;

// Stands in for the stage's in-game controller: the test sets its status.
class StandInController final : public IInGameController {
 public:
  const zr::IReadOnlyReactiveProperty<kInGameStatus>& ObservableStatus() const override { return status; }
  zr::Observable<zr::Unit> ObservableOnHome() const override { return home.AsObservable(); }
  // Reports the stage as ready within the call itself, so a flow that waits for the callback goes
  // on without a frame passing. The log entry keeps the stage number and whether it was a retry.
  void Prepare(int stageNo, bool fromRetry, const std::function<void()>& callback) override {
    calls.push_back("Prepare " + std::to_string(stageNo) + (fromRetry ? " retry" : ""));
    if (callback) callback();
  }
  void DidTransitionIn() override { calls.push_back("DidTransitionIn"); }
  // Moves the status on to Playing by itself. A test that sets the PlayStart status therefore
  // finds Playing once the flow has answered with this call.
  void PlayStart() override {
    calls.push_back("PlayStart");
    status.SetValue(kInGameStatus::Playing);
  }
  // Only logged: the status stays as it is, so a skip does not turn into a clear in these tests.
  void Skip() override { calls.push_back("Skip"); }
  void ChangeSkin() override {}

  zr::ReactiveProperty<kInGameStatus> status{kInGameStatus::Title};
  zr::Subject<zr::Unit> home;
  // Calls in the order they came. The tests look at the last entry to see how the flow answered
  // the latest status.
  std::vector<std::string> calls;
};

class StageFlowTest : public ziprail::test::GameRunTest {
 protected:
  // The main scene opened by itself on `stageNo`, run until its title is up.
  void OpenMain(int stageNo) {
    // The stage is chosen before the scene loads, since the flow prepares the current stage as it
    // starts.
    PlayingDataManager::I().SetStage(stageNo);
    // Subscribed before the load below so that the first stage scene is counted as well. After
    // OpenMain the count is 1, and a reload makes it 2.
    engine->scenes()
        .sceneLoaded()
        .Subscribe([this](const zr::SceneEvent& e) {
          // The event's scene may be null, and the main scene raises this event too, so only
          // scenes named "InGame" count.
          if (e.scene && e.scene->name() == "InGame") ++stageLoads;
        })
        .AddTo(subscriptions);
    engine->scenes().LoadScene("Main");
    ASSERT_TRUE(RunUntil([&] { return TitleShown(); }, 5)) << "the title never came up";
    // Looked up only after the title is up, when the main scene's objects are there to be found.
    flow = zr::FindObjectOfType<GameController>();
    outGame = zr::FindObjectOfType<OutGameController>();
    ASSERT_NE(flow, nullptr);
    ASSERT_NE(outGame, nullptr);
  }

  // From now on the flow hears the stand-in rather than the stage's controller.
  void HandOver() {
    // Only the locator is told. The flow has to pick up the new controller by itself, which the
    // assertion after the frames confirms.
    GameServiceLocator::LocateGameController(&standIn);
    engine->RunFrames(40);  // the cover opens again
    ASSERT_EQ(flow->inGameController(), &standIn);
  }

  // Looks the screen up by name on each call and keeps no pointer, so it can be polled across
  // scene loads. A missing screen counts as not shown.
  bool TitleShown() const {
    auto* title = zr::FindSceneObject("TitleScreen");
    return title && title->activeSelf();
  }
  bool ResultShown() const {
    auto* result = zr::FindSceneObject("ResultScreen");
    return result && result->activeSelf();
  }
  // The stage's own controller is back in charge (a stage scene loaded anew).
  bool StageControllerLocated() const {
    auto* located = GameServiceLocator::GetGameController();
    return located && located != &standIn && flow->inGameController() == located;
  }
  std::string LevelText() const {
    auto* text = zr::FindSceneObject("TitleScreen/Safe/Level/Text");
    // A missing label gives an empty string, so the comparison in the test fails with a message
    // where a null pointer would crash.
    return text ? text->GetComponent<zr::Text>()->text() : "";
  }

  void TearDown() override {
    // The handler counts into this fixture, so it is detached before the base class tears down the
    // engine.
    subscriptions.Clear();
    GameRunTest::TearDown();
  }

  zr::test::ScopedRecordingAdMediation sdk;
  StandInController standIn;
  zr::CompositeDisposable subscriptions;
  // Both stay null until OpenMain has found them in the scene; the fixture does not delete them.
  GameController* flow = nullptr;
  OutGameController* outGame = nullptr;
  int stageLoads = 0;
};

// Checks three pure rules without opening a scene. The stage list repeats by (stage - 1) modulo
// its length: stage 31 of 30 gives 30 % 30 = 0 and stage 60 gives 59 % 30 = 29. Stage 0 gives
// index 0 as well and not a negative one.
TEST_F(StageFlowTest, TheStageListRepeatsAndReviewsComeAtTheirStages) {
  struct Case {
    int stageNo, count, index;
  };
  for (const Case& c :
       {Case{1, 30, 0}, Case{30, 30, 29}, Case{31, 30, 0}, Case{60, 30, 29}, Case{0, 3, 0}, Case{7, 3, 0}})
    EXPECT_EQ(GameController::StageIndexFor(c.stageNo, c.count), c.index) << c.stageNo << " of " << c.count;
  // Gathers every due stage up to 200, so an extra one would show as clearly as a missing one.
  // From 30 in steps of 50 the list ends at 180, as 230 is out of range.
  std::vector<int> due;
  for (int n = 1; n <= 200; ++n)
    if (App::Core::Service::ReviewHelper::IsReviewDue(n, 30, 50)) due.push_back(n);
  EXPECT_EQ(due, (std::vector<int>{30, 80, 130, 180}));
  // A rewind's interstitial: whole seconds since the first touch, at least the interval.
  EXPECT_FALSE(GameController::IsMissInterstitialDue(29.99, 30));
  EXPECT_TRUE(GameController::IsMissInterstitialDue(30.0, 30));
  // 998.5 would reach 999 if it were rounded; cut to whole seconds it is 998 and not yet due.
  EXPECT_FALSE(GameController::IsMissInterstitialDue(998.5, 999));
}

// Looks at the state OpenMain leaves behind with the stage's real controller still in place: one
// stage load, the title on top, and neither the result nor the skip button.
TEST_F(StageFlowTest, TheFirstStageIsPreparedBehindTheCoverAndTheTitleShowsItsLevel) {
  OpenMain(4);
  EXPECT_EQ(stageLoads, 1);
  EXPECT_EQ(LevelText(), "LEVEL 4");
  EXPECT_TRUE(StageControllerLocated());
  EXPECT_FALSE(ResultShown());
  EXPECT_FALSE(outGame->skipShown());
  auto* cover = zr::FindObjectOfType<MardleLib::SceneTransitionsController>();
  ASSERT_NE(cover, nullptr);
  ASSERT_NE(cover->_mCoverImage.get(), nullptr);
  EXPECT_FALSE(cover->_mCoverImage->sceneObject().activeSelf()) << "the cover has opened";
}

struct SkipCase {
  // Used as the suffix of the test's name, so it may hold only letters and digits and must differ
  // from case to case.
  const char* name;
  bool development;
  const char* sheet;  // the configuration sheet, empty for the defaults
  int showAt;         // tries from which the button is offered; 0: never
};

class SkipButtonTest : public StageFlowTest, public ::testing::WithParamInterface<SkipCase> {};

// Plays five failed tries and compares the button with the expected threshold after each. With a
// sheet of 5 it stays hidden for tries 1 to 4 and appears at 5; with `showAt` 0 it must stay
// hidden throughout.
TEST_P(SkipButtonTest, AppearsAfterTheConfiguredNumberOfFailedTries) {
  const SkipCase& c = GetParam();
  // The kind of build and the sheet are both set before the main scene opens, so the whole flow
  // runs under them.
  Configure(c.development);
  if (*c.sheet) App::Core::Manager::ConfigManager::I().SetJson(c.sheet);
  OpenMain(1);
  HandOver();
  standIn.status.SetValue(kInGameStatus::PlayStart);
  for (int tries = 1; tries <= 5; ++tries) {
    // A rewind followed by play is one failed try. The count is read after the pair, when it must
    // equal the number of rounds.
    standIn.status.SetValue(kInGameStatus::Rewind);
    standIn.status.SetValue(kInGameStatus::Playing);
    EXPECT_EQ(PlayingDataManager::I().RetryCount(), tries);
    EXPECT_EQ(outGame->skipShown(), c.showAt > 0 && tries >= c.showAt) << tries << " tries";
  }
  if (c.showAt > 0) {
    EXPECT_FALSE(sdk->bannerVisible) << "the skip button takes the banner's place";
  }
}
// The sheet's default is 3 tries; development builds never offer it.
INSTANTIATE_TEST_SUITE_P(Builds, SkipButtonTest,
                         ::testing::Values(SkipCase{"Release", false, "", 3},
                                           SkipCase{"ReleaseSheetOfFive", false, R"({"show_skip_c": 5})", 5},
                                           SkipCase{"Development", true, "", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes the button through its three outcomes in order: no ad ready, an ad closed early, an ad
// watched to its reward. The first two leave the button in place, which is what lets the next
// click happen.
TEST_F(StageFlowTest, TheSkipButtonClearsTheStageOnceItsRewardedAdHasBeenWatched) {
  OpenMain(1);
  HandOver();
  standIn.status.SetValue(kInGameStatus::PlayStart);
  // Three failed tries are the default threshold, so the button has just appeared when the loop
  // ends.
  for (int tries = 0; tries < 3; ++tries) {
    standIn.status.SetValue(kInGameStatus::Rewind);
    standIn.status.SetValue(kInGameStatus::Playing);
  }
  ASSERT_TRUE(outGame->skipShown());
  auto* skip = zr::FindSceneObject("Hud/Safe/Skip")->GetComponent<zr::Button>();

  // No rewarded ad to show: nothing happens, the button stays.
  sdk->rewardedReady = false;
  skip->SimulateClick();
  EXPECT_EQ(sdk->Count("ShowRewardedAd"), 0);
  EXPECT_TRUE(outGame->skipShown());

  // Closed before the reward: still nothing; watched: the stage is skipped.
  sdk->rewardedReady = true;
  // The unwatched round has to come first, because the watched one removes the button.
  for (bool watched : {false, true}) {
    skip->SimulateClick();
    ASSERT_FALSE(sdk->calls.empty());
    // The click's last recorded call is the request to show the ad, and what follows the prefix is
    // its ad unit. The callbacks are raised with that unit so that they belong to the ad just
    // requested.
    const std::string unit = sdk->calls.back().substr(std::string("ShowRewardedAd ").size());
    if (watched)
      sdk->Raise(zr::services::AdFormat::Rewarded, &zr::services::AdCallbacks::rewardReceived, unit);
    // Closing the ad ends both rounds; only the reward raised before it tells them apart. The
    // outcome is checked after the close.
    sdk->Raise(zr::services::AdFormat::Rewarded, &zr::services::AdCallbacks::hidden, unit);
    const bool skipped = !standIn.calls.empty() && standIn.calls.back() == "Skip";
    EXPECT_EQ(skipped, watched);
    EXPECT_EQ(outGame->skipShown(), !watched);
  }
  EXPECT_TRUE(flow->isWatchReward()) << "so no interstitial follows this stage";
}

class ReloadTest : public StageFlowTest, public ::testing::WithParamInterface<bool> {};

// Retry and home reach the flow by different ways, a status and an event, yet must end alike: same
// stage, marked as a retry, with one try counted and no clear stored.
TEST_P(ReloadTest, TheSameStageLoadsAgainAndTheTitleComesBack) {
  const bool home = GetParam();
  {
    OpenMain(3);
    HandOver();
    standIn.status.SetValue(kInGameStatus::PlayStart);
    ASSERT_FALSE(TitleShown()) << "play hides the title";
    if (home)
      standIn.home.OnNext(zr::Unit{});
    else
      standIn.status.SetValue(kInGameStatus::Retry);
    // Waits for both conditions because the title belongs to the screens and the controller to the
    // newly loaded stage; either may be ready first.
    ASSERT_TRUE(RunUntil([&] { return StageControllerLocated() && TitleShown(); }, 5));
    EXPECT_EQ(stageLoads, 2) << "the stage scene was loaded anew";
    EXPECT_EQ(PlayingDataManager::I().StageNo(), 3);
    EXPECT_TRUE(PlayingDataManager::I().IsRetry());
    EXPECT_EQ(PlayingDataManager::I().RetryCount(), 1);
    EXPECT_EQ(LevelText(), "LEVEL 3");
    EXPECT_EQ(UserDataHelper::GetLastClearStageNo(), 0) << "nothing was cleared";
  }
}
INSTANTIATE_TEST_SUITE_P(RetryAndHome, ReloadTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Home" : "Retry"; });

// Follows a clear from the reward to the next stage. Coins and the cleared stage are stored as
// soon as the status changes, before the result appears, so later steps must not pay again.
TEST_F(StageFlowTest, AClearPaysTenCoinsStoresTheStageAndTheResultLeadsToTheNextStage) {
  OpenMain(1);
  HandOver();
  standIn.status.SetValue(kInGameStatus::PlayStart);
  ASSERT_EQ(standIn.calls.back(), "PlayStart");
  standIn.status.SetValue(kInGameStatus::Clear);
  // No frame has run since the status changed, so the payment happens within the flow's handler
  // and does not wait for the result screen.
  EXPECT_EQ(UserDataHelper::GetHasCoin(), 10);
  EXPECT_EQ(UserDataHelper::GetLastClearStageNo(), 1);

  // The result waits for the flow's delay.
  const double clearedAt = GameTime();
  ASSERT_TRUE(RunUntil([&] { return ResultShown(); }, 5));
  // Ties the wait to the delay the flow itself reports, with a margin of three frames at 60 a
  // second.
  EXPECT_NEAR(GameTime() - clearedAt, flow->delayDurationShowResult(), 0.05);
  auto* result = outGame->resultController();
  EXPECT_TRUE(result->resultData().IsClear);
  EXPECT_EQ(result->resultData().ClaimCoin, 10);

  // It moves on by itself, and the next stage is played from its start.
  ASSERT_TRUE(RunUntil([&] { return StageControllerLocated() && TitleShown(); }, 6));
  EXPECT_FALSE(ResultShown());
  EXPECT_EQ(PlayingDataManager::I().StageNo(), 2);
  EXPECT_FALSE(PlayingDataManager::I().IsRetry());
  EXPECT_EQ(LevelText(), "LEVEL 2");
  // The result carried a claim of 10 as well. A balance of 20 here would mean that leaving the
  // screen had paid it a second time.
  EXPECT_EQ(UserDataHelper::GetHasCoin(), 10) << "paid once";
  auto* coins = zr::FindSceneObject("Hud/Safe/Coins/Amount");
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->GetComponent<zr::Text>()->text(), "10");
}

class InterstitialTest : public StageFlowTest, public ::testing::WithParamInterface<bool> {};

// The two cases differ only in the rewarded bonus before the clear. Without it the interstitial is
// shown and holds back the next stage until it closes; with it none is shown and the stage loads
// directly.
TEST_P(InterstitialTest, FollowsThePacingStageUnlessARewardedAdWasWatched) {
  const bool watchedReward = GetParam();
  {
    sdk->interstitialReady = true;
    // The sheet's default pacing: after stage 2, then every second stage.
    OpenMain(2);
    HandOver();
    standIn.status.SetValue(kInGameStatus::PlayStart);
    // Raised by hand in place of the button and its ad. The 20 coins add to the clear's 10, which
    // gives 30 in this case.
    if (watchedReward) outGame->DelegateOnCoinMulti(20);  // the clear screen's bonus, paid by a rewarded ad
    standIn.status.SetValue(kInGameStatus::Clear);
    EXPECT_EQ(UserDataHelper::GetHasCoin(), watchedReward ? 30 : 10);
    ASSERT_TRUE(RunUntil([&] { return ResultShown(); }, 5));
    // The result must have been seen before its absence means anything; this wait alone would end
    // at once, before the screen ever came up.
    ASSERT_TRUE(RunUntil([&] { return !ResultShown(); }, 5));
    engine->RunFrames(45);  // the cover closes
    EXPECT_EQ(sdk->Count("ShowInterstitial"), watchedReward ? 0 : 1);
    if (!watchedReward) {
      EXPECT_EQ(stageLoads, 1) << "the next stage waits for the interstitial";
      std::string unit;
      // Other calls may stand next to the request in the log, so it is searched by prefix. The
      // prefix with its space is 17 characters long, and the rest is the ad unit.
      for (const auto& call : sdk->calls)
        if (call.rfind("ShowInterstitial ", 0) == 0) unit = call.substr(17);
      // Closing the ad is what releases the flow; without this the wait below would run out with
      // the stage still unloaded.
      sdk->Raise(zr::services::AdFormat::Interstitial, &zr::services::AdCallbacks::hidden, unit);
    }
    ASSERT_TRUE(RunUntil([&] { return StageControllerLocated() && TitleShown(); }, 5));
    EXPECT_EQ(PlayingDataManager::I().StageNo(), 3);
  }
}
INSTANTIATE_TEST_SUITE_P(Pacing, InterstitialTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AfterRewardedAd" : "PlainClear"; });

// Builds a small canvas of its own and opens no scene. The balance starts at 5, so the counter
// goes from 5 to 25 on screen and from 25 to 45 while hidden.
TEST_F(StageFlowTest, TheCoinCounterCountsUpOnScreenAndJumpsWhenHidden) {
  UserDataHelper::AddHasCoin(5);
  for (bool onScreen : {true, false}) {
    SCOPED_TRACE(onScreen ? "on screen" : "hidden");
    auto* canvas = zr::SceneObject::Create("Canvas");
    canvas->AddComponent<zr::RectTransform>();
    canvas->AddComponent<zr::Canvas>();
    auto* object = zr::SceneObject::Create("Coins");
    object->transform().SetParent(&canvas->transform());
    object->AddComponent<zr::RectTransform>();
    auto* text = object->AddComponent<zr::RichText>();
    object->AddComponent<App::Core::View::UICoinText>();
    const int before = UserDataHelper::GetHasCoin();
    EXPECT_EQ(text->text(), std::to_string(before));
    // Hidden only after the counter has written its first text, so both rounds start from the same
    // state.
    canvas->SetActive(onScreen);

    UserDataHelper::AddHasCoin(20);
    PlayingDataManager::I().RedrawCoinText(true);
    // Two frames are enough to start counting but not to finish, so on screen the number must lie
    // strictly between the old and the new balance.
    engine->RunFrames(2);
    const int shown = std::stoi(text->text());
    if (onScreen) {
      EXPECT_GT(shown, before);
      EXPECT_LT(shown, before + 20) << "it counts";
    } else {
      EXPECT_EQ(shown, before + 20) << "hidden, it writes the balance at once";
    }
    // With the two before, 22 frames or about 0.37 s, by which time the count has reached the
    // exact balance.
    engine->RunFrames(20);
    EXPECT_EQ(text->text(), std::to_string(before + 20));
    zr::Destroy(canvas);
    // Gives the destroyed canvas a frame to go before the next round builds another under the same
    // name.
    engine->RunFrames(1);
  }
}

}  // namespace

namespace {

// A clear at a due stage puts the prompt between the clear and the result, and the result follows
// only once the prompt has been answered.
TEST_F(StageFlowTest, AtAReviewStageTheReviewPromptComesBeforeTheResult) {
  // The sheet's default: the first review after stage 30.
  OpenMain(30);
  HandOver();
  standIn.status.SetValue(kInGameStatus::PlayStart);
  standIn.status.SetValue(kInGameStatus::Clear);
  App::Core::Service::UIReviewDialog* dialog = nullptr;
  // The condition assigns and tests at once: it keeps the dialog for the steps below and ends the
  // wait as soon as the pointer is not null.
  ASSERT_TRUE(
      RunUntil([&] { return (dialog = zr::FindObjectOfType<App::Core::Service::UIReviewDialog>()); }, 3));
  // A full second with the prompt left open, after which the result must still be hidden.
  engine->RunFrames(60);
  EXPECT_FALSE(ResultShown()) << "the result waits for the prompt";
  ASSERT_TRUE(dialog->_btnLater->SimulateClick());
  // Two frames after the answer the result is already up and the dialog can no longer be found.
  engine->RunFrames(2);
  EXPECT_TRUE(ResultShown());
  EXPECT_EQ(zr::FindObjectOfType<App::Core::Service::UIReviewDialog>(), nullptr);
}

TEST_F(StageFlowTest, OfflineTheModalComesWithEachStageAndAgainAfterEachClose) {
  zr::ApplicationOptions options;
  // The options are handed over as a whole, so the data directory is named again along with the
  // one setting this test is about. This comes before OpenMain so that the flow starts offline.
  options.dataDir = (store.dir.path() / "data").string();
  options.internetReachable = false;
  zr::Application::Configure(options);
  OpenMain(1);
  auto* modal = outGame->offlineModal();
  ASSERT_NE(modal, nullptr);
  EXPECT_TRUE(modal->sceneObject().activeSelf());
  ASSERT_TRUE(modal->_btnOk->SimulateClick());
  EXPECT_FALSE(modal->sceneObject().activeSelf());
  // 20 frames are about 0.33 s and 40 about 0.67 s, so the two checks lie on either side of the
  // 0.5 s after which the modal returns.
  engine->RunFrames(20);
  EXPECT_FALSE(modal->sceneObject().activeSelf());
  engine->RunFrames(20);  // 0.5 s after the close: still offline
  EXPECT_TRUE(modal->sceneObject().activeSelf());
}

}  // namespace
