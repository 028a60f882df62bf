// Every teaching stage of the built-in list is cleared by a line a person
// could draw: the stand-alone in-game scene plays the stage's scripted drag
// (tests/data/stage_clears/stageN.json, touches at the default 540x960) and
// the trace must reach Clear, with no warning on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/AppRun.h"

namespace {

namespace fs = std::filesystem;
using ziprail::test::AppRun;
using ziprail::test::Outcome;

fs::path Fixtures() { return (fs::path(__FILE__).parent_path() / "../data/stage_clears").lexically_normal(); }

std::vector<std::string> Statuses(const Outcome& r) {
  std::vector<std::string> out;
  for (const auto& j : r.trace)
    if (j.value("event", "") == "ingame_status") out.push_back(j.value("status", ""));
  return out;
}

bool Has(const std::vector<std::string>& v, const std::string& s) {
  for (const auto& x : v)
    if (x == s) return true;
  return false;
}

using StageClears = AppRun;

TEST_F(StageClears, EachTeachingStageIsClearedByItsScriptedLine) {
  struct Case {
    int stage;
    double seconds;  // game time the ride needs, with room to spare
  };
  const std::vector<Case> cases = {
      {4, 5}, {5, 6}, {6, 7}, {7, 6}, {8, 6}, {9, 6}, {10, 7}, {11, 6},
  };
  for (const auto& c : cases) {
    const fs::path script = Fixtures() / ("stage" + std::to_string(c.stage) + ".json");
    SCOPED_TRACE("stage " + std::to_string(c.stage) + ", " + script.string());
    ASSERT_TRUE(fs::exists(script));
    const Outcome r =
        Start("--headless --trace --scene InGame --set standalone_stage_no=" + std::to_string(c.stage) +
              " --script '" + script.string() + "' --seconds " + std::to_string(c.seconds));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("[warning]"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
    const auto statuses = Statuses(r);
    EXPECT_TRUE(Has(statuses, "Clear")) << "stage " << c.stage << " was not cleared by its line";
    // A clear that came through a fall and a rewind would not prove the line.
    EXPECT_FALSE(Has(statuses, "Rewind")) << "stage " << c.stage << " rewound before its clear";
  }
}

}  // namespace
