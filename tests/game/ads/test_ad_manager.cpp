/*
 * Drives AdManager against sdk, a recorder that keeps the ad SDK calls it receives as text and
 * lets a test raise the SDK's callbacks by hand. A test gets its manager from Make and calls Setup
 * itself, or from SetUpManager, which returns one already set up with an empty call record. From
 * there the test either calls the manager and reads sdk, or raises a callback and reads the
 * manager's delegates, streams, counters or log lines. The interstitial-close and reward delegates
 * are emptied after each show, so a handler must be added again before the next one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/ads/AdManager.h"
#include "support/AdManagerFixture.h"
#include "support/LogCapture.h"
#include "support/RecordingAdMediation.h"

namespace {

using namespace zr;
using MardleLib::AdAnalyticsEventArg;
using MardleLib::AdManager;
using services::AdCallbacks;
using services::AdFormat;
using test::AdManagerTest;
using test::Ids;
using test::kBanner;
using test::kInterstitial;
using test::kRectangle;
using test::kRewarded;

// ---- pacing ----

struct PacingCase {
  // A stage belongs to the second phase once it reaches secondStart, and to the first phase before
  // that. An ad is due when the distance from the phase's start is a multiple of its interval.
  // With 2, 2, 999, 2, stage 998 is due because it is 996 past 2, stage 999 because it opens the
  // second phase, and stage 1000 is not, being 1 past 999.
  int firstStart, firstInterval, secondStart, secondInterval;
  std::vector<int> shown, notShown;
};

// The second phase replaces the first instead of adding to it: with 3, 3, 20, 5, stage 21 is 18
// past 3 and would fit the first phase, yet is not due. Being before the first start needs its own
// check, since stage 0 in the first row is at distance -2, which also divides by 2 without
// remainder.
TEST_F(AdManagerTest, PacingRuleTable) {
  const PacingCase cases[] = {
      // The sheet's defaults: every second stage from stage 2.
      {2, 2, 999, 2, {2, 4, 6, 8, 10, 100, 998, 999, 1001}, {0, 1, 3, 5, 9, 997, 1000}},
      // A first phase from 3 every 3, then from 20 every 5.
      {3, 3, 20, 5, {3, 6, 9, 12, 15, 18, 20, 25, 30}, {1, 2, 4, 19, 21, 24, 26}},
      // The second phase starting on a stage the first would skip.
      {2, 4, 7, 1, {2, 6, 7, 8, 9, 50}, {1, 3, 4, 5}},
      // An interval of 0 or less is taken as 1: every stage of its phase.
      {2, 0, 10, -3, {2, 3, 4, 9, 10, 11, 12}, {1}},
  };
  // One manager serves the whole table, so NeedShowInterstitial must work from the values set
  // last, not from values fixed at set-up.
  AdManager& ads = SetUpManager();
  for (const auto& c : cases) {
    ads.FirstStartInterstitialStageNo(c.firstStart);
    ads.FirstIntervalInterstitialCount(c.firstInterval);
    ads.SecondStartInterstitialStageNo(c.secondStart);
    ads.SecondIntervalInterstitialCount(c.secondInterval);
    for (int stage : c.shown)
      EXPECT_TRUE(ads.NeedShowInterstitial(stage))
          << c.firstStart << "," << c.firstInterval << "," << c.secondStart << "," << c.secondInterval
          << " stage " << stage;
    for (int stage : c.notShown)
      EXPECT_FALSE(ads.NeedShowInterstitial(stage))
          << c.firstStart << "," << c.firstInterval << "," << c.secondStart << "," << c.secondInterval
          << " stage " << stage;
  }
}

// ---- set-up ----

TEST_F(AdManagerTest, SetupCreatesBannerThenLoadsFullScreenAdsThenHidesTheRectangleOnce) {
  // Make leaves Setup to the test, so the record starts with the first call. The second Setup must
  // add no entry; otherwise the banner and the rectangle would be created twice.
  AdManager& ads = Make();
  ads.Setup();
  ads.Setup();
  // ShowBanner stands in the list twice: once when the banner is created, and once at the end
  // because hiding the rectangle brings the banner back.
  const std::vector<std::string> expected = {
      "CreateBanner unit-banner",     "SetBannerBackgroundColor unit-banner",
      "ShowBanner unit-banner",       "LoadInterstitial unit-interstitial",
      "LoadRewardedAd unit-rewarded", "CreateMRec unit-rectangle",
      "HideMRec unit-rectangle",      "ShowBanner unit-banner"};
  EXPECT_EQ(sdk->calls, expected);
  EXPECT_TRUE(sdk->bannerVisible);
  EXPECT_FALSE(sdk->rectangleVisible);
}

TEST_F(AdManagerTest, EmptyIdsSwitchTheirFormatOff) {
  // With the four ids empty nothing may reach the SDK, not even a hide call.
  AdManager& ads = Make({"", "", "", ""});
  int closes = 0;
  bool lastError = false;
  ads.Setup();
  ads.ShowBanner();
  ads.ShowRectangle();
  ads.HideRectangle();
  EXPECT_TRUE(sdk->calls.empty());
  EXPECT_FALSE(ads.CanShowInterstitial());
  EXPECT_FALSE(ads.CanShowRewarded());
  // A caller waiting for the interstitial to close is answered even with the format off. The
  // handler hears true inside ShowInterstitial itself, so it has to be added before that call, and
  // the flow behind it can go on.
  ads.delegateDidCloseInterstitial += [&](bool isError) {
    ++closes;
    lastError = isError;
  };
  ads.ShowInterstitial();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(lastError);
}

// ---- load and retry ----

TEST_F(AdManagerTest, FailedLoadsRetryAfter2_4_8_16SecondsAndALoadRestartsAt2) {
  // Both full-screen formats follow one retry rule, so a row holds only what differs, including a
  // pointer to the getter of that format's attempt counter.
  struct Format {
    AdFormat format;
    const char* id;
    const char* load;
    int (AdManager::*attempt)() const;
  };
  for (const Format& f :
       {Format{AdFormat::Interstitial, kInterstitial, "LoadInterstitial",
               &AdManager::retryInterstitialAttempt},
        Format{AdFormat::Rewarded, kRewarded, "LoadRewardedAd", &AdManager::retryRewardedAttempt}}) {
    SCOPED_TRACE(f.load);
    AdManager& ads = SetUpManager();
    // Each failure first raises the attempt count, and the wait is 2 to that power: attempt 1
    // gives 2 s, attempt 4 gives 16 s. The retry load must be seen before the next failure is
    // raised, and the ASSERT stops the test before an empty result is dereferenced.
    for (double expected : {2.0, 4.0, 8.0, 16.0}) {
      sdk->RaiseLoadFailed(f.format, f.id);
      const auto waited = SecondsUntil(f.load);
      ASSERT_TRUE(waited);
      // The tolerance is 0.025 s either way, far below the gap between two steps, so a delay from
      // the wrong step cannot pass.
      EXPECT_NEAR(*waited, expected, 1.5 / 60);
    }
    EXPECT_EQ((ads.*f.attempt)(), 4);
    // A successful load sets the counter back to 0, so the next failure is attempt 1 again and
    // waits 2 s instead of the 32 s a fifth failure in a row would get.
    sdk->Raise(f.format, &AdCallbacks::loaded, f.id);
    EXPECT_EQ((ads.*f.attempt)(), 0);
    sdk->RaiseLoadFailed(f.format, f.id);
    const auto waited = SecondsUntil(f.load);
    ASSERT_TRUE(waited);
    EXPECT_NEAR(*waited, 2.0, 1.5 / 60);
    // Each pass builds its own manager, so this one is destroyed first to keep two from being
    // alive together.
    Engine::Current().DestroyImmediate(&ads.sceneObject());
  }
}

TEST_F(AdManagerTest, RetryDelayDoublesUpToItsCapWithoutOverflow) {
  // The delay is 2 to the power of the attempt, capped at 64 from attempt 6 on. Attempts 40 and
  // INT_MAX check that the cap holds where the power itself no longer fits an int. Attempt 0 gives
  // 1. Powers of two are exact in a float, which is why EXPECT_EQ is enough here.
  const std::pair<int, float> cases[] = {{1, 2.f},  {2, 4.f},  {3, 8.f},   {4, 16.f},       {5, 32.f},
                                         {6, 64.f}, {7, 64.f}, {40, 64.f}, {INT_MAX, 64.f}, {0, 1.f}};
  for (auto [attempt, seconds] : cases) EXPECT_EQ(AdManager::RetryDelaySeconds(attempt), seconds) << attempt;
}

TEST_F(AdManagerTest, AStreakOfFailuresSettlesAtTheCap) {
  AdManager& ads = SetUpManager();
  // Nine failures, each followed by its retry, take the streak well past the sixth, where the
  // delay first reaches the cap.
  for (int i = 0; i < 9; ++i) {
    sdk->RaiseLoadFailed(AdFormat::Interstitial, kInterstitial);
    ASSERT_TRUE(SecondsUntil("LoadInterstitial"));
  }
  sdk->RaiseLoadFailed(AdFormat::Interstitial, kInterstitial);
  const auto waited = SecondsUntil("LoadInterstitial");
  ASSERT_TRUE(waited);
  EXPECT_NEAR(*waited, AdManager::kMaxRetryDelaySeconds, 1.5 / 60);
  // After ten failures the counter reads 6, not 10: it stops at the first attempt whose delay is
  // the cap.
  EXPECT_EQ(ads.retryInterstitialAttempt(), 6);
}

// ---- interstitial ----

TEST_F(AdManagerTest, InterstitialOutcomesReachTheWaitingCallerOnceAndTheNextOneLoads) {
  // isError is what the close handler hears, and loadsNext tells whether another ad is requested.
  // A show that reached the SDK is followed by a load whether it was displayed or failed; with
  // nothing ready there was no show, so no load follows.
  struct Case {
    const char* name;
    bool ready;
    void (*outcome)(test::RecordingAdMediation&);  // null: nothing ready, nothing shown
    bool isError;
    bool loadsNext;
  };
  const Case cases[] = {
      {"nothing ready", false, nullptr, true, false},
      {"display failed", true,
       [](test::RecordingAdMediation& s) { s.RaiseDisplayFailed(AdFormat::Interstitial, kInterstitial); },
       true, true},
      {"closed by the player", true,
       [](test::RecordingAdMediation& s) {
         s.Raise(AdFormat::Interstitial, &AdCallbacks::hidden, kInterstitial);
       },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdManager& ads = SetUpManager();
    // Readiness has to be set before ShowInterstitial, which decides by it whether to call the SDK
    // or to answer with an error straight away.
    sdk->interstitialReady = c.ready;
    std::vector<bool> heard;
    ads.delegateDidCloseInterstitial += [&](bool isError) { heard.push_back(isError); };
    ads.ShowInterstitial();
    EXPECT_EQ(sdk->Count("ShowInterstitial"), c.ready ? 1 : 0);
    if (c.outcome) {
      EXPECT_TRUE(heard.empty());  // the outcome comes through the callbacks
      c.outcome(*sdk);
    }
    EXPECT_EQ(heard, std::vector<bool>{c.isError});  // at once, without a frame
    // The 0 in the first row depends on SetUpManager returning an empty record, because set-up
    // itself loads an interstitial.
    EXPECT_EQ(sdk->Count("LoadInterstitial"), c.loadsNext ? 1 : 0);
    // The delegate must be empty after its answer. If the handler stayed, the hidden callback
    // raised next would put a second entry into heard.
    EXPECT_FALSE(ads.delegateDidCloseInterstitial);
    // A later ad does not reach this caller.
    sdk->Raise(AdFormat::Interstitial, &AdCallbacks::hidden, kInterstitial);
    EXPECT_EQ(heard.size(), 1u);
    Engine::Current().DestroyImmediate(&ads.sceneObject());
  }
}

TEST_F(AdManagerTest, AdStreamsCarryNetworkAndAdUnit) {
  AdManager& ads = SetUpManager();
  zr::CompositeDisposable subscriptions;  // the recorders write to locals of this test
  std::vector<std::string> seen;
  // Builds one handler per stream. The inner lambda copies the stream pointer, since the parameter
  // is gone by the time an event arrives, and refers to the shared list, so the order across the
  // five streams can be compared.
  auto record = [&](const char* stream) {
    return [&seen, stream](const AdAnalyticsEventArg& e) {
      seen.push_back(std::string(stream) + " " + e.NetworkName() + " " + e.Placement());
    };
  };
  ads.ObservableOnClickBanner().Subscribe(record("click_banner")).AddTo(subscriptions);
  ads.ObservableOnShowInterstitial().Subscribe(record("show_interstitial")).AddTo(subscriptions);
  ads.ObservableOnClickInterstitial().Subscribe(record("click_interstitial")).AddTo(subscriptions);
  ads.ObservableOnShowRewarded().Subscribe(record("show_rewarded")).AddTo(subscriptions);
  ads.ObservableOnEarnRewarded().Subscribe(record("earn_rewarded")).AddTo(subscriptions);

  // No Show call comes before these callbacks, so the streams must depend on the callbacks alone.
  // Banner and rectangle clicks share one stream and can be told apart only by their ad unit.
  sdk->Raise(AdFormat::Banner, &AdCallbacks::clicked, kBanner, "NetA");
  sdk->Raise(AdFormat::MRec, &AdCallbacks::clicked, kRectangle, "NetB");
  sdk->Raise(AdFormat::Interstitial, &AdCallbacks::displayed, kInterstitial, "NetC");
  sdk->Raise(AdFormat::Interstitial, &AdCallbacks::clicked, kInterstitial, "NetC");
  sdk->Raise(AdFormat::Rewarded, &AdCallbacks::displayed, kRewarded, "NetD");  // log only
  sdk->Raise(AdFormat::Rewarded, &AdCallbacks::rewardReceived, kRewarded, "NetD");
  sdk->Raise(AdFormat::Rewarded, &AdCallbacks::hidden, kRewarded, "NetD");
  // Seven callbacks give six entries, because displaying a rewarded ad adds none. show_rewarded
  // must come after earn_rewarded.
  const std::vector<std::string> expected = {"click_banner NetA unit-banner",
                                             "click_banner NetB unit-rectangle",
                                             "show_interstitial NetC unit-interstitial",
                                             "click_interstitial NetC unit-interstitial",
                                             "earn_rewarded NetD unit-rewarded",
                                             "show_rewarded NetD unit-rewarded"};
  EXPECT_EQ(seen, expected);
}

// ---- rewarded ----

TEST_F(AdManagerTest, RewardedClosedEarlyGrantsNothingAndWatchedGrantsOnce) {
  AdManager& ads = SetUpManager();
  sdk->rewardedReady = true;
  int earnEvents = 0;
  zr::CompositeDisposable subscriptions;
  ads.ObservableOnEarnRewarded()
      .Subscribe([&](const AdAnalyticsEventArg&) { ++earnEvents; })
      .AddTo(subscriptions);
  std::vector<bool> heard;
  // Adds the handler anew for each show. Had the previous one stayed in the delegate, the second
  // close would push two entries instead of one. A failed ASSERT_TRUE leaves only this lambda, not
  // the whole test.
  auto show = [&] {
    ads.delegateOnReward += [&](bool earned) { heard.push_back(earned); };
    ASSERT_TRUE(ads.CanShowRewarded());
    ads.ShowRewarded();
  };

  show();  // closed before the end
  sdk->Raise(AdFormat::Rewarded, &AdCallbacks::hidden, kRewarded);
  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_EQ(earnEvents, 0);

  show();  // watched to the end
  sdk->Raise(AdFormat::Rewarded, &AdCallbacks::rewardReceived, kRewarded);
  EXPECT_EQ(heard.size(), 1u);  // the reward is handed over when the ad closes
  sdk->Raise(AdFormat::Rewarded, &AdCallbacks::hidden, kRewarded);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  EXPECT_EQ(earnEvents, 1);

  show();  // the next one closed early again: the earlier reward does not carry over
  sdk->Raise(AdFormat::Rewarded, &AdCallbacks::hidden, kRewarded);
  EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));

  show();  // failing to display grants nothing, at once
  sdk->RaiseDisplayFailed(AdFormat::Rewarded, kRewarded);
  EXPECT_EQ(heard, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(sdk->Count("ShowRewardedAd"), 4);
  EXPECT_EQ(sdk->Count("LoadRewardedAd"), 4);  // each close or failure loads the next
}

TEST_F(AdManagerTest, ShowRewardedWithoutAReadyAdDropsTheHandlerUncalled) {
  AdManager& ads = SetUpManager();
  int calls = 0;
  // Unlike the interstitial's close handler, this one gets no answer when no ad is ready, so a
  // caller that needs one must ask CanShowRewarded first. The handler is still removed, or the
  // close of a later ad would reach it.
  ads.delegateOnReward += [&](bool) { ++calls; };
  ads.ShowRewarded();
  EXPECT_EQ(sdk->Count("ShowRewardedAd"), 0);
  EXPECT_FALSE(ads.delegateOnReward);
  sdk->Raise(AdFormat::Rewarded, &AdCallbacks::hidden, kRewarded);
  EXPECT_EQ(calls, 0);
}

// ---- banner and rectangle ----

TEST_F(AdManagerTest, BannerAndRectangleAreNeverBothVisible) {
  AdManager& ads = SetUpManager();
  // These two handlers are added once and stay through all the steps, unlike the one-shot reward
  // and interstitial handlers.
  int shown = 0, hidden = 0;
  ads.delegateOnShowBanner += [&] { ++shown; };
  ads.delegateOnHideBanner += [&] { ++hidden; };
  struct Step {
    void (AdManager::*op)();
    bool banner, rectangle;
  };
  // The rectangle wins while it is up: ShowBanner at steps 1 and 3 changes nothing. HideRectangle
  // brings the banner back even if it was hidden earlier, as at step 8, where step 5 had hidden
  // it.
  const Step steps[] = {
      {&AdManager::ShowRectangle, false, true}, {&AdManager::ShowBanner, false, true},
      {&AdManager::HideBanner, false, true},    {&AdManager::ShowBanner, false, true},
      {&AdManager::HideRectangle, true, false}, {&AdManager::HideBanner, false, false},
      {&AdManager::ShowRectangle, false, true}, {&AdManager::ShowRectangle, false, true},
      {&AdManager::HideRectangle, true, false}, {&AdManager::ShowBanner, true, false},
  };
  int i = 0;
  for (const Step& step : steps) {
    (ads.*step.op)();
    EXPECT_EQ(sdk->bannerVisible, step.banner) << "step " << i;
    EXPECT_EQ(sdk->rectangleVisible, step.rectangle) << "step " << i;
    ++i;
  }
  // Steps 4, 8 and 9 are the ones that end with the banner up. The ShowBanner calls made under the
  // rectangle must not notify anyone.
  EXPECT_EQ(shown, 3);  // each time the banner really came
  // Only a lower bound, so the test does not settle whether hiding an already hidden banner
  // notifies again.
  EXPECT_GE(hidden, 3);
}

TEST_F(AdManagerTest, HideRectangleWithoutARectangleLeavesTheBannerAlone) {
  Ids ids;
  ids.rectangle = "";
  AdManager& ads = SetUpManager(ids);
  ads.HideBanner();
  // Clears the entry left by HideBanner, so that what follows is judged alone. Hiding a rectangle
  // normally shows the banner, which here would undo the caller's HideBanner although no rectangle
  // ever covered it.
  sdk->calls.clear();
  ads.HideRectangle();
  ads.ShowRectangle();
  EXPECT_TRUE(sdk->calls.empty());
  EXPECT_FALSE(sdk->bannerVisible);
}

// ---- development builds ----

// Development builds show no banner, rectangle or interstitial and grant
// rewarded ads at once, with ad unit ids or without.
void ExpectDevelopmentRules(AdManagerTest& t, test::RecordingAdMediation& sdk, const Ids& ids) {
  AdManager& ads = t.Make(ids, /*development=*/true);
  ads.Setup();
  // Both full-screen ads are reported as ready, so the refusals below come from the development
  // rule and not from a missing ad.
  sdk.interstitialReady = sdk.rewardedReady = true;
  ads.ShowBanner();
  ads.ShowRectangle();
  EXPECT_FALSE(sdk.bannerVisible);
  EXPECT_FALSE(sdk.rectangleVisible);
  EXPECT_EQ(sdk.Count("ShowBanner"), 0);
  EXPECT_EQ(sdk.Count("ShowMRec"), 0);

  std::vector<bool> closes;
  ads.delegateDidCloseInterstitial += [&](bool isError) { closes.push_back(isError); };
  ads.ShowInterstitial();
  EXPECT_EQ(closes, std::vector<bool>{true});
  EXPECT_EQ(sdk.Count("ShowInterstitial"), 0);

  // This holds even with an empty rewarded id, because ShowRewarded grants the reward without the
  // SDK. The handler hears true inside the call and is then removed.
  EXPECT_TRUE(ads.CanShowRewarded());
  std::vector<bool> rewards;
  ads.delegateOnReward += [&](bool earned) { rewards.push_back(earned); };
  ads.ShowRewarded();
  EXPECT_EQ(rewards, std::vector<bool>{true});
  EXPECT_FALSE(ads.delegateOnReward);
  EXPECT_EQ(sdk.Count("ShowRewardedAd"), 0);

  // Pacing is the same as in a release build.
  ads.FirstStartInterstitialStageNo(2);
  ads.FirstIntervalInterstitialCount(2);
  ads.SecondStartInterstitialStageNo(999);
  ads.SecondIntervalInterstitialCount(2);
  EXPECT_TRUE(ads.NeedShowInterstitial(4));
}

