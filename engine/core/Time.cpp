/*
 * Answers static time queries from the clock of whichever engine is current, fetched anew on each
 * call, and the setters write straight into that clock. deltaTime() and time() switch to the
 * fixed-step values while a fixed step runs; the other getters read the same source whatever the
 * step.
 */
#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/detail/EngineInternals.h"

namespace zr {
namespace {
Engine::Clock& C() { return detail::EngineInternals::clock(Engine::Current()); }
}  // namespace

float Time::deltaTime() {
  auto& c = C();
  return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
  // A zero, negative or NaN step fails this test and leaves the former step in force.
  if (seconds > 0) C().fixedDeltaTime = seconds;
}
float Time::time() {
  auto& c = C();
  return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
double Time::timeAsDouble() { return C().time; }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(C().fixedTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Current().realtimeSinceStartup()); }
long long Time::frameCount() { return C().frameCount; }
float Time::timeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) {
  // Negative, NaN or infinite scales would poison every clock: treat them as a pause.
  C().timeScale = (scale >= 0 && std::isfinite(scale)) ? scale : 0;
}
float Time::maximumDeltaTime() { return C().maximumDeltaTime; }
bool Time::inFixedTimeStep() { return C().inFixedStep; }

namespace detail {
long long CurrentFrame() { return Engine::Current().clock().frameCount; }
// Reads the frame clock even inside a fixed step, where Time::time() gives fixedTime instead.
double CurrentTime() { return Engine::Current().clock().time; }
}  // namespace detail

}  // namespace zr
