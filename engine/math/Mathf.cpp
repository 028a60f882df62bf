/*
 * Implements the rounding, damping and power-of-two helpers that are not inline in the header. The
 * float-to-int conversions work in double and end in SaturateToInt, and SmoothDampAngle reduces to
 * SmoothDamp after picking the nearer turn.
 */
#include "engine/math/Mathf.h"

#include <climits>

namespace zr::Mathf {

namespace {

// Half to even without relying on the floating-point environment's rounding mode.
double RoundHalfEven(double v) {
  double f = std::floor(v);
  double diff = v - f;
  if (diff > 0.5) return f + 1.0;
  if (diff < 0.5) return f;
  // An exact tie picks the even neighbour: -2.5 has floor -3, which is odd, so the result is -2.
  return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

int SaturateToInt(double v) {
  if (std::isnan(v)) return 0;
  // Range checks must precede the cast, because casting an out-of-range double to int is
  // undefined.
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(v);
}

}  // namespace

float Round(float f) {
  if (!std::isfinite(f)) return f;
  return static_cast<float>(RoundHalfEven(f));
}

int FloorToInt(float f) { return SaturateToInt(std::floor(static_cast<double>(f))); }
int CeilToInt(float f) { return SaturateToInt(std::ceil(static_cast<double>(f))); }
int RoundToInt(float f) {
  if (std::isnan(f)) return 0;
  if (std::isinf(f)) return f > 0 ? INT_MAX : INT_MIN;
  return SaturateToInt(RoundHalfEven(f));
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  // Critically damped spring solved with a cheap polynomial approximation of exp(-x).
  smoothTime = Max(0.0001f, smoothTime);
  // The floor on smoothTime keeps this division finite.
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance caps the speed; target is then moved to match, and originalTo keeps the
  // real goal for the arrival test.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;

  float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;

  // Arrived or passed it: stop exactly on the target.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    currentVelocity = 0.0f;
  }
  return output;
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
  // Re-expresses the target near current: from 350 to 10 becomes 370, so the spring turns 20
  // degrees forward.
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

int NextPowerOfTwo(int value) {
  if (value <= 1) return 1;
  if (value > (1 << 30)) return 1 << 30;
  // Subtracting 1 first keeps exact powers unchanged. The shifts then fill every lower bit: 5
  // becomes 4, then 7, and the result is 8.
  unsigned v = static_cast<unsigned>(value) - 1;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return static_cast<int>(v + 1);
}

int ClosestPowerOfTwo(int value) {
  if (value <= 1) return 1;
  int next = NextPowerOfTwo(value);
  int prev = next >> 1;
  if (next == value) return next;
  // Ties go up: 6 lies 2 from both 4 and 8 and gives 8.
  return (value - prev) < (next - value) ? prev : next;
}

}  // namespace zr::Mathf