TEST_F(AdManagerTest, DevelopmentBuildRulesWithAdUnits) { ExpectDevelopmentRules(*this, *sdk, Ids{}); }

// In a release build empty ids make CanShowRewarded false, so this run checks that the development
// rule is applied ahead of the id check.
TEST_F(AdManagerTest, DevelopmentBuildRulesWithoutAdUnits) {
  ExpectDevelopmentRules(*this, *sdk, Ids{"", "", "", ""});
}

// ---- the development log ----

TEST_F(AdManagerTest, EveryCallbackWritesItsLine) {
  // The capture starts before set-up, yet the expected list holds callback lines only, so set-up
  // must write nothing at Info level.
  test::LogCapture log(true);
  SetUpManager();
  sdk->Raise(AdFormat::Banner, &AdCallbacks::loaded, kBanner);
  // The error code given here ends the log line. The load failures raised without a code are
  // logged as NoFill.
  sdk->RaiseLoadFailed(AdFormat::Banner, kBanner, services::AdErrorCode::NetworkTimeout);
  sdk->Raise(AdFormat::MRec, &AdCallbacks::expanded, kRectangle);
  sdk->Raise(AdFormat::Interstitial, &AdCallbacks::loaded, kInterstitial);
  sdk->RaiseLoadFailed(AdFormat::Interstitial, kInterstitial);
  sdk->RaiseDisplayFailed(AdFormat::Interstitial, kInterstitial);
  sdk->RaiseLoadFailed(AdFormat::Rewarded, kRewarded);
  sdk->Raise(AdFormat::Rewarded, &AdCallbacks::rewardReceived, kRewarded);
  // The lines are compared to the letter, including the space that ends the
  // InterstitialAdReadyEvent line.
  const std::vector<std::string> expected = {
      "MaxSdkCallbacks ==== BannerAdLoadedEvent",
      "MaxSdkCallbacks ==== BannerAdLoadFailedEvent NetworkTimeout",
      "MaxSdkCallbacks ==== RectangleAdScreenPresentedEvent",
      "MaxSdkCallbacks ==== InterstitialAdReadyEvent ",
      "MaxSdkCallbacks ==== InterstitialAdLoadFailedEvent NoFill",
      "MaxSdkCallbacks ==== InterstitialAdShowFailedEvent AdDisplayFailed",
      "MaxSdkCallbacks ==== RewardedVideoAdLoadFailedEvent NoFill",
      "MaxSdkCallbacks ==== RewardedAdRewardedEvent"};
  EXPECT_EQ(log.Messages(LogLevel::Info), expected);
}

}  // namespace
