/*
 * Resamples a point list along a smooth curve through the given points. Interpolate shares the
 * requested count evenly among the segments and evaluates one formula per sample: a cubic for
 * inner segments, a quadratic for the first and last, where one neighbour is missing. No state is
 * kept between calls.
 */
#include "game/util/InterpolateReferencePointsService.h"

#include <string>

#include "engine/log/Log.h"

namespace MardleLib {

using zr::Vector3;

std::vector<Vector3> InterpolateReferencePointsService::Interpolate(const std::vector<Vector3>& points,
                                                                    int dividedCount) {
  if (points.size() < 2) {
    zr::Log::Warning("InterpolateReferencePointsService: " + std::to_string(points.size()) +
                     " point(s), at least two needed; returned unchanged");
    return points;
  }
  const int length = static_cast<int>(points.size());
  const int segments = length - 1;
  // The integer division drops the remainder: 5 points and a count of 10 give 4 segments of 10 / 4
  // = 2 samples, 8 in all. A count below 4 would give none, hence the fallback to one per segment.
  int total = segments * (dividedCount / segments);
  if (total <= 0) total = segments;
  const int perSegment = total / segments;

  // Two points have no third for the first segment's curve: mirroring the
  // start through the end (p1 + (p1 - p0)) turns it into the straight line.
  const Vector3 mirrored = points[1] * 2.0f - points[0];

  std::vector<Vector3> out;
  out.reserve(static_cast<size_t>(total));
  for (int i = 0; i < segments; ++i) {
    const size_t s = static_cast<size_t>(i);
    for (int j = 0; j < perSegment; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(perSegment);
      // This case must come first: with two points, segment 0 is also the last one, and
      // CatmullRomLast would read points[s - 1] before the start.
      if (i == 0)
        out.push_back(CatmullRomFirst(t, points[0], points[1], length > 2 ? points[2] : mirrored));
      else if (i == length - 2)
        out.push_back(CatmullRomLast(t, points[s - 1], points[s], points[s + 1]));
      else
        out.push_back(CatmullRom(t, points[s - 1], points[s], points[s + 1], points[s + 2]));
    }
  }
  // t stops short of 1, so the last sample lies before the end point and is replaced by it.
  out.back() = points.back();
  return out;
}

Vector3 InterpolateReferencePointsService::CatmullRom(float t, const Vector3& p0, const Vector3& p1,
                                                      const Vector3& p2, const Vector3& p3) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

// Meets CatmullRom at p1 with the same slope, (p2 - p0) / 2, so the join has no kink.
Vector3 InterpolateReferencePointsService::CatmullRomFirst(float t, const Vector3& p0, const Vector3& p1,
                                                           const Vector3& p2) {
  return 0.5f * (2.0f * p0 + (4.0f * p1 - 3.0f * p0 - p2) * t + (p0 - 2.0f * p1 + p2) * (t * t));
}

Vector3 InterpolateReferencePointsService::CatmullRomLast(float t, const Vector3& p0, const Vector3& p1,
                                                          const Vector3& p2) {
  return 0.5f * (2.0f * p1 + (p2 - p0) * t + (p0 - 2.0f * p1 + p2) * (t * t));
}

}  // namespace MardleLib
