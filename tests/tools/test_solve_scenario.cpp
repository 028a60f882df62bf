// The whole game on the solver's line for the first stage: the stand-alone
// in-game scene in the game binary goes Playing -> CantTouchPlaying ->
// WillClear -> Clear. With the landing countdown on, the clear comes 2 s
// after the rider comes to rest; a touch during the countdown rewinds the
// attempt and ends the count, and when the rider is nudged the count starts
// again from zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/ingame/view/HumanBodyViews.h"
#include "support/AppRun.h"
#include "support/RepoResources.h"
#include "tools/solver/Solver.h"

namespace {

using nlohmann::json;

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kCountdownOn = R"(--set 'standalone_config={"immediate_clear": 0}')";

struct Happening {
  double t;
  std::string what;  // a status, or a clear_count step
};

// The statuses and countdown steps of a trace, in order.
std::vector<Happening> Happenings(const std::vector<json>& trace) {
  std::vector<Happening> out;
  for (const auto& j : trace) {
    const std::string event = j.value("event", "");
    if (event == "ingame_status") out.push_back({j.value("t", 0.0), j.value("status", "")});
    if (event == "clear_count") out.push_back({j.value("t", 0.0), "count " + j.value("what", "")});
  }
  return out;
}

std::vector<std::string> StatusesOf(const std::vector<Happening>& list) {
  std::vector<std::string> out;
  for (const auto& h : list)
    if (h.what.rfind("count ", 0) != 0) out.push_back(h.what);
  return out;
}

// Time of the first `what` at or after `from`; -1 when there is none.
double TimeOf(const std::vector<Happening>& list, const std::string& what, double from = 0) {
  for (const auto& h : list)
    if (h.what == what && h.t >= from - 1e-9) return h.t;
  return -1;
}

// When the rider came to rest for the countdown that ended at `full`: the
// last "still" before it.
double RestBefore(const std::vector<Happening>& list, double full) {
  double rest = -1;
  for (const auto& h : list)
    if (h.what == "count still" && h.t <= full) rest = h.t;
  return rest;
}

class StageOneScenarioTest : public ziprail::test::AppRun {
 protected:
  void SetUp() override {
    AppRun::SetUp();
    savedRoot = zr::Resources::Root();
    zr::Resources::SetRoot(zr::test::RepoResources());
    ziprail::solver::SolveOptions options;
    options.setup.stageNo = 1;
    solved = ziprail::solver::Solve(options);
    ASSERT_TRUE(solved.solved) << solved.why;
    line = json::parse(solved.script);
  }
  void TearDown() override { zr::Resources::SetRoot(savedRoot); }

  ziprail::test::Outcome Play(const json& script, double seconds, const std::string& extra = "") {
    const auto file = Write("script.json", script.dump());
    return Start("--headless --trace --scene InGame --set standalone_stage_no=1 --script '" + file.string() +
                 "' --seconds " + std::to_string(seconds) + " " + extra);
  }

