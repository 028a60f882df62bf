// The solver over the built-in stage list: every stage is cleared by a line
// it finds, and that line, written as a script, clears the stage in the game
// binary too. One test per stage so they run side by side; a failure names
// the stage and the seed that replays it (tools/solve N --seed S --verbose).
// ZIPRAIL_SOLVE_SEED, ZIPRAIL_SOLVE_TRIES and ZIPRAIL_SOLVE_BUDGET change
// the search.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "game/data/StageData.h"
#include "support/AppRun.h"
#include "support/RepoResources.h"
#include "tools/solver/Solver.h"

namespace {

namespace fs = std::filesystem;
using ziprail::solver::RunSetup;
using ziprail::solver::Solve;
using ziprail::solver::SolveOptions;
using ziprail::solver::SolveResult;

constexpr double kFrame = 1.0 / 60.0;

// An unset or empty variable gives the fallback, and so does text that runs on after the number:
// for "200x" strtoul stops at the x, so *end is not the terminator. The test for an empty string
// is needed because strtoul reads "" as 0 with nothing left over.
unsigned long EnvNumber(const char* name, unsigned long fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  const unsigned long n = std::strtoul(v, &end, 10);
  return end && *end == '\0' ? n : fallback;
}

// The stage numbers of the built-in list, read when the tests are listed.
std::vector<int> BuiltInStages() {
  // The path comes from RepoResources() and not from Resources::Root(), because the list is read
  // before any fixture has set the root.
  std::ifstream in(zr::test::RepoResources() + "/stage.json");
  std::ostringstream text;
  text << in.rdbuf();
  const auto parse = App::Game::Const::ParseStageList(text.str());
  std::vector<int> numbers;
  // Stage numbers start at 1, so a list of three stages gives 1, 2, 3.
  for (int i = 1; i <= parse.list.GetStageCount(); ++i) numbers.push_back(i);
  return numbers;
}

// The statuses of a trace, in order.
std::vector<std::string> Statuses(const std::vector<nlohmann::json>& trace) {
  // A status line without a "status" adds an empty string. It keeps its place in the list, so a
  // comparison with the expected order fails there.
  std::vector<std::string> out;
  for (const auto& j : trace)
    if (j.value("event", "") == "ingame_status") out.push_back(j.value("status", ""));
  return out;
}

// Time of the first `event` line whose `key` holds `value`; -1 when there is none or it has no
// "t". Since the expected times are positive, a missing event fails the caller's comparison
// without a check of its own.
double FirstTime(const std::vector<nlohmann::json>& trace, const std::string& event, const std::string& key,
                 const std::string& value) {
  for (const auto& j : trace)
    if (j.value("event", "") == event && j.value(key, "") == value) return j.value("t", -1.0);
  return -1;
}

// The resource root is shared by the whole process, so it is saved before it is changed and put
// back for whichever test runs next in the same process.
class SolveStageTest : public ziprail::test::AppRun, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    AppRun::SetUp();
    savedRoot = zr::Resources::Root();
    zr::Resources::SetRoot(zr::test::RepoResources());
  }
  void TearDown() override { zr::Resources::SetRoot(savedRoot); }
  std::string savedRoot;
};

