// Every time a run is told about is bounded, so a headless run always ends:
// --seconds, --frames, a script event's "t" and a screenshot's time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/InputScript.h"
#include "app/ScreenshotSchedule.h"
#include "support/AppRun.h"

namespace ziprail {
namespace {

using test::AppRun;
using test::Outcome;
using ::testing::HasSubstr;

TEST(GameTimeBounds, TimesBeyondADayAreRefusedWhereverTheyAreGiven) {
  const std::string day = "86400", pastDay = "86400.5";
  struct Case {
    std::vector<std::string> args;
    const char* message;  // "" when accepted
  } flags[] = {
      {{"--seconds", day}, ""},
      {{"--seconds", pastDay}, "--seconds needs a number of seconds from 0 to 86400"},
      {{"--seconds", "1e300"}, "--seconds needs"},
      {{"--frames", "5184000"}, ""},
      {{"--frames", "5184001"}, "--frames needs a whole number of frames, at most 5184000"},
      {{"--offscreen", "--screenshot", day + ":a.png"}, ""},
      {{"--offscreen", "--screenshot", "1e300:a.png"}, "needs a time from 0 to 86400 seconds"},
  };
  for (const auto& c : flags) {
    const std::string error = ParseCommandLine(c.args).error;
    if (*c.message)
      EXPECT_THAT(error, HasSubstr(c.message)) << c.args[1];
    else
      EXPECT_EQ(error, "") << c.args[1];
  }

  struct ScriptCase {
    std::string json;
    bool ok;
  } scripts[] = {
      {R"([{"t": 86400, "press": "A"}])", true},
      {R"([{"t": 1e300, "press": "A"}])", false},
      {R"([{"t": 86401, "touch": "down", "x": 1, "y": 2}])", false},
      {R"([{"t": 1e300, "drag": [[0, 0], [1, 1]]}])", false},
  };
  for (const auto& c : scripts) {
    std::string error;
    EXPECT_EQ(ParseInputScript(c.json, "s.json", &error).has_value(), c.ok) << c.json;
    if (!c.ok) {
      EXPECT_THAT(error, HasSubstr("entry 0 needs \"t\": a time from 0 to 86400 seconds"));
    }
  }
}

TEST_F(AppRun, AScriptEventFarInTheFutureEndsTheRunAtOnceWithAMessage) {
  auto script = Write("far.json", R"([{"t": 1e300, "press": "UiDemo/Button"}])");
  // A run that accepted the time would never end; `timeout` stops it (status 124).
  Outcome r = Start("--headless --script '" + script.string() + "'", "timeout 60");
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_THAT(r.err, HasSubstr("far.json': entry 0 needs \"t\""));
}

}  // namespace
}  // namespace ziprail
