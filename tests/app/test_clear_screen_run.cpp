// The clear screen as shipped (its template, the ad service drawn over the
// game), opened alone by its demo scene and played by scripted presses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "game/data/DateTimeExtensions.h"
#include "game/data/UserDataHelper.h"
#include "support/AppRun.h"

namespace ziprail::test {
namespace {

// The needle starts its sweep at the right end when the screen has appeared
// (about 1.08 s into the demo) and crosses the bar in 0.6 s: at 1.4 s it is
// over the 5x stretch in the middle.
constexpr const char* kStopOnFive = R"({"t": 1.4, "press": "ClearScreen/Safe/Content/Stack/Roulette/Stop"})";

class ClearScreenRun : public AppRun {
 protected:
  // The coins the demo added, in order: the clear before each opening, the
  // roulette's extra when it was won.
  static std::string CoinsAdded(const Outcome& r) {
    std::string out;
    for (auto& e : Events(r, "coins"))
      out += (out.empty() ? "" : " ") + std::to_string(e["added"].get<int>());
    return out;
  }
  // The screen's story: what it did, in order, without the single coins.
  static std::string What(const Outcome& r) {
    std::string out;
    for (auto& e : Events(r, "clear_screen")) {
      const std::string what = e["what"];
      if (what == "coin") continue;
      out += (out.empty() ? "" : " ") + what;
      if (what == "stop") out += "x" + std::to_string(e["rate"].get<int>());
      if (what == "reward") out += e["earned"].get<bool>() ? "+" : "-";
    }
    return out;
  }
};

TEST_F(ClearScreenRun, AWatchedAdMultipliesTheClearAndAClosedOneDoesNot) {
  struct Case {
    const char* name;
    const char* laterPresses;
    const char* story;
    const char* coins;
  };
  const Case cases[] = {
      {"watched", R"({"t": 3.0, "press": "AdOverlay/Rewarded/Close"})",
       "show shown stopx5 reward+ fly done show shown", "10 40 10"},
      {"closed early",
       R"({"t": 2.2, "press": "AdOverlay/Rewarded/Close"}, {"t": 2.6, "press": "ClearScreen/Safe/Content/Stack/Next"})",
       "show shown stopx5 reward- next fly done show shown", "10 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto script = Write("s.json", std::string("[") + kStopOnFive + ", " + c.laterPresses + "]");
    Outcome r = Start(
        "--headless --trace --scene ClearScreenDemo --set ads_rewarded_seconds=1 --seconds 6.5 --script '" +
        script.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(What(r), c.story) << r.out;
    EXPECT_EQ(CoinsAdded(r), c.coins);
  }
}

TEST_F(ClearScreenRun, StopWithoutARewardedAdLeavesTheNeedleSweeping) {
  auto script = Write("s.json", std::string("[") + kStopOnFive + "]");
  Outcome r = Start(
      "--headless --trace --scene ClearScreenDemo --set ads_load_failed=rewarded --seconds 2 --script '" +
      script.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(What(r), "show shown stop_refused") << r.out;
}

// The whole game on a data folder installed two days ago: the first clear
// gets the roulette, the needle stopped on 5x and the ad watched add 40 coins
// to the clear's 10, and the next stage starts with all 50.
TEST_F(ClearScreenRun, ADayAfterInstallAClearGetsTheRouletteAndAWatchedAdMultipliesIt) {
  const std::filesystem::path data = dir.path() / "data";
  std::filesystem::create_directories(data);
  zr::PlayerPrefs::UseStoreForTests((data / "prefs.sqlite3").string());
  App::Core::Data::UserDataHelper::SetInstallDate(
      MardleLib::DateTime(MardleLib::DateTime::Now().ticks() - 2 * MardleLib::DateTime::TicksPerDay));
  zr::PlayerPrefs::Close();

  // The ride of the first stage's line; the clear screen has appeared by
  // 6.25 s, when the needle sets off from the right end: at 6.55 s it is over
  // the middle of the bar.
  auto script = Write("s.json", R"([
    {"t": 1.5, "drag": [[140, 330], [220, 400], [300, 440], [380, 560], [392, 600]], "duration": 1.2},
    {"t": 6.55, "press": "ClearScreen/Safe/Content/Stack/Roulette/Stop"},
    {"t": 8.4, "press": "AdOverlay/Rewarded/Close"}])");
  Outcome r = Start("--headless --trace --seconds 12 --set ads_rewarded_seconds=1 --script '" +
                    script.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(What(r), "show shown stopx5 reward+ fly done") << r.out;
  std::string coins;
  for (auto& e : Events(r, "coins"))
    coins += (coins.empty() ? "" : " ") + e["what"].get<std::string>() + " " +
             std::to_string(e["added"].get<int>());
  EXPECT_EQ(coins, "clear 10 bonus 40");
  bool secondStage = false;
  for (auto& e : Events(r, "stage"))
    if (e["what"] == "play" && e["stage"] == 2) secondStage = e["coins"] == 50;
  EXPECT_TRUE(secondStage) << r.out;
}

}  // namespace
}  // namespace ziprail::test
