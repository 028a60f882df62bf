#pragma once
// Finds a line that clears a built-in stage. A line is a wait, then one drag
// of the finger through a few control points, smoothed into the points a
// finger gives, and a hold at its last point before the finger is lifted
// (the lift starts the ride, so the hold times it against moving traps).
// Each try is a whole headless run of the stand-alone in-game scene (the
// real controller, line presenter, ride and goal, HeadlessRun.h) judged by
// its trace and by how near the rider came to the goal. The search starts
// from lines aimed at the goal, then bends and retimes the closest misses;
// when that has not cleared the stage after a while, it also holds the
// closest misses longer before the lift, to time the ride against what
// moves. The same seed makes the same tries in the same order. A line
// counts once the rider has come to rest on the goal through the whole
// landing countdown, so it clears with the countdown on or off.
//
//   SolveOptions options;
//   options.setup.stageNo = 1;
//   SolveResult result = Solve(options);
//   if (result.solved) write(result.script);   // a --script file for the game
#include <functional>
#include <string>
#include <vector>

#include "tools/solver/HeadlessRun.h"

namespace ziprail::solver {

// A point of the screen in the script's pixels (origin top left).
struct Point {
  double x = 0, y = 0;
};

struct Line {
  double wait = 0.3;            // game seconds before the finger goes down
  double duration = 0.8;        // of the drag
  double hold = 0;              // seconds the finger rests at the last point before it is lifted
  std::vector<Point> controls;  // where the finger passes, first to last

  // The drag's points: a Catmull-Rom curve through the controls, a few points a segment.
  std::vector<Point> Smoothed() const;
};

// The --script file of a line: one drag entry; with a hold, the same
// touches one by one (the down, a move every frame of the drag, the up after the hold).
std::string ScriptOf(const Line& line);

// Where things are at the start of the stage, in script pixels.
struct StageGeometry {
  bool found = false;
  std::string why;  // when not found
  Point start;      // the handle
  Point goal;       // the middle of the top of the goal's landing area
  double goalHalfWidth = 0;
  double unit = 0;  // pixels per world unit at the handle's depth
  double goalWorldX = 0, goalWorldTop = 0, goalWorldHalfWidth = 0;
};

StageGeometry ProbeStage(const RunSetup& setup);

struct AttemptOutcome {
  bool cleared = false;
  double clearTime = -1;    // game time of the status Clear
  double landingTime = -1;  // of the first landing on the goal
  double score = 1e9;       // lower is nearer a clear
  std::string end;          // clear, dead, rewind, refused, timeout, or the run's error
  int frames = 0;
  double gameSeconds = 0;
};

// One headless run of `line`.
AttemptOutcome TryLine(const RunSetup& setup, const StageGeometry& geometry, const Line& line);

struct SolveOptions {
  RunSetup setup;
  unsigned seed = 1;          // of the search
  double budgetSeconds = 60;  // wall time
  int maxAttempts = 0;        // 0: no limit but the budget
  // Tries run with the landing countdown on, so a line only counts when the
  // rider comes to rest on the goal; it then clears with the countdown off
  // (the stand-alone default) as well, at its first landing.
  bool countdown = true;
  std::function<void(const std::string&)> log;  // one line per try, when set
};

struct SolveResult {
  bool solved = false;
  Line line;
  std::string script;  // ScriptOf(line) when solved
  AttemptOutcome outcome;
  int attempts = 0;
  double wallSeconds = 0;
  double simulatedSeconds = 0;  // game time of every try together
  std::string why;              // when not solved
};

SolveResult Solve(const SolveOptions& options);

// The number of stages in the built-in stage list (resources/stage.json
// under the resources folder); 0 with the reason when it can't be read.
int BuiltInStageCount(std::string* why = nullptr);

}  // namespace ziprail::solver
