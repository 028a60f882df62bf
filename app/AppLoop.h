#pragma once
// The frame loop of the app: poll the backend, run a frame, render it, take
// the screenshots that are due, until a limit says stop.
#include <string>

#include "app/RunLimits.h"
#include "app/ScreenshotSchedule.h"

namespace zr {
class Engine;
class RenderBackend;
}  // namespace zr

namespace ziprail {

struct LoopContext {
  zr::Engine& engine;
  zr::RenderBackend& backend;
  ScreenshotSchedule& shots;
  RunLimits limits;
  bool realTime = false;     // a window: pace frames to the clock
  std::string* scriptError;  // set by the script's hook when a press fails
  std::string startScene;
};

// Runs the start scene to the end. Returns the exit status: 0; 2 with a
// message when the start scene is missing or broken; 1 with a message for a
// failure during the run.
int RunLoop(LoopContext& context);

}  // namespace ziprail