// The line is judged twice: by the solver with the landing countdown on, then by the game binary
// without it. The landing must agree in both, while the clear comes sooner in the binary because
// it needs no 2 s of rest.
TEST_P(SolveStageTest, IsClearedByAFoundLineThatClearsItInTheGame) {
  const int stage = GetParam();
  SolveOptions options;
  options.setup.stageNo = stage;
  options.seed = static_cast<unsigned>(EnvNumber("ZIPRAIL_SOLVE_SEED", 1));
  // The search is bounded by its tries, so a stage passes or fails alike on a
  // fast machine, a loaded one or under an emulator; the wall budget is only
  // a safety net.
  options.maxAttempts = static_cast<int>(EnvNumber("ZIPRAIL_SOLVE_TRIES", 200));
  options.budgetSeconds = static_cast<double>(EnvNumber("ZIPRAIL_SOLVE_BUDGET", 3600));
  const SolveResult result = Solve(options);
  ASSERT_TRUE(result.solved) << "stage " << stage << " was not cleared: " << result.why
                             << "\nreplay the search: tools/solve " << stage << " --seed " << options.seed
                             << " --verbose";
  EXPECT_EQ(result.outcome.end, "clear");
  ASSERT_GT(result.outcome.landingTime, 0);
  // Only a lower bound, since a rider who still moves after landing comes to rest later. The sum
  // is 2 s of rest, then half a second to the clear, less a frame of slack: a landing at 3.0
  // allows a clear from about 5.483.
  EXPECT_GE(result.outcome.clearTime, result.outcome.landingTime + 2.0 + 0.5 - kFrame)
      << "the countdown was on: the clear follows 2 s of rest after the landing";

  // The game binary, headless, with the stand-alone default (no countdown):
  // the first landing clears half a second later.
  const fs::path script = Write("stage" + std::to_string(stage) + ".json", result.script);
  // The run lasts a second past the landing, which leaves half a second beyond the expected clear.
  const double landed = result.outcome.landingTime;
  const auto run =
      Start("--headless --trace --scene InGame --set standalone_stage_no=" + std::to_string(stage) +
            " --script '" + script.string() + "' --seconds " + std::to_string(landed + 1.0));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto statuses = Statuses(run.trace);
  // The whole list must match, so a rewind or a repeated status on the way fails the test even if
  // the stage clears in the end.
  const std::vector<std::string> expected{"Title",     "PlayStart", "Playing", "CantTouchPlaying",
                                          "WillClear", "Clear"};
  EXPECT_EQ(statuses, expected) << "stage " << stage << "\n" << run.out;
  // The tolerance is far below a frame, so both runs must land on the same frame. The clear gets a
  // frame of slack on the next check.
  EXPECT_NEAR(FirstTime(run.trace, "player", "what", "landing"), landed, 1e-6) << "stage " << stage;
  EXPECT_NEAR(FirstTime(run.trace, "ingame_status", "status", "Clear"), landed + 0.5, kFrame + 1e-6)
      << "stage " << stage;
}

INSTANTIATE_TEST_SUITE_P(EveryBuiltInStage, SolveStageTest, ::testing::ValuesIn(BuiltInStages()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // The name carries the stage number, so a filter ending in "Stage3"
                           // picks that stage alone.
                           return "Stage" + std::to_string(info.param);
                         });

// These tests call the solver directly and never start the game binary, so they need the resource
// root but not AppRun.
class SolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot = zr::Resources::Root();
    zr::Resources::SetRoot(zr::test::RepoResources());
  }
  void TearDown() override { zr::Resources::SetRoot(savedRoot); }
  std::string savedRoot;
};

TEST_F(SolverTest, ReadsTheStageCountFromTheBuiltInList) {
  std::string why;
  EXPECT_EQ(ziprail::solver::BuiltInStageCount(&why), static_cast<int>(BuiltInStages().size())) << why;
  EXPECT_FALSE(BuiltInStages().empty());

  zr::test::TempDir empty;
  // With no stage list under the root the count is 0 and `why` has to name the file. TearDown puts
  // the saved root back afterwards.
  zr::Resources::SetRoot(empty.path().string());
  EXPECT_EQ(ziprail::solver::BuiltInStageCount(&why), 0);
  EXPECT_NE(why.find("stage.json"), std::string::npos) << why;
}

// Each log line stands for what the search did, and whether it solved the stage is ignored. Two
// runs with one seed must log identical text, so a log line can't carry wall-clock time. Seed 6
// shows that the seed has an effect at all.
TEST_F(SolverTest, TheSameSeedMakesTheSameTries) {
  auto run = [](unsigned seed) {
    SolveOptions options;
    options.setup.stageNo = 1;
    options.seed = seed;
    options.maxAttempts = 3;
    std::vector<std::string> tries;
    options.log = [&](const std::string& line) { tries.push_back(line); };
    Solve(options);
    return tries;
  };
  const auto first = run(5);
  // Two empty logs would compare equal and prove nothing.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(run(5), first);
  EXPECT_NE(run(6), first);
}

