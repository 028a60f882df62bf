/*
 * Chooses a run's stopping point: explicit limits win, otherwise it follows from the script,
 * screenshots and backend.
 */
#include "app/RunLimits.h"

#include <algorithm>

namespace ziprail {

RunLimits MakeRunLimits(const AppOptions& options, const ScriptPlayer* script,
                        const ScreenshotSchedule& shots) {
  RunLimits limits;
  if (options.frames) limits.frames = *options.frames;
  if (options.seconds) limits.seconds = *options.seconds;
  if (!limits.unlimited()) return limits;
  if (script || !shots.empty()) {
    // A script ending at 2.0 with a last shot at 2.5 gives 3.0.
    limits.seconds = std::max(script ? script->endTime() : 0.0, shots.lastTime()) + kEndMargin;
  } else if (options.backend != Backend::Window) {
    limits.frames = kDefaultFixedRunFrames;
  }
  return limits;
}

}  // namespace ziprail
