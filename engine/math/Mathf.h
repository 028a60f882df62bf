#pragma once
// Scalar helpers with the game engine's semantics (angles in degrees, clamped lerps,
// half-to-even rounding). Everything works on float; int overloads exist where the
// engine has them.
#include <cmath>
#include <concepts>
#include <limits>
#include <type_traits>

namespace zr::Mathf {

inline constexpr float PI = 3.14159274f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 57.29578f;
// Smallest positive float (denormal), as the engine's desktop builds use.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

constexpr float Abs(float v) { return v < 0.0f ? -v : v; }
constexpr int Abs(int v) { return v < 0 ? -v : v; }
constexpr float Min(float a, float b) { return a < b ? a : b; }
constexpr int Min(int a, int b) { return a < b ? a : b; }
constexpr float Max(float a, float b) { return a > b ? a : b; }
constexpr int Max(int a, int b) { return a > b ? a : b; }

constexpr float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
constexpr int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

// Mixed int/float calls such as Max(0, speed) or Clamp(t, 0, 1) would be ambiguous
// between the two overload sets; take the float one whenever any argument is a
// floating-point value, the int one otherwise (what the engine's language does).
namespace detail {
template <class... T>
concept MixedArithmetic = (std::is_arithmetic_v<T> && ...) &&
                          !((std::is_same_v<T, float> && ...) || (std::is_same_v<T, int> && ...));
template <class... T>
using Promoted = std::conditional_t<(std::is_floating_point_v<T> || ...), float, int>;
}  // namespace detail

template <class A, class B>
requires detail::MixedArithmetic<A, B>
constexpr auto Min(A a, B b) {
  using P = detail::Promoted<A, B>;
  return Min(static_cast<P>(a), static_cast<P>(b));
}
template <class A, class B>
requires detail::MixedArithmetic<A, B>
constexpr auto Max(A a, B b) {
  using P = detail::Promoted<A, B>;
  return Max(static_cast<P>(a), static_cast<P>(b));
}
template <class V, class L, class H>
requires detail::MixedArithmetic<V, L, H>
constexpr auto Clamp(V value, L min, H max) {
  using P = detail::Promoted<V, L, H>;
  return Clamp(static_cast<P>(value), static_cast<P>(min), static_cast<P>(max));
}

constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

// 1 for zero and positive values, -1 otherwise (the engine never returns 0).
constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

inline float Sqrt(float f) { return std::sqrt(f); }
inline float Pow(float f, float p) { return std::pow(f, p); }
inline float Exp(float p) { return std::exp(p); }
inline float Log(float f) { return std::log(f); }
inline float Log(float f, float base) { return std::log(f) / std::log(base); }
inline float Log10(float f) { return std::log10(f); }
inline float Sin(float rad) { return std::sin(rad); }
inline float Cos(float rad) { return std::cos(rad); }
inline float Tan(float rad) { return std::tan(rad); }
inline float Asin(float f) { return std::asin(f); }
inline float Acos(float f) { return std::acos(f); }
inline float Atan(float f) { return std::atan(f); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }

inline float Floor(float f) { return std::floor(f); }
inline float Ceil(float f) { return std::ceil(f); }
// Half to even: Round(0.5) == 0, Round(1.5) == 2, Round(-2.5) == -2.
float Round(float f);
// Saturating conversions: out-of-range values give INT_MIN/INT_MAX and NaN gives 0,
// instead of undefined behaviour.
int FloorToInt(float f);
int CeilToInt(float f);
int RoundToInt(float f);

constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

constexpr float MoveTowards(float current, float target, float maxDelta) {
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// Relative comparison with an absolute floor for values near zero.
constexpr bool Approximately(float a, float b) {
  return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

// t wrapped into [0, length].
inline float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// t bounced between 0 and length.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - Abs(t - length);
}

// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}
// Lerp that goes the short way round; the result is not wrapped into [0, 360).
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

// Hermite ease between from and to (t clamped).
constexpr float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

// Critically damped spring towards target; velocity is carried between calls by the
// caller. Never overshoots the target. smoothTime is roughly the time to get there.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime);

constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
int NextPowerOfTwo(int value);
int ClosestPowerOfTwo(int value);

}  // namespace zr::Mathf
