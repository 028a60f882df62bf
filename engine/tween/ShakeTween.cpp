/*
 * Plays a list of offsets as keyframes on top of a start value, and builds such lists for shakes
 * and punches. ShakeOffsets or PunchOffsets makes the list up front; when an OffsetTween starts,
 * its starter reads the value and returns the function to which RenderLoop passes each blended
 * offset.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

namespace zr {

OffsetTween::OffsetTween(OffsetStarter starter, std::vector<Vector3> offsets, float duration)
    : _starter(std::move(starter)), _offsets(std::move(offsets)) {
  settings.duration = duration;
  if (_offsets.empty()) _offsets.push_back(Vector3{});
}

void OffsetTween::Release() {
  _starter = nullptr;
  _apply = nullptr;
  Tween::Release();
}

bool OffsetTween::Startup() {
  if (!_starter) return false;
  _apply = _starter();
  return static_cast<bool>(_apply);
}

// With 4 offsets and t = 0.6, x is 2.4, so the result is an eased 0.4 of the way from offset 1 to
// offset 2. At t = 1 the clamp keeps i at 3, with the hop input at 1.
void OffsetTween::RenderLoop(int loop, double position) {
  const float t = LoopFraction(loop, position);
  const int n = static_cast<int>(_offsets.size());
  const float x = t * static_cast<float>(n);
  const int i = std::clamp(static_cast<int>(std::floor(x)), 0, n - 1);
  const float hop = EvaluateEase(std::clamp(x - static_cast<float>(i), 0.f, 1.f));
  const Vector3 from = i > 0 ? _offsets[i - 1] : Vector3{};
  _apply(Vector3::LerpUnclamped(from, _offsets[i], hop));
}

namespace {
// At least 2, for one peak and the closing zero; this also keeps n - 1 from being a zero divisor.
int KeyframeCount(float duration, int vibrato) {
  return std::max(2, static_cast<int>(std::lround(static_cast<double>(std::max(0, vibrato)) * std::max(0.f, duration))));
}
}  // namespace

std::vector<Vector3> ShakeOffsets(float duration, const Vector3& strength, int vibrato, float randomness,
                                  bool fadeOut) {
  const int n = KeyframeCount(duration, vibrato);
  randomness = Mathf::Clamp(randomness, 0.f, 180.f);
  std::vector<Vector3> offsets;
  offsets.reserve(static_cast<size_t>(n));
  Vector3 direction = Random::onUnitSphere();
  for (int i = 0; i < n - 1; ++i) {
    const float amplitude = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(n - 1) : 1.f;
    offsets.push_back(Vector3::Scale(direction, strength) * amplitude);
    // Next: back the other way, turned about a random axis square to it.
    Vector3 axis = Vector3::Cross(direction, Random::onUnitSphere());
    // The cross product vanishes if the random vector is parallel to direction, and the one with
    // up if direction is vertical; right is then square to it.
    if (axis.sqrMagnitude() < 1e-8f) axis = Vector3::Cross(direction, Vector3::up);
    if (axis.sqrMagnitude() < 1e-8f) axis = Vector3::right;
    const float angle = Random::Range(-randomness, randomness);
    direction = (Quaternion::AngleAxis(angle, axis) * -direction).normalized();
    if (direction.sqrMagnitude() < 0.5f) direction = Vector3::up;
  }
  offsets.push_back(Vector3{});
  return offsets;
}

// With n = 5 and elasticity 0.5, punch is multiplied by 1, -0.375, 0.5, -0.125 and 0.
std::vector<Vector3> PunchOffsets(float duration, const Vector3& punch, int vibrato, float elasticity) {
  const int n = KeyframeCount(duration, vibrato);
  elasticity = Mathf::Clamp01(elasticity);
  std::vector<Vector3> offsets;
  offsets.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n - 1; ++i) {
    const float amplitude = 1.f - static_cast<float>(i) / static_cast<float>(n - 1);
    offsets.push_back(punch * (amplitude * ((i & 1) ? -elasticity : 1.f)));
  }
  offsets.push_back(Vector3{});
  return offsets;
}

}  // namespace zr
