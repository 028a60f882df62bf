/*
 * Moves a position along a path by turning eased progress into a distance, and that distance into
 * a point. Startup reads the starting position and builds the point list and the distance table;
 * RenderLoop depends on both. The table maps distance to a curve parameter whose whole part is the
 * segment and whose fraction is the place within it.
 */
#include "engine/tween/PathTween.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace zr {

PathTween::PathTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                     std::vector<Vector3> waypoints, float duration, PathType type, int resolution)
    : _getter(std::move(getter)),
      _setter(std::move(setter)),
      _waypoints(std::move(waypoints)),
      _type(type),
      _resolution(std::max(1, resolution)) {
  settings.duration = duration;
  if (_waypoints.empty()) Log::Warning("Tweens: a path tween without waypoints stays where it starts");
}

void PathTween::Release() {
  _getter = nullptr;
  _setter = nullptr;
  Tween::Release();
}

bool PathTween::Startup() {
  if (!_getter || !_setter) return false;
  const Vector3 start = _getter();
  _points.clear();
  _points.push_back(start);
  for (const Vector3& w : _waypoints) _points.push_back(settings.relative ? start + w : w);

  _samples.clear();
  const int segments = static_cast<int>(_points.size()) - 1;
  // A straight segment needs only its end point, because distance grows evenly along it.
  const int steps = _type == PathType::Linear ? 1 : _resolution;
  float distance = 0.f;
  Vector3 previous = _points.front();
  _samples.push_back({0.f, 0.f});
  for (int s = 0; s < segments; ++s) {
    for (int j = 1; j <= steps; ++j) {
      // With 4 steps, segment 1 at j = 2 gives parameter 1.5.
      const float param = static_cast<float>(s) + static_cast<float>(j) / static_cast<float>(steps);
      const Vector3 p = PointAtParam(param);
      distance += Vector3::Distance(previous, p);
      previous = p;
      _samples.push_back({distance, param});
    }
  }
  return true;
}

Vector3 PathTween::ControlPoint(int index) const {
  const int last = static_cast<int>(_points.size()) - 1;
  // Past the ends, mirror the neighbouring point so the curve leaves and
  // arrives along its first and last segments.
  if (index < 0) return _points[0] * 2.f - _points[std::min(1, last)];
  if (index > last) return _points[last] * 2.f - _points[std::max(0, last - 1)];
  return _points[index];
}

Vector3 PathTween::PointAtParam(float param) const {
  const int segments = static_cast<int>(_points.size()) - 1;
  if (segments <= 0) return _points.empty() ? Vector3{} : _points[0];
  param = std::clamp(param, 0.f, static_cast<float>(segments));
  // At the very end floor gives one segment too many: with 3 segments, parameter 3 becomes segment
  // 2 with u = 1, so i + 1 stays a valid index.
  const int i = std::min(segments - 1, static_cast<int>(std::floor(param)));
  const float u = param - static_cast<float>(i);
  if (_type == PathType::Linear) return Vector3::LerpUnclamped(_points[i], _points[i + 1], u);
  const Vector3 p0 = ControlPoint(i - 1), p1 = ControlPoint(i), p2 = ControlPoint(i + 1), p3 = ControlPoint(i + 2);
  const float u2 = u * u, u3 = u2 * u;
  // Uniform Catmull-Rom: u = 0 gives p1 and u = 1 gives p2, so the curve passes through every
  // waypoint and neighbouring segments meet.
  return (p1 * 2.f + (p2 - p0) * u + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * u2 +
          (p1 * 3.f - p0 - p2 * 3.f + p3) * u3) *
         0.5f;
}

Vector3 PathTween::PointAtDistance(float distance) const {
  if (_samples.size() < 2) return _points.empty() ? Vector3{} : _points[0];
  distance = std::clamp(distance, 0.f, length());
  // Finds the first sample strictly beyond the distance. The first sample is at 0, so a found one
  // always has a predecessor; at full length none is found.
  auto after = std::upper_bound(_samples.begin(), _samples.end(), distance,
                                [](float d, const Sample& s) { return d < s.distance; });
  if (after == _samples.end()) return PointAtParam(_samples.back().param);
  const Sample& b = *after;
  const Sample& a = *(after - 1);
  const float span = b.distance - a.distance;
  const float f = span > 0.f ? (distance - a.distance) / span : 0.f;
  // With samples (0, 0), (10, 1) and (40, 2), distance 25 lies halfway between the last two and
  // gives parameter 1.5.
  return PointAtParam(a.param + (b.param - a.param) * f);
}

void PathTween::RenderLoop(int loop, double position) {
  const float e = std::clamp(EvaluateEase(LoopFraction(loop, position)), 0.f, 1.f);
  Vector3 p = PointAtDistance(e * length());
  // Each incremental loop begins where the last one ended: if the path runs from x = 0 to x = 10,
  // loop 2 is shifted by 20.
  if (settings.loopType == LoopType::Incremental && loop > 0 && !_points.empty())
    p += (_points.back() - _points.front()) * static_cast<float>(loop);
  _setter(p);
}

}  // namespace zr