TEST_F(SolverTest, ALineIsSmoothedThroughItsPointsAndWrittenAsOneDrag) {
  ziprail::solver::Line line;
  line.wait = 0.5;
  line.duration = 0.9;
  line.controls = {{100, 300}, {200, 250}, {300, 400}};
  const auto points = line.Smoothed();
  ASSERT_GT(points.size(), line.controls.size());
  EXPECT_DOUBLE_EQ(points.front().x, 100);
  EXPECT_DOUBLE_EQ(points.back().y, 400);
  // The curve passes through every control point.
  for (const auto& c : line.controls) {
    // Some point must lie within 0.06 of the control on both axes, so a curve that only passes
    // near its controls fails.
    bool passes = false;
    for (const auto& p : points)
      passes = passes || (std::abs(p.x - c.x) < 0.06 && std::abs(p.y - c.y) < 0.06);
    EXPECT_TRUE(passes) << c.x << "," << c.y;
  }
  // Without a hold the script is a single drag entry: it starts at `wait`, lasts `duration` and
  // has one drag point for each smoothed point.
  const auto script = nlohmann::json::parse(ziprail::solver::ScriptOf(line));
  ASSERT_TRUE(script.is_array());
  ASSERT_EQ(script.size(), 1u);
  EXPECT_DOUBLE_EQ(script[0]["t"].get<double>(), 0.5);
  EXPECT_DOUBLE_EQ(script[0]["duration"].get<double>(), 0.9);
  EXPECT_EQ(script[0]["drag"].size(), points.size());
}

// A hold changes the script's form from one drag to separate touches: a down, one move a frame and
// an up. Here 0.5 s at 60 frames a second gives 30 moves, so 32 entries, with the moves at indices
// 1 to 30.
TEST_F(SolverTest, ALineWithAHoldIsWrittenAsTheDragsTouchesLiftedAfterTheHold) {
  ziprail::solver::Line line;
  line.wait = 0.5;
  line.duration = 0.5;
  line.hold = 1.25;
  line.controls = {{100, 300}, {200, 250}, {300, 400}};
  const auto points = line.Smoothed();
  const auto script = nlohmann::json::parse(ziprail::solver::ScriptOf(line));
  ASSERT_TRUE(script.is_array());
  const size_t moves = 30;  // one a frame through the drag
  ASSERT_EQ(script.size(), moves + 2);
  EXPECT_EQ(script.front()["touch"], "down");
  EXPECT_DOUBLE_EQ(script.front()["t"].get<double>(), 0.5);
  EXPECT_DOUBLE_EQ(script.front()["x"].get<double>(), points.front().x);
  // Starts at the time of the down, so the first move must come later too. After the loop it holds
  // the time of the last move, 0.5 + 0.5 = 1.0.
  double before = 0.5;
  for (size_t i = 1; i <= moves; ++i) {
    EXPECT_EQ(script[i]["touch"], "move") << i;
    EXPECT_GT(script[i]["t"].get<double>(), before) << i;
    before = script[i]["t"].get<double>();
  }
  EXPECT_NEAR(before, 1.0, 1e-3) << "the last move ends the drag";
  EXPECT_DOUBLE_EQ(script[moves]["x"].get<double>(), points.back().x);
  EXPECT_DOUBLE_EQ(script[moves]["y"].get<double>(), points.back().y);
  EXPECT_EQ(script.back()["touch"], "up");
  // The hold is counted from one frame after the last move: 1.0 + 1/60 + 1.25 is about 2.267. The
  // finger lifts where the drag ended.
  EXPECT_NEAR(script.back()["t"].get<double>(), 1.0 + kFrame + 1.25, 1e-3);
  EXPECT_DOUBLE_EQ(script.back()["y"].get<double>(), points.back().y);
}

