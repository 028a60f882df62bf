// Proves a built-in stage can be cleared: searches for a line that clears it
// in a headless run of the stand-alone in-game scene and writes the line as
// a --script file that replays the clear in the game.
//   solve STAGE [--out FILE] [--seed N] [--budget SECONDS] [--size WxH] [--verbose]
// e.g. solve 1 --out stage1.json, then
//   ziprail --headless --scene InGame --set standalone_stage_no=1 --script stage1.json --seconds 6 --trace
// Without --out the script goes to standard output. The summary (tries,
// time, when the clear comes) goes to standard error. Exit status 0 when a
// clear was found, 1 when none was within the budget, 2 for a wrong command line.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/core/Resources.h"
#include "tools/ToolArgs.h"
#include "tools/solver/Solver.h"

namespace {

constexpr const char* kUsage =
    "usage: solve STAGE [--out FILE] [--seed N] [--budget SECONDS] [--size WxH] [--verbose]\n";

int Usage(const std::string& why) {
  std::cerr << "solve: " << why << "\n" << kUsage;
  return 2;
}

bool ParseSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  return ziprail::tools::ParseInt(text.substr(0, x), 64, 8192, width) &&
         ziprail::tools::ParseInt(text.substr(x + 1), 64, 8192, height);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (argc < 2) return Usage("a stage number is needed");
  if (!zr::Resources::UseDefaultRoot(argv[0])) return Usage("can't find the game's resources folder");
  std::string why;
  const int count = ziprail::solver::BuiltInStageCount(&why);
  if (count == 0) {
    std::cerr << "solve: " << why << "\n";
    return 1;
  }
  ziprail::solver::SolveOptions options;
  if (!ziprail::tools::ParseInt(argv[1], 1, count, options.setup.stageNo))
    return Usage("the stage number must be 1.." + std::to_string(count) +
                 " (the built-in stage list), not '" + argv[1] + "'");
  std::string out;
  bool verbose = false;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--verbose") {
      verbose = true;
      continue;
    }
    if (i + 1 >= argc) return Usage("missing value after " + a);
    const std::string v = argv[++i];
    int number = 0;
    if (a == "--out") {
      out = v;
    } else if (a == "--seed") {
      if (!ziprail::tools::ParseInt(v, 0, 2147483647, number))
        return Usage("--seed takes a whole number 0..2147483647");
      options.seed = static_cast<unsigned>(number);
    } else if (a == "--budget") {
      if (!ziprail::tools::ParseInt(v, 1, 3600, number)) return Usage("--budget takes whole seconds 1..3600");
      options.budgetSeconds = number;
    } else if (a == "--size") {
      if (!ParseSize(v, options.setup.width, options.setup.height))
        return Usage("--size takes WxH, e.g. 540x960 (64..8192 each)");
    } else {
      return Usage("unknown option '" + a + "'");
    }
  }
  if (verbose) options.log = [](const std::string& line) { std::cerr << "solve: " << line << "\n"; };

  const ziprail::solver::SolveResult result = ziprail::solver::Solve(options);
  if (!result.solved) {
    std::cerr << "solve: " << result.why << "\n";
    return 1;
  }
  if (out.empty()) {
    std::cout << result.script;
  } else {
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << result.script;
    file.close();
    if (!file) {
      std::cerr << "solve: can't write '" << out << "'\n";
      return 1;
    }
  }
  std::ostringstream summary;
  summary.precision(3);
  summary << "solve: stage " << options.setup.stageNo << " cleared after " << result.attempts << " tries in "
          << result.wallSeconds << " s (seed " << options.seed << "); in the replay (--size "
          << options.setup.width << "x" << options.setup.height
          << ") the rider lands at t=" << result.outcome.landingTime
          << " s and the status is Clear at t=" << result.outcome.landingTime + 0.5
          << " s, or at t=" << result.outcome.clearTime << " s with the landing countdown on\n";
  std::cerr << summary.str();
  return 0;
}
