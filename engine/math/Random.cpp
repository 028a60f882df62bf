/*
 * Turns one 128-bit state into numbers, points and rotations. Everything drawn comes from
 * NextUInt, mostly through value(), so changing how many draws a helper makes, or their order,
 * shifts all later results for a given seed. The functions in namespace Random forward to a single
 * shared source and so advance one common stream.
 */
#include "engine/math/Random.h"

#include <cmath>

namespace zr {

namespace {

constexpr std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Advances x in place, so consecutive calls yield different words.
std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr float kTwoPi = 2.0f * Mathf::PI;

}  // namespace

void RandomSource::InitState(std::uint32_t seed) {
  std::uint64_t x = seed;
  std::uint64_t a = SplitMix64(x);
  std::uint64_t b = SplitMix64(x);
  _state.s[0] = static_cast<std::uint32_t>(a);
  _state.s[1] = static_cast<std::uint32_t>(a >> 32);
  _state.s[2] = static_cast<std::uint32_t>(b);
  _state.s[3] = static_cast<std::uint32_t>(b >> 32);
  // Zero words only ever produce zero words in NextUInt, so at least one bit must be set.
  if ((_state.s[0] | _state.s[1] | _state.s[2] | _state.s[3]) == 0) _state.s[0] = 1;
}

void RandomSource::SetState(const State& state) {
  if ((state.s[0] | state.s[1] | state.s[2] | state.s[3]) == 0) {
    InitState(kDefaultSeed);
    return;
  }
  _state = state;
}

std::uint32_t RandomSource::NextUInt() {
  std::uint32_t* s = _state.s;
  const std::uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
  // Both result and t need s[1] as it was before the updates, and each XOR below relies on the
  // words already changed above it.
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

float RandomSource::value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1 itself.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomSource::Range(float min, float max) {
  float r = min + (max - min) * value();
  // Rounding in the lerp must not step outside the range.
  return min <= max ? Mathf::Clamp(r, min, max) : Mathf::Clamp(r, max, min);
}

int RandomSource::Range(int min, int max) {
  // An empty range returns without drawing, so the stream does not advance.
  if (max <= min) return min;
  // Widened first because max - min can overflow an int.
  const std::uint32_t range = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  // Lemire's multiply-and-reject: unbiased for any range.
  std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * range;
  std::uint32_t low = static_cast<std::uint32_t>(m);
  if (low < range) {
    // This is 2^32 mod range: for a range of 6 it is 4, so low words 0 to 3 are redrawn. It is
    // always below range, so the outer test usually avoids the modulo.
    const std::uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(NextUInt()) * range;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

Vector3 RandomSource::onUnitSphere() {
  // Bands of equal height on a sphere have equal area, so a uniform z with a uniform angle covers
  // it evenly.
  float z = value() * 2.0f - 1.0f;
  float phi = value() * kTwoPi;
  float rxy = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
  return {rxy * std::cos(phi), rxy * std::sin(phi), z};
}

Vector3 RandomSource::insideUnitSphere() {
  Vector3 dir = onUnitSphere();
  // Volume grows with the cube of the radius; a draw of 0.125 maps to radius 0.5.
  return dir * std::cbrt(value());
}

Vector2 RandomSource::insideUnitCircle() {
  float phi = value() * kTwoPi;
  // Area grows with the square of the radius, so a draw of 0.25 maps to 0.5.
  float r = std::sqrt(value());
  return {r * std::cos(phi), r * std::sin(phi)};
}

Quaternion RandomSource::rotation() {
  // Shoemake's uniform random rotation from three uniforms.
  float u1 = value(), u2 = value() * kTwoPi, u3 = value() * kTwoPi;
  // The squares of a and b add up to 1, so the quaternion is already unit length apart from
  // rounding.
  float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)).normalized();
}

namespace Random {

RandomSource& shared() {
  // Constructed on the first call, so it is seeded before any use, even from another file's static
  // initialiser.
  static RandomSource source(RandomSource::kDefaultSeed);
  return source;
}

void InitState(std::uint32_t seed) { shared().InitState(seed); }
RandomSource::State state() { return shared().state(); }
void SetState(const RandomSource::State& state) { shared().SetState(state); }
float value() { return shared().value(); }
float Range(float min, float max) { return shared().Range(min, max); }
int Range(int min, int max) { return shared().Range(min, max); }
Vector3 insideUnitSphere() { return shared().insideUnitSphere(); }
Vector3 onUnitSphere() { return shared().onUnitSphere(); }
Vector2 insideUnitCircle() { return shared().insideUnitCircle(); }
Quaternion rotation() { return shared().rotation(); }

}  // namespace Random

}  // namespace zr
