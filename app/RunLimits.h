#pragma once
// When a run stops.
#include "app/AppOptions.h"
#include "app/InputScript.h"
#include "app/ScreenshotSchedule.h"

namespace ziprail {

// Negative values mean "no such limit".
struct RunLimits {
  long long frames = -1;
  double seconds = -1;

  // The frame count and game time reached after a frame; true when the run is over.
  bool Done(long long frameCount, double gameTime) const {
    return (frames >= 0 && frameCount >= frames) || (seconds >= 0 && gameTime + 1e-9 >= seconds);
  }
  bool unlimited() const { return frames < 0 && seconds < 0; }
};

// Game time a run goes on after its last scripted event or screenshot.
inline constexpr double kEndMargin = 0.5;
// A headless or off-screen run with nothing to say when to stop runs this many frames.
inline constexpr long long kDefaultFixedRunFrames = 300;

// --frames/--seconds when given; otherwise the end of the script and the
// screenshots plus the margin; otherwise the default for runs with no
// window, or no limit for a window (it runs until closed).
RunLimits MakeRunLimits(const AppOptions& options, const ScriptPlayer* script,
                        const ScreenshotSchedule& shots);

}  // namespace ziprail
