// The clear screen as shipped (its template, the ad service drawn over the
// game), opened alone by its demo scene and played by scripted presses.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace ziprail::test
