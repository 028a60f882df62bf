#pragma once
// One run of the stand-alone in-game scene the way
//   ziprail --headless --scene InGame --set standalone_stage_no=N --script FILE
// runs it: the app's settings, seed, services and fixed 1/60 s frames, the
// script handed to the engine by the app's own script player, in a run state
// and data folder of its own. A script that clears a stage here clears it in
// the game binary too.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ziprail::solver {

struct RunSetup {
  int stageNo = 1;
  int width = 540, height = 960;  // the --size screen the script's pixels belong to
  unsigned seed = 0;              // 0: the app's default seed
  // Further app settings, as --set KEY=VALUE would give them.
  std::vector<std::pair<std::string, std::string>> settings;
};

// One line of the run's trace, with the fields a run is judged by.
struct TraceLine {
  double t = 0;
  std::string event;
  std::string detail;  // "status" of ingame_status, "what" of player and clear_count lines
};

// What a frame observer sees: the trace so far and the game time; the live
// scene is reachable through the engine's look-ups while it runs.
struct RunView {
  double time = 0;
  const std::vector<TraceLine>& trace;
};

struct RunReport {
  bool started = false;  // the scene loaded and the script was read
  std::string error;     // why not
  int frames = 0;
  double gameSeconds = 0;
  std::vector<TraceLine> trace;
};

// Runs `scriptJson` until `observe` returns false or `maxSeconds` of game
// time have passed. The resources folder must be set (zr::Resources::SetRoot).
RunReport RunHeadless(const RunSetup& setup, const std::string& scriptJson, double maxSeconds,
                      const std::function<bool(const RunView&)>& observe);

}  // namespace ziprail::solver
