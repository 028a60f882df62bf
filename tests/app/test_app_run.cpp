// Runs the built ziprail executable the way scenario tests do and reads its trace.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/platform/PlayerPrefs.h"
#include "support/AppRun.h"

namespace ziprail {
namespace {

namespace fs = std::filesystem;
using test::AppRun;
using test::Outcome;
using ::testing::HasSubstr;

TEST_F(AppRun, HeadlessScriptTracesItsTouchesAndEndsAfterTheLastOne) {
  auto script = Write("s.json", R"([
      {"t": 0.25, "touch": "down", "x": 100, "y": 100},
      {"t": 0.5, "drag": [[100, 100], [200, 300]], "duration": 0.1, "finger": 1},
      {"t": 1.0, "touch": "up", "x": 100, "y": 100}])");
  Outcome r = Start("--headless --trace --scene Demo --size 400x800 --script '" + script.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(Events(r, "scene_loaded").empty()) << r.out;
  EXPECT_EQ(Events(r, "scene_loaded")[0]["scene"], "Demo");

  auto touches = Events(r, "touch");
  // One down, the drag's own down, moves and up, then the last up: 10 in all. The moves come one
  // per 1/60 s frame, so 0.1 s gives 0.1 * 60 = 6.
  ASSERT_EQ(touches.size(), 1u + (1 + 6 + 1) + 1u) << r.out;  // a drag of 0.1 s has 6 moves
  // Each touch comes in the first frame at or after its time, in y-up pixels.
  EXPECT_GE(touches[0]["t"].get<double>(), 0.25);
  // At most one frame late; the extra 1e-6 absorbs rounding in the summed frame times.
  EXPECT_LT(touches[0]["t"].get<double>(), 0.25 + 1.0 / 60 + 1e-6);
  EXPECT_EQ(touches[0]["phase"], "down");
  EXPECT_EQ(touches[0]["x"], 100.0);
  // Scripts count y down from the top, the trace counts it up from the bottom: 800 - 100 = 700.
  EXPECT_EQ(touches[0]["y"], 700.0);
  // Index 1 is the drag's down and index 8 its up, after the six moves at 2 to 7. The drag ends at
  // script y 300, which is traced as 800 - 300 = 500.
  EXPECT_EQ(touches[1]["finger"], 1);
  EXPECT_EQ(touches[8]["phase"], "up");
  EXPECT_EQ(touches[8]["y"], 500.0);
  // The drag is expanded into events of its own, so this checks that they are still played in time
  // order with the single touches.
  double last = 0;
  for (auto& t : touches) {
    EXPECT_GE(t["t"].get<double>(), last);
    last = t["t"].get<double>();
  }

  auto exits = Events(r, "exit");
  ASSERT_EQ(exits.size(), 1u);
  // The last event is at 1.0 s and the run goes on for half a second more, so it ends at 1.5 s,
  // give or take a frame.
  EXPECT_NEAR(exits[0]["t"].get<double>(), 1.5, 1.0 / 60 + 1e-6);
  EXPECT_EQ(exits[0]["status"], 0);
}

TEST_F(AppRun, ScriptedPressClicksTheDemoButton) {
  auto script = Write("press.json", R"([{"t": 0.2, "press": "UiDemo/Button"}])");
  Outcome r = Start("--headless --trace --scene Demo --script '" + script.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  auto presses = Events(r, "press");
  ASSERT_EQ(presses.size(), 1u) << r.out;
  EXPECT_EQ(presses[0]["path"], "UiDemo/Button");
  EXPECT_EQ(presses[0]["ok"], true);
}

TEST_F(AppRun, BadInputEndsWithAMessageAndANonZeroStatus) {
  // Entry 0 is well formed on purpose: the message must point at entry 1, counted from 0. The
  // whole script is refused before the run, so "Root" is not pressed and the status is 2.
  auto bad = Write("bad.json", R"([{"t": 0.1, "press": "Root"}, {"t": 0.2, "touch": "down", "x": 1}])");
  // This script parses, and its path can only be found wanting when the press comes due, so the
  // run has started and ends with status 1 instead of 2.
  auto missing = Write("missing.json", R"([{"t": 0.1, "press": "Root/NoSuchButton"}])");
  struct Case {
    std::string args;
    int status;
    std::string message;
  } cases[] = {
      {"--headless --script '" + bad.string() + "'", 2, "bad.json': entry 1 needs numbers \"x\" and \"y\""},
      {"--headless --script '" + (dir.path() / "none.json").string() + "'", 2, "can't read the script"},
      {"--headless --screenshot 1:a.png", 2, "--screenshot needs --offscreen"},
      {"--headless --scene NoSuchScene --frames 3", 2, "no scene named 'NoSuchScene'"},
      {"--offscreen --frames 2 --screenshot 1:late.png", 1, "before its screenshot at 1 s"},
      {"--headless --trace --script '" + missing.string() + "'", 1,
       "entry 0 at t=0.1: can't press 'Root/NoSuchButton': no active object"},
  };
  // Status 2 stands for input refused up front, status 1 for a run that started and could not do
  // what was asked. The late screenshot is of the second kind: two frames last about 0.03 s, far
  // short of its 1 s.
  for (auto& c : cases) {
    Outcome r = Start(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    EXPECT_THAT(r.err, HasSubstr(c.message)) << c.args;
  }
}

TEST_F(AppRun, TheInGameSceneStartsItsMusicUnlessSoundIsSwitchedOff) {
  Outcome on = Start("--headless --trace --scene InGame --frames 10");
  ASSERT_EQ(on.status, 0) << on.err;
  auto sounds = Events(on, "sound");
  // Exactly one sound in ten frames: the music is started once, not again on each frame.
  ASSERT_EQ(sounds.size(), 1u) << on.out;
  EXPECT_EQ(sounds[0]["clip"], "Bgm");
  EXPECT_EQ(sounds[0]["source"], "SoundManager/BGM");
  ASSERT_EQ(Events(on, "bgm").size(), 1u);
  EXPECT_EQ(Events(on, "bgm")[0]["action"], "play");

  {
    // Writes the switch into the preferences file that the next run reads from the same folder.
    // The inner scope ends the store's life before that process starts.
    zr::PrefsStore store;
    store.Open((dir.path() / "data" / "prefs.sqlite3").string());
    store.SetInt("is_sound", 0);
    store.Save();
  }
  Outcome off = Start("--headless --trace --scene InGame --frames 10");
  ASSERT_EQ(off.status, 0) << off.err;
  EXPECT_TRUE(Events(off, "sound").empty()) << off.out;
  EXPECT_TRUE(Events(off, "bgm").empty()) << off.out;
}

TEST_F(AppRun, AWindowWithoutASoundCardPlaysOnWithOneWarning) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  if (fs::exists("/dev/snd")) GTEST_SKIP() << "this machine has a sound card";
  // Under the sanitizers: the display and GL libraries SDL loads (and unloads) for a window
  // leave allocations LeakSanitizer cannot even name; they are not the game's.
  // A small window: where GL is drawn in software (under an emulator, seconds for a
  // full-size frame), the frames would take most of the run and tell nothing more.
  Outcome r = Start("--scene InGame --frames 30 --size 180x320", "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a ");
  // Parallel xvfb-run calls can race for a display number; that says nothing about the game.
  if (r.err.find("xvfb-run: error") != std::string::npos) GTEST_SKIP() << r.err;
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("[warning] no sound:"));
  // Each message ends in a newline, so one newline means the warning is all that was printed. It
  // also shows that the warning isn't repeated over the 30 frames.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
}  // namespace ziprail

namespace ziprail {
namespace {

// The desktop ad service's buttons, pressed by a script over a stand-alone stage.
class AdRun : public AppRun {
 protected:
  // Runs the InGame scene with one ad format forced and the ad times shortened: 0.1 s to load, 1 s
  // of interstitial countdown, 2 s of rewarded ad. The press times in the tests below depend on
  // these numbers. Further flags go in `more`.
  Outcome Run(const std::string& format, const std::string& script, const std::string& more = "") {
    const fs::path file = Write("ads.json", script);
    return Start(
        "--headless --scene InGame --trace --set debug_show_ad=" + format +
        " --set ads_load_latency=0.1 --set ads_interstitial_countdown=1 --set ads_rewarded_seconds=2 " +
        more + " --script '" + file.string() + "'");
  }
  // "what" of every traced ad event of `format`.
  static std::vector<std::string> AdSteps(const Outcome& r, const std::string& format) {
    // The steps keep the order of the trace, so tests can compare them as a sequence. Missing keys
    // read as "" and don't throw.
    std::vector<std::string> steps;
    for (const auto& e : Events(r, "ad"))
      if (e.value("format", "") == format) steps.push_back(e.value("what", ""));
    return steps;
  }
  static std::vector<std::string> AnalyticsIds(const Outcome& r) {
    std::vector<std::string> ids;
    for (const auto& e : Events(r, "analytics")) ids.push_back(e.value("event_id", ""));
    return ids;
  }
};

TEST_F(AdRun, InterstitialClosesWithItsButtonOnceTheCountdownIsOver) {
  // The ad is up at 0.6 s but its 1 s countdown is still running, so the press finds no active
  // close button and fails the run.
  const Outcome early = Run("interstitial", R"([{"t": 0.6, "press": "AdOverlay/Interstitial/Close"}])");
  EXPECT_NE(early.status, 0) << "the close button must not be there during the countdown";
  EXPECT_THAT(early.err, HasSubstr("no active object"));

  // Install is pressed first and must not close the ad; by 1.6 s the countdown is over and Close
  // works. The second "load", "loaded" pair is the next ad being fetched after this one is hidden.
  // With a latency of 0.1 s it arrives before the run ends, half a second after the last press.
  const Outcome r = Run("interstitial", R"([{"t": 1.0, "press": "AdOverlay/Interstitial/Install"},
                                            {"t": 1.6, "press": "AdOverlay/Interstitial/Close"}])");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(AdSteps(r, "interstitial"), (std::vector<std::string>{"load", "loaded", "show", "displayed",
                                                                  "clicked", "hidden", "load", "loaded"}));
  for (const auto& e : Events(r, "ad")) {
    if (e["what"] == "displayed") {
      EXPECT_FALSE(e.value("network", "").empty());
    }
  }
  EXPECT_THAT(AnalyticsIds(r), ::testing::ElementsAre("Show:Interstitial", "Clicked:Interstitial"));
}

