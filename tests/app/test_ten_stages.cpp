// Ten stages in a row, the way a player plays them through the whole game:
// the launcher, boot and the title, then stage 1 to stage 10, each cleared by
// the solver's line for it (tests/data/ten_stages/stageN.json, made by
// `tools/solve N --out stageN.json`, touches at 540x960), the clear screen
// pressed through after each, the interstitials the default pacing brings
// and the cover between stages. A second launch goes on at stage 11.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "game/data/DateTimeExtensions.h"
#include "game/data/PlayerPrefKeys.h"
#include "support/AppRun.h"

namespace ziprail::test {
namespace {

namespace fs = std::filesystem;

fs::path Fixtures() { return (fs::path(__FILE__).parent_path() / "../data/ten_stages").lexically_normal(); }

constexpr const char* kNext = "ClearScreen/Safe/Content/Stack/Next";
constexpr const char* kStop = "ClearScreen/Safe/Content/Stack/Roulette/Stop";
constexpr const char* kRewardedClose = "AdOverlay/Rewarded/Close";
constexpr const char* kInterstitialClose = "AdOverlay/Interstitial/Close";

// What the player does on the clear screen of each stage, and whether the
// default pacing (after stage 2, then every second stage) brings an
// interstitial before the next one. Stopping the needle and watching the ad
// at stage 4 takes away the interstitial that stage would have had.
struct StagePlay {
  int stage;
  bool stopRoulette;
  bool interstitialAfter;
};
const std::vector<StagePlay> kSession = {
    {1, false, false}, {2, false, true},  {3, false, false}, {4, true, false},  {5, false, false},
    {6, false, true},  {7, false, false}, {8, false, true},  {9, false, false}, {10, false, true},
};

// Times within a stage, in game seconds from the moment it is ready for the
// first touch. The slowest ride here clears 5.3 s in and its clear screen is
// up 2 s after that; the coins fly for 1.6 s and the cover closes in 0.5 s; the
// ads run with a 1 s countdown and a 1 s reward (set on the command line).
constexpr double kFirstStage = 1.5;  // the title is up 0.9 s after start
constexpr double kPress = 8.5;       // NO, THANKS on the clear screen
constexpr double kStopAt = 8.2;      // STOP!, with the needle near the middle of the bar
constexpr double kRewardedCloseAt = 10.3;
constexpr double kInterstitialCloseAt = 12.0;
constexpr double kSlot = 13.5;
constexpr double kRouletteSlot = 15.0;

// The script of the whole session, and the time it ends with stage 11 ready.
std::string SessionScript(double& end) {
  nlohmann::json script = nlohmann::json::array();
  double at = kFirstStage;
  for (const StagePlay& s : kSession) {
    const fs::path file = Fixtures() / ("stage" + std::to_string(s.stage) + ".json");
    std::ifstream in(file);
    nlohmann::json line = nlohmann::json::parse(in, nullptr, false);
    EXPECT_TRUE(line.is_array() && !line.empty()) << file;
    if (!line.is_array() || line.empty()) continue;
    nlohmann::json drag = line[0];
    drag["t"] = at + drag.value("t", 0.0);
    script.push_back(drag);
    if (s.stopRoulette) {
      script.push_back({{"t", at + kStopAt}, {"press", kStop}});
      script.push_back({{"t", at + kRewardedCloseAt}, {"press", kRewardedClose}});
    } else {
      script.push_back({{"t", at + kPress}, {"press", kNext}});
    }
    if (s.interstitialAfter)
      script.push_back({{"t", at + kInterstitialCloseAt}, {"press", kInterstitialClose}});
    at += s.stopRoulette ? kRouletteSlot : kSlot;
  }
  end = at + 1.0;
  return script.dump();
}

// The player opened the game once the day before: the clear screen with its
// roulette is shown from the day after install.
void InstalledADayAgo(const fs::path& data) {
  zr::PlayerPrefs::UseStoreForTests((data / "prefs.sqlite3").string());
  const std::string stored = zr::PlayerPrefs::GetString(App::Core::Data::PlayerPrefKeys::InstallDate, "");
  const long long ticks = stored.empty() ? 0 : std::stoll(stored);
  zr::PlayerPrefs::SetString(App::Core::Data::PlayerPrefKeys::InstallDate,
                             std::to_string(ticks - MardleLib::DateTime::TicksPerDay));
  zr::PlayerPrefs::Close();
  EXPECT_FALSE(stored.empty()) << "the first launch stored no install date";
}

std::vector<nlohmann::json> Where(const Outcome& r, const std::string& event, const std::string& what) {
  std::vector<nlohmann::json> out;
  for (const auto& e : r.trace)
    if (e.value("event", "") == event && e.value("what", "") == what) out.push_back(e);
  return out;
}

TEST_F(AppRun, TenStagesArePlayedInARowAndTheNextLaunchGoesOnAtTheEleventh) {
  // The first launch on an empty data folder: boot and the title of stage 1.
  Outcome first = Start("--headless --trace --seconds 2");
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_FALSE(Events(first, "title").empty()) << first.out;
  EXPECT_EQ(Events(first, "title")[0]["stage"], 1);
  InstalledADayAgo(dir.path() / "data");

  double end = 0;
  const auto script = Write("ten_stages.json", SessionScript(end));
  Outcome r =
      Start("--headless --trace --set ads_interstitial_countdown=1 --set ads_rewarded_seconds=1 --seconds " +
            std::to_string(end) + " --script '" + script.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("[warning]"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;

  // Ten clears in order, each at the first try, and stage 11 ready after them.
  std::vector<int> cleared, played, titles;
  for (const auto& e : Where(r, "stage", "clear")) cleared.push_back(e["stage"]);
  for (const auto& e : Where(r, "stage", "play")) {
    played.push_back(e["stage"]);
    EXPECT_EQ(e["retry"], false) << e;
  }
  for (const auto& e : Events(r, "title")) titles.push_back(e["stage"]);
  const std::vector<int> one_to_ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::vector<int> one_to_eleven = one_to_ten;
  one_to_eleven.push_back(11);
  EXPECT_EQ(cleared, one_to_ten) << r.out;
  EXPECT_EQ(played, one_to_eleven);
  EXPECT_EQ(titles, one_to_eleven);
  for (const auto& s : Events(r, "ingame_status")) EXPECT_NE(s["status"], "Rewind") << s;
  int stageScenes = 0;
  for (const auto& s : Events(r, "scene_loaded")) stageScenes += s["scene"] == "InGame";
  EXPECT_EQ(stageScenes, 11) << "each stage is a scene of its own, loaded behind the cover";

  // Each clear got the clear screen; NO, THANKS everywhere but stage 4, where
  // the needle was stopped and the watched ad paid the multiplier's extra.
  const auto shown = Where(r, "clear_screen", "show");
  ASSERT_EQ(shown.size(), kSession.size()) << r.out;
  for (const auto& s : shown) {
    EXPECT_EQ(s["roulette"], true);
    EXPECT_EQ(s["claim"], 10);
  }
  EXPECT_EQ(Where(r, "clear_screen", "next").size(), kSession.size() - 1);
  EXPECT_EQ(Where(r, "clear_screen", "done").size(), kSession.size());
  const auto stops = Where(r, "clear_screen", "stop");
  ASSERT_EQ(stops.size(), 1u) << r.out;
  const int rate = stops[0]["rate"];
  EXPECT_GE(rate, 2) << "every stretch of the bar multiplies by 2 or more";
  const auto rewards = Where(r, "clear_screen", "reward");
  ASSERT_EQ(rewards.size(), 1u) << r.out;
  EXPECT_EQ(rewards[0]["earned"], true);

  // The coins add up: 10 a clear, and the roulette's extra at stage 4.
  std::vector<std::string> coins;
  int balance = 0;
  for (const auto& c : Events(r, "coins")) {
    coins.push_back(c["what"].get<std::string>() + " " + std::to_string(c["added"].get<int>()));
    balance += c["added"].get<int>();
    EXPECT_EQ(c["balance"], balance) << c;
  }
  std::vector<std::string> expected;
  for (const StagePlay& s : kSession) {
    expected.push_back("clear 10");
    if (s.stopRoulette) expected.push_back("bonus " + std::to_string(10 * (rate - 1)));
  }
  EXPECT_EQ(coins, expected);
  EXPECT_EQ(balance, 100 + 10 * (rate - 1));
  int paid = 0;
  for (const auto& p : Where(r, "stage", "play")) {
    EXPECT_EQ(p["coins"], paid) << "stage " << p["stage"] << " starts with what the stages before it paid";
    paid += 10;
    if (p["stage"] == 4) paid += 10 * (rate - 1);
  }

  // The interstitials came where the pacing puts them, none after the stage
  // with the watched ad, and each next stage waited for its close.
  std::vector<int> after;
  for (const auto& i : Where(r, "stage", "interstitial")) after.push_back(i["after_stage"]);
  std::vector<int> due;
  for (const StagePlay& s : kSession)
    if (s.interstitialAfter) due.push_back(s.stage);
  EXPECT_EQ(after, due);
  std::vector<double> closed;
  for (const auto& a : Events(r, "ad"))
    if (a["format"] == "interstitial" && a["what"] == "hidden") closed.push_back(a["t"]);
  ASSERT_EQ(closed.size(), due.size()) << r.out;
  const auto plays = Where(r, "stage", "play");
  for (size_t i = 0; i < due.size(); ++i) {
    const auto& next = plays.at(static_cast<size_t>(due[i]));
    EXPECT_GE(next["t"].get<double>(), closed[i]) << "stage " << next["stage"];
  }

  // A second launch goes on at stage 11 with the coins kept.
  Outcome again = Start("--headless --trace --seconds 2");
  ASSERT_EQ(again.status, 0) << again.err;
  const auto resumed = Where(again, "stage", "play");
  ASSERT_FALSE(resumed.empty()) << again.out;
  EXPECT_EQ(resumed[0]["stage"], 11);
  EXPECT_EQ(resumed[0]["coins"], balance);
  ASSERT_FALSE(Events(again, "title").empty());
  EXPECT_EQ(Events(again, "title")[0]["stage"], 11);
}

}  // namespace
}  // namespace ziprail::test
