// The stage solver: the wall time to find a clearing line for each stage of
// the built-in list (seed 1, the suite's search), with the tries it took and
// the game seconds they simulated; and one headless try on its own (the
// stand-alone scene loaded, the first stage's line drawn, ridden and landed,
// the countdown run to the clear), as simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Resources.h"
#include "game/data/StageData.h"
#include "tools/solver/Solver.h"

namespace {

using ziprail::solver::SolveOptions;

void UseSourceResources() { zr::Resources::SetRoot(ZIPRAIL_SOURCE_RESOURCES); }

void BM_SolveStage(benchmark::State& state) {
  UseSourceResources();
  SolveOptions options;
  options.setup.stageNo = static_cast<int>(state.range(0));
  options.seed = 1;
  int tries = 0;
  double simulated = 0;
  for (auto _ : state) {
    const auto result = ziprail::solver::Solve(options);
    if (!result.solved) {
      state.SkipWithError(result.why.c_str());
      return;
    }
    tries += result.attempts;
    simulated += result.simulatedSeconds;
  }
  state.counters["tries"] = benchmark::Counter(tries, benchmark::Counter::kAvgIterations);
  state.counters["game_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}

void BM_HeadlessTry(benchmark::State& state) {
  UseSourceResources();
  SolveOptions options;
  options.setup.stageNo = 1;
  const auto solved = ziprail::solver::Solve(options);
  if (!solved.solved) {
    state.SkipWithError(solved.why.c_str());
    return;
  }
  ziprail::solver::RunSetup setup = options.setup;
  setup.settings.emplace_back("standalone_config", R"({"immediate_clear": 0})");
  const auto geometry = ziprail::solver::ProbeStage(setup);
  double simulated = 0;
  for (auto _ : state) {
    const auto outcome = ziprail::solver::TryLine(setup, geometry, solved.line);
    if (!outcome.cleared) {
      state.SkipWithError("the first stage's line no longer clears");
      return;
    }
    simulated += outcome.gameSeconds;
  }
  // Game seconds per wall second of the whole try, the scene's loading included.
  state.counters["game_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

// One benchmark per stage of the built-in list, however long it grows.
const bool kRegistered = [] {
  std::ifstream in(std::string(ZIPRAIL_SOURCE_RESOURCES) + "/stage.json");
  std::ostringstream text;
  text << in.rdbuf();
  const int count = App::Game::Const::ParseStageList(text.str()).list.GetStageCount();
  auto* solve = benchmark::RegisterBenchmark("BM_SolveStage", BM_SolveStage);
  for (int stage = 1; stage <= count; ++stage) solve->Arg(stage);
  solve->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_HeadlessTry", BM_HeadlessTry)->Unit(benchmark::kMillisecond)->MinTime(2.0);
  return true;
}();

}  // namespace