TEST_F(AdRun, RewardedGrantsOnlyWhenWatchedToTheEnd) {
  // Closing at 1.0 s, halfway through the 2 s ad, is allowed and the run succeeds, but no reward
  // may be given. The show is still reported.
  const Outcome early = Run("rewarded", R"([{"t": 1.0, "press": "AdOverlay/Rewarded/Close"}])");
  ASSERT_EQ(early.status, 0) << early.err;
  const auto earlySteps = AdSteps(early, "rewarded");
  EXPECT_EQ(std::count(earlySteps.begin(), earlySteps.end(), "reward"), 0);
  EXPECT_THAT(AnalyticsIds(early), ::testing::ElementsAre("Show:RewardedVideo"));

  // At 2.6 s the 2 s ad has played out, so closing it brings exactly one reward. ElementsAre
  // checks the order too: the reward is reported before the show.
  const Outcome watched = Run("rewarded", R"([{"t": 2.6, "press": "AdOverlay/Rewarded/Close"}])");
  ASSERT_EQ(watched.status, 0) << watched.err;
  const auto steps = AdSteps(watched, "rewarded");
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "reward"), 1);
  EXPECT_THAT(AnalyticsIds(watched),
              ::testing::ElementsAre("RewardReceived:RewardedVideo", "Show:RewardedVideo"));
}

TEST_F(AdRun, BannerClickAndAFailingInterstitialReachTheTrace) {
  // The interstitial is made to fail, so nothing covers the banner when it is pressed at 0.5 s.
  const Outcome r = Run("interstitial", R"([{"t": 0.5, "press": "AdOverlay/Banner/Install"}])",
                        "--set ads_display_failed=interstitial");
  ASSERT_EQ(r.status, 0) << r.err;
  // The banner's click is the only analytics event: an interstitial that failed to display must
  // not be reported as shown.
  EXPECT_THAT(AnalyticsIds(r), ::testing::ElementsAre("Clicked:Banner"));
  const auto steps = AdSteps(r, "interstitial");
  EXPECT_NE(std::find(steps.begin(), steps.end(), "display_failed"), steps.end());
  EXPECT_EQ(std::find(steps.begin(), steps.end(), "displayed"), steps.end());
}

}  // namespace
}  // namespace ziprail
