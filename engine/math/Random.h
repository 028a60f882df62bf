#pragma once
// Deterministic random numbers. The generator is xoshiro128** (Blackman and Vigna),
// seeded by expanding the 32-bit seed with SplitMix64, so a seed gives the same stream
// of NextUInt()/value()/Range() results on every platform and standard library. (The
// sphere, circle and rotation helpers also go through sin/cos, which may differ in the
// last bit between C libraries.)
//
// Random is the engine's one shared stream, seeded with RandomSource::kDefaultSeed at
// start-up so that headless runs repeat unless the app seeds it. Main thread only.
// RandomSource is the same generator as a value, for code that wants its own stream.
#include <cstdint>
#include <type_traits>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace zr {

// Range(a, b) with mixed argument types (int and float, double, ...): the
// exact (float, float) and (int, int) forms are separate overloads.
template <class A, class B>
concept MixedRangeArguments =
    std::is_arithmetic_v<A> && std::is_arithmetic_v<B> &&
    !((std::is_same_v<A, float> && std::is_same_v<B, float>) || (std::is_same_v<A, int> && std::is_same_v<B, int>));

class RandomSource {
 public:
  static constexpr std::uint32_t kDefaultSeed = 0x2C9277B5u;

  // The generator's whole state, to save and restore a stream.
  struct State {
    std::uint32_t s[4] = {};
    friend bool operator==(const State&, const State&) = default;
  };

  explicit RandomSource(std::uint32_t seed = kDefaultSeed) { InitState(seed); }

  void InitState(std::uint32_t seed);
  State state() const { return _state; }
  // An all-zero state (which would only ever give zeros) is replaced by the default seed's.
  void SetState(const State& state);

  // Raw 32 random bits.
  std::uint32_t NextUInt();
  // Uniform in [0, 1], both ends included.
  float value();
  // Uniform between min and max, both included (either order).
  float Range(float min, float max);
  // Uniform in [min, max): max is never returned; min when max <= min.
  int Range(int min, int max);
  // Mixed calls such as Range(0, 2.5f) take the float form, as the engine's language does.
  template <class A, class B>
  requires MixedRangeArguments<A, B> auto Range(A min, B max) {
    if constexpr (std::is_floating_point_v<A> || std::is_floating_point_v<B>) {
      return Range(static_cast<float>(min), static_cast<float>(max));
    } else {
      return Range(static_cast<int>(min), static_cast<int>(max));
    }
  }

  // Uniform inside / on the unit sphere, inside the unit circle; uniform rotation.
  Vector3 insideUnitSphere();
  Vector3 onUnitSphere();
  Vector2 insideUnitCircle();
  Quaternion rotation();

 private:
  State _state;
};

namespace Random {

void InitState(std::uint32_t seed);
RandomSource::State state();
void SetState(const RandomSource::State& state);
// The shared stream itself.
RandomSource& shared();

float value();
float Range(float min, float max);
int Range(int min, int max);
template <class A, class B>
requires MixedRangeArguments<A, B> auto Range(A min, B max) {
  return shared().Range(min, max);
}
Vector3 insideUnitSphere();
Vector3 onUnitSphere();
Vector2 insideUnitCircle();
Quaternion rotation();

}  // namespace Random

}  // namespace zr