TEST_F(SolverTest, AHoldStartsTheRideThatMuchLater) {
  SolveOptions options;
  options.setup.stageNo = 4;
  options.budgetSeconds = 60;
  const SolveResult found = Solve(options);
  ASSERT_TRUE(found.solved) << found.why;
  RunSetup setup;
  setup.stageNo = 4;
  setup.settings.emplace_back("standalone_config", R"({"immediate_clear": 0})");
  // TryLine takes the stage's geometry as well as the setup, so the stage is probed with the same
  // setup the held line then runs in.
  const auto geometry = ziprail::solver::ProbeStage(setup);
  ASSERT_TRUE(geometry.found) << geometry.why;
  // Only the hold differs from the found line, so a shift in the landing comes from it. The 0.75 s
  // expected below relies on the found line having no hold of its own.
  ziprail::solver::Line held = found.line;
  held.hold = 0.75;
  const auto outcome = ziprail::solver::TryLine(setup, geometry, held);
  ASSERT_TRUE(outcome.cleared) << outcome.end;
  // The touches are written to the millisecond, so a move may come a frame
  // off the drag's own and the ride swing a little differently.
  EXPECT_NEAR(outcome.landingTime, found.outcome.landingTime + 0.75, 4 * kFrame);
}

// The command-line tool: a script on standard output or in a file; a wrong
// command line is refused with a message and status 2.
class SolveToolTest : public ::testing::Test {
 protected:
  // Finds the tool from the running test binary's own path, two levels up and into tools:
  // build/tests/test_x leads to build/tools/solve.
  static fs::path Tool() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "tools" / "solve";
  }
  // The command goes through the shell. `args` is pasted in unquoted so that it splits into
  // several arguments, which means a caller must quote a path itself. Each call overwrites the
  // output files of the one before.
  ziprail::test::Outcome Run(const std::string& args) {
    const fs::path out = dir.path() / "out.txt", err = dir.path() / "err.txt";
    const std::string emulator = zr::test::EmulatorCommand();
    const std::string command = (emulator.empty() ? "" : "'" + emulator + "' ") + "'" + Tool().string() +
                                "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    ziprail::test::Outcome r;
    // std::system returns a wait status, not the exit code. A command that did not exit normally
    // gives -1, which matches no status the tests expect.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ziprail::test::Slurp(out);
    r.err = ziprail::test::Slurp(err);
    return r;
  }
  zr::test::TempDir dir;
};

TEST_F(SolveToolTest, WritesTheScriptToStandardOutputOrAFile) {
  ASSERT_TRUE(fs::exists(Tool())) << Tool();
  const auto printed = Run("3");
  ASSERT_EQ(printed.status, 0) << printed.err;
  // The report goes to standard error, which leaves standard output as pure JSON for the parse
  // below.
  EXPECT_NE(printed.err.find("stage 3 cleared"), std::string::npos) << printed.err;
  // Parsing without exceptions turns malformed output into a value that is not an array, so the
  // next check fails and shows the text.
  const auto script = nlohmann::json::parse(printed.out, nullptr, false);
  ASSERT_TRUE(script.is_array()) << printed.out;
  ASSERT_EQ(script.size(), 1u);
  EXPECT_TRUE(script[0].contains("drag"));

  const fs::path file = dir.path() / "stage3.json";
  const auto written = Run("3 --out '" + file.string() + "'");
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_TRUE(written.out.empty());
  EXPECT_EQ(ziprail::test::Slurp(file), printed.out) << "the same seed finds the same line";
}

TEST_F(SolveToolTest, RefusesAWrongCommandLine) {
  // Taken from the list itself, so the case stays one past the end when stages are added.
  const std::string past = std::to_string(BuiltInStages().size() + 1);
  struct Case {
    std::string args, message;
  };
  // Each message is only a part of the expected text: "1.." stops short of the upper bound, which
  // depends on the list.
  const Case cases[] = {
      {"", "a stage number is needed"},
      {"0", "the stage number must be 1.."},
      {past, "the stage number must be 1.."},
      {"one", "the stage number must be 1.."},
      {"1 --seed -3", "--seed takes"},
      {"1 --budget 0", "--budget takes"},
      {"1 --size 540", "--size takes"},
      {"1 --out", "missing value after --out"},
      {"1 --fast yes", "unknown option '--fast'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto r = Run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // A refusal leaves standard output empty, so its message can't be mistaken for a script.
    EXPECT_TRUE(r.out.empty());
  }
}

}  // namespace
