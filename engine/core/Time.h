#pragma once

namespace zr {

// Game time of the running engine. Inside FixedUpdate and physics callbacks
// deltaTime() reads the fixed step, as game code expects.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float time();          // scaled seconds since start
  static double timeAsDouble();
  static float unscaledTime();
  static float fixedTime();
  static float realtimeSinceStartup();
  static long long frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float maximumDeltaTime();
  static bool inFixedTimeStep();
};

}  // namespace zr