  std::string savedRoot;
  ziprail::solver::SolveResult solved;
  json line;
};

TEST_F(StageOneScenarioTest, TheSolvedLineClearsWithAndWithoutTheCountdown) {
  const std::vector<std::string> expected{"Title",     "PlayStart", "Playing", "CantTouchPlaying",
                                          "WillClear", "Clear"};

  // The stand-alone default: the landing clears at once.
  const auto quick = Play(line, solved.outcome.landingTime + 1.0);
  ASSERT_EQ(quick.status, 0) << quick.err;
  const auto plain = Happenings(quick.trace);
  EXPECT_EQ(StatusesOf(plain), expected) << quick.out;
  EXPECT_EQ(TimeOf(plain, "count start"), -1) << "no countdown runs";

  // The countdown on: the ring fills over 2 s of stillness, then the clear.
  const auto counted = Play(line, solved.outcome.clearTime + 0.5, kCountdownOn);
  ASSERT_EQ(counted.status, 0) << counted.err;
  const auto list = Happenings(counted.trace);
  EXPECT_EQ(StatusesOf(list), expected) << counted.out;
  const double start = TimeOf(list, "count start");
  const double full = TimeOf(list, "count full");
  const double willClear = TimeOf(list, "WillClear");
  ASSERT_GT(start, 0) << counted.out;
  ASSERT_GT(full, start);
  const double rest = RestBefore(list, full);
  ASSERT_GE(rest, start);
  EXPECT_NEAR(willClear - rest, 2.0, 1.5 * kFrame) << counted.out;
  EXPECT_NEAR(full, willClear, 1e-6);
  EXPECT_NEAR(TimeOf(list, "Clear") - willClear, 0.5, kFrame + 1e-6);
}

TEST_F(StageOneScenarioTest, ATouchDuringTheCountdownRewindsTheAttemptAndNoClearFollows) {
  // Where the rider comes to rest with the countdown on.
  const auto first = Play(line, solved.outcome.clearTime + 0.5, kCountdownOn);
  ASSERT_EQ(first.status, 0) << first.err;
  const auto once = Happenings(first.trace);
  const double rest = RestBefore(once, TimeOf(once, "count full"));
  ASSERT_GT(rest, 0) << first.out;

  // A touch a second into the count; the run goes on past where the count would have filled.
  const double touch = rest + 1.0;
  json script = line;
  script.push_back({{"t", touch}, {"touch", "down"}, {"x", 270}, {"y", 300}});
  script.push_back({{"t", touch + 0.05}, {"touch", "up"}, {"x", 270}, {"y", 300}});
  const auto run = Play(script, touch + 2.5, kCountdownOn);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto list = Happenings(run.trace);

  const std::vector<std::string> expected{"Title",  "PlayStart", "Playing", "CantTouchPlaying",
                                          "Rewind", "Playing"};
  EXPECT_EQ(StatusesOf(list), expected) << run.out;
  EXPECT_NEAR(TimeOf(list, "Rewind"), touch, kFrame + 1e-6);
  EXPECT_NEAR(TimeOf(list, "count stop"), touch, kFrame + 1e-6) << "the touch ends the count";
  EXPECT_EQ(TimeOf(list, "count full"), -1) << run.out;
  EXPECT_NEAR(TimeOf(list, "Playing", touch), touch + 0.5, kFrame + 1e-6) << "a fresh rider waits";
}

TEST_F(StageOneScenarioTest, AConfigurationThatIsNotAnObjectIsSaidAndTheDefaultsPlay) {
  for (const char* sheet : {"not json", "[1, 2]", "{\"immediate_clear\": "}) {
    SCOPED_TRACE(sheet);
    const auto run =
        Play(line, solved.outcome.landingTime + 1.0, std::string("--set 'standalone_config=") + sheet + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("standalone_config is not a JSON object"), std::string::npos) << run.err;
    const auto list = Happenings(run.trace);
    EXPECT_EQ(TimeOf(list, "count start"), -1) << "the default: no countdown";
    EXPECT_NEAR(TimeOf(list, "Clear"), solved.outcome.landingTime + 0.5, kFrame + 1e-6) << run.out;
  }
}

// In a run of the scene itself, the rider is pushed a second into the
// count: the ring empties, and the clear comes 2 s after he rests again.
TEST_F(StageOneScenarioTest, ANudgedRiderStartsTheCountAgainFromZero) {
  ziprail::solver::RunSetup setup;
  setup.stageNo = 1;
  setup.settings.emplace_back("standalone_config", R"({"immediate_clear": 0})");
  double firstRest = -1, nudged = -1;
  const auto report =
      ziprail::solver::RunHeadless(setup, solved.script, 20, [&](const ziprail::solver::RunView& v) {
        for (const auto& l : v.trace) {
          if (l.event == "clear_count" && l.detail == "still" && firstRest < 0) firstRest = l.t;
          if (l.event == "ingame_status" && l.detail == "Clear") return false;
        }
        if (firstRest > 0 && nudged < 0 && v.time >= firstRest + 1.0) {
          auto* body = zr::FindObjectOfType<App::Game::View::HumanBodyViewBase>();
          if (!body) return false;
          for (zr::Rigidbody* part :
               body->GetTransform().sceneObject().GetComponentsInChildren<zr::Rigidbody>())
            if (!part->isKinematic()) part->SetVelocity(zr::Vector3(0, 2.5f, 0));
          nudged = v.time;
        }
        return true;
      });
  ASSERT_TRUE(report.started) << report.error;
  ASSERT_GT(nudged, 0) << "the rider never came to rest";
  double moved = -1, rest = -1, willClear = -1, clear = -1;
  for (const auto& l : report.trace) {
    if (l.t < nudged) continue;
    if (l.event == "clear_count" && l.detail == "moved" && moved < 0) moved = l.t;
    if (l.event == "clear_count" && l.detail == "still" && moved > 0 && willClear < 0) rest = l.t;
    if (l.event == "ingame_status" && l.detail == "WillClear") willClear = l.t;
    if (l.event == "ingame_status" && l.detail == "Clear") clear = l.t;
  }
  EXPECT_NEAR(moved, nudged, 2 * kFrame) << "the push shows at once";
  ASSERT_GT(rest, moved);
  ASSERT_GT(willClear, 0) << "he rests on the goal again and the stage clears";
  EXPECT_GT(willClear, firstRest + 2.0 + kFrame) << "the first second of stillness was lost";
  EXPECT_NEAR(willClear - rest, 2.0, 1.5 * kFrame);
  EXPECT_NEAR(clear - willClear, 0.5, kFrame + 1e-6);
}

}  // namespace
