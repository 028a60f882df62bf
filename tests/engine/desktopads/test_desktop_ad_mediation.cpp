/*
 * Drives the desktop ad service through loading, showing, closing and clicking, and checks both
 * its state queries and the order of its callbacks. The callbacks append text lines to one shared
 * list, which the tests clear between steps. Time passes either through engine frames or through
 * direct calls to Advance, and the overlay's buttons are pressed by scene path. A fullscreen ad
 * has to be loaded, given its latency and shown before its close button can be pressed. The last
 * test covers parsing of format lists and needs no fixture.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/desktopads/AdCreatives.h"
#include "engine/desktopads/DesktopAdMediation.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Selectables.h"
#include "support/UiFixture.h"

namespace {

using namespace zr;
using services::AdCallbacks;
using services::AdErrorCode;
using services::AdFormat;
using services::AdInfo;
using services::DesktopAdMediation;

// The service on a 540 x 960 screen, its callbacks as lines.
class DesktopAdsTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Screen::SetNativeSize(540, 960);
  }

  // Replaces the service held by the fixture, so a reference returned by an earlier call dangles
  // afterwards. A latency of exactly 0.5 is turned into 1 second, which the waits of 1.1 seconds
  // count on; other values, such as 0, pass through.
  DesktopAdMediation& Make(DesktopAdMediation::Options options = {}) {
    options.loadLatencySeconds = options.loadLatencySeconds == 0.5f ? 1.f : options.loadLatencySeconds;
    ads = std::make_unique<DesktopAdMediation>(options);
    for (AdFormat format : {AdFormat::Banner, AdFormat::MRec, AdFormat::Interstitial, AdFormat::Rewarded}) {
      AdCallbacks c;
      const std::string name = Enum::Name(format);
      // Builds one callback per event word. The inner lambda copies name because it outlives this
      // loop pass, and what may stay a bare pointer because the arguments are string literals. The
      // " by " part appears only when the ad names a network.
      auto plain = [this, name](const char* what) {
        return [this, name, what](const std::string& id, const AdInfo& info) {
          events.push_back(name + " " + what + " " + id +
                           (info.networkName.empty() ? "" : " by " + info.networkName));
        };
      };
      c.loaded = plain("loaded");
      c.displayed = plain("displayed");
      c.clicked = plain("clicked");
      c.hidden = plain("hidden");
      c.rewardReceived = plain("reward");
      c.loadFailed = [this, name](const std::string& id, const services::AdErrorInfo& e) {
        events.push_back(name + " loadFailed " + id + " " + Enum::Name(e.code));
      };
      c.displayFailed = [this, name](const std::string& id, const services::AdErrorInfo& e, const AdInfo&) {
        events.push_back(name + " displayFailed " + id + " " + Enum::Name(e.code));
      };
      ads->AddCallbacks(format, std::move(c));
    }
    return *ads;
  }

  // Runs frames for `seconds` of game time.
  void Wait(float seconds) { Frames(static_cast<int>(seconds * 60.f + 0.5f)); }

  // The assertions end only this helper and not the calling test, so a test carries on after a
  // failed press.
  void Press(const std::string& path) {
    SceneObject* object = FindSceneObject(path);
    ASSERT_NE(object, nullptr) << path;
    ASSERT_TRUE(object->GetComponent<Button>()->SimulateClick()) << path;
  }

  std::unique_ptr<DesktopAdMediation> ads;
  std::vector<std::string> events;
};

TEST_F(DesktopAdsTest, LoadsTakeTheirLatencyAndNameTheirNetwork) {
  auto& s = Make();
  s.LoadInterstitial("i");
  // 0.9 seconds is 54 frames, short of the 1 second latency. The 12 frames that follow bring the
  // total to 1.1 seconds and past it.
  Wait(0.9f);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(s.IsInterstitialReady("i"));
  Wait(0.2f);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].rfind("Interstitial loaded i by ", 0), 0u) << events[0];
  EXPECT_TRUE(s.IsInterstitialReady("i"));
  EXPECT_FALSE(s.IsInterstitialReady("other"));
}

TEST_F(DesktopAdsTest, FillRateAndFailureSettingsDecideEveryLoad) {
  struct Case {
    const char* name;
    float fillRate;
    std::set<AdFormat> failing;
    std::string expected;
  };
  const Case cases[] = {
      {"no fill", 0.f, {}, "Rewarded loadFailed r NoFill"},
      {"load failed", 1.f, {AdFormat::Rewarded}, "Rewarded loadFailed r AdLoadFailed"},
      {"another format failing", 1.f, {AdFormat::Interstitial}, "Rewarded loaded r by "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    DesktopAdMediation::Options o;
    o.fillRate = c.fillRate;
    o.loadFailed = c.failing;
    auto& s = Make(o);
    s.LoadRewardedAd("r");
    Wait(1.1f);
    ASSERT_EQ(events.size(), 1u);
    // Matches a prefix, because a successful line ends with a network name that the test doesn't
    // fix.
    EXPECT_EQ(events[0].rfind(c.expected, 0), 0u) << events[0];
  }
}

TEST_F(DesktopAdsTest, AFillRateFillsAboutThatShareOfLoads) {
  DesktopAdMediation::Options o;
  o.fillRate = 0.3f;
  o.loadLatencySeconds = 0.f;
  auto& s = Make(o);
  int filled = 0;
  for (int i = 0; i < 400; ++i) {
    events.clear();
    s.LoadInterstitial("i");
    // With zero latency a step of no time is enough to settle the load, so no frames have to run
    // for the 400 rounds.
    s.Advance(0.f);
    if (s.IsInterstitialReady("i")) {
      ++filled;
      s.ShowInterstitial("i");
      // Runs the countdown out so that the close button exists. Each shown ad must be closed here,
      // or it would still be up when the next round tries to show one.
      s.Advance(10.f);
      Press("AdOverlay/Interstitial/Close");
    }
  }
  // A rate of 0.3 over 400 loads gives about 120 fills. The limits leave 40 on either side, over
  // four standard deviations for independent draws, so ordinary chance rarely breaks the test.
  EXPECT_GT(filled, 80);
  EXPECT_LT(filled, 160);
}

TEST_F(DesktopAdsTest, InterstitialShowsItsCloseButtonOnlyAfterTheCountdown) {
  DesktopAdMediation::Options o;
  o.interstitialCountdownSeconds = 3.f;
  auto& s = Make(o);
  s.LoadInterstitial("i");
  Wait(1.1f);
  s.ShowInterstitial("i");
  EXPECT_TRUE(s.IsVisible(AdFormat::Interstitial));
  EXPECT_FALSE(s.IsInterstitialReady("i"));  // a shown ad is used up
  Wait(2.5f);
  EXPECT_EQ(FindSceneObject("AdOverlay/Interstitial/Close"), nullptr);
  // 2.5 of the 3 seconds have passed. The tolerance of 0.05 equals three frames at 60 per second.
  EXPECT_NEAR(s.SecondsLeft(AdFormat::Interstitial), 0.5f, 0.05f);
  Wait(0.6f);
  Press("AdOverlay/Interstitial/Close");
  Frames(1);
  EXPECT_FALSE(s.IsVisible(AdFormat::Interstitial));
  EXPECT_EQ(events.back().rfind("Interstitial hidden i by ", 0), 0u) << events.back();
}

TEST_F(DesktopAdsTest, RewardedGrantsWhenItsTimerEndsAndClosingEarlyGrantsNothing) {
  DesktopAdMediation::Options o;
  o.rewardedSeconds = 5.f;
  auto& s = Make(o);
  auto countRewards = [&] {
    int n = 0;
    // The comparison yields 0 or 1, so the sum counts the lines that start with the reward text.
    for (const auto& e : events) n += e.rfind("Rewarded reward", 0) == 0;
    return n;
  };
  // The two watch times lie half a second on either side of the 5 second timer. Both runs end with
  // a hidden line, but only the 5.5 second run may hold a reward.
  for (float watch : {4.5f, 5.5f}) {
    SCOPED_TRACE(watch);
    events.clear();
    s.LoadRewardedAd("r");
    Wait(1.1f);
    s.ShowRewardedAd("r");
    Wait(watch);
    Press("AdOverlay/Rewarded/Close");  // there from the start
    EXPECT_EQ(countRewards(), watch > 5.f ? 1 : 0);
    EXPECT_EQ(events.back().rfind("Rewarded hidden r", 0), 0u);
  }
}

TEST_F(DesktopAdsTest, DisplayFailuresComeBackOnTheNextFrame) {
  struct Case {
    const char* name;
    std::set<AdFormat> failing;
    bool load;
    std::string expected;
  };
  const Case cases[] = {
      {"not loaded", {}, false, "Interstitial displayFailed i FullscreenAdNotReady"},
      {"display failed", {AdFormat::Interstitial}, true, "Interstitial displayFailed i AdDisplayFailed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    DesktopAdMediation::Options o;
    o.displayFailed = c.failing;
    auto& s = Make(o);
    if (c.load) {
      s.LoadInterstitial("i");
      Wait(1.1f);
      // Drops the loaded line, so the comparison below can demand that the failure is the only
      // event.
      events.clear();
    }
    s.ShowInterstitial("i");
    // The failure must not be reported from inside the Show call, so the list stays empty until a
    // frame has run.
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{c.expected});
    EXPECT_FALSE(s.IsVisible(AdFormat::Interstitial));
  }
}

TEST_F(DesktopAdsTest, BannerSitsBottomCentreRetriesByItselfAndReportsClicks) {
  DesktopAdMediation::Options o;
  o.fillRate = 0.f;
  auto& s = Make(o);
  s.CreateBanner("b");
  s.ShowBanner("b");
  Wait(1.1f);
  EXPECT_EQ(events, std::vector<std::string>{"Banner loadFailed b NoFill"});
  EXPECT_FALSE(s.IsVisible(AdFormat::Banner));
  // A second failure needs the retry delay and then another full load latency. The extra 0.1
  // seconds covers frame rounding.
  Wait(DesktopAdMediation::kBannerRetrySeconds + 1.1f);
  EXPECT_EQ(events.size(), 2u);

  // This destroys the first service, so s must not be used from here on.
  auto& filled = Make();
  events.clear();
  filled.CreateBanner("b");
  // Show is called while the load is still pending; the banner has to appear by itself once the
  // load succeeds.
  filled.ShowBanner("b");
  Wait(1.1f);
  EXPECT_TRUE(filled.IsVisible(AdFormat::Banner));
  // 540 px wide is 1.5 pixels per unit: a 320 x 50 strip centred on the bottom edge.
  EXPECT_FLOAT_EQ(filled.ScreenDensity(), 1.5f);
  const auto layout = filled.GetBannerLayout("b");
  // The screen is 540 / 1.5 = 360 units wide, so the margin is (360 - 320) / 2 = 20. Its height is
  // 640 units, which puts the top of the strip at 590.
  EXPECT_FLOAT_EQ(layout.x, 20.f);
  EXPECT_FLOAT_EQ(layout.y, 960.f / 1.5f - 50.f);
  EXPECT_FLOAT_EQ(layout.width, 320.f);
  EXPECT_FLOAT_EQ(layout.height, 50.f);
  Press("AdOverlay/Banner/Install");
  EXPECT_EQ(events.back().rfind("Banner clicked b by ", 0), 0u);
  filled.HideBanner("b");
  EXPECT_FALSE(filled.IsVisible(AdFormat::Banner));
}

TEST(DesktopAdSettings, FormatListsReadNamesInAnyCaseAndReportUnknownOnes) {
  // Spaces around names are dropped, and "rectangle" is a second name for MRec, so naming both
  // gives a single entry.
  const std::pair<const char*, std::set<AdFormat>> cases[] = {
      {"", {}},
      {"interstitial", {AdFormat::Interstitial}},
      {" Banner , REWARDED ", {AdFormat::Banner, AdFormat::Rewarded}},
      {"rectangle,mrec", {AdFormat::MRec}},
      {"all", {AdFormat::Banner, AdFormat::MRec, AdFormat::Interstitial, AdFormat::Rewarded}},
  };
  for (const auto& [text, formats] : cases)
    EXPECT_EQ(DesktopAdMediation::ParseFormats(text), formats) << text;
  std::string unknown;
  // An unknown name doesn't spoil the list: banner is still returned, and the other names are
  // gathered in their order, joined by a comma and a space.
  EXPECT_EQ(DesktopAdMediation::ParseFormats("video, banner, popup", &unknown),
            std::set<AdFormat>{AdFormat::Banner});
  EXPECT_EQ(unknown, "video, popup");
}

}  // namespace
