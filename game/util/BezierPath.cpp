/*
 * Turns the control points into cubic segments and samples them into world-space vertices.
 * Vertices takes the length from vertexCount and each entry from GetVertex, which maps the flat
 * index to a segment and a parameter, has EvaluateLocal compute the local point and applies the
 * object's transform last. Nothing is cached, so a changed point or pose shows in the next call.
 */
#include "game/util/BezierPath.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"

namespace MardleLib {

void BezierPath::ControlPoint::Fields(zr::FieldVisitor& f) {
  f("position", position);
  f("handleIn", handleIn);
  f("handleOut", handleOut);
}

void BezierPath::Fields(zr::FieldVisitor& f) {
  f("_ControlPoints", _ControlPoints);
  f("_Closed", _Closed);
  f("_SamplesPerSegment", _SamplesPerSegment);
}

int BezierPath::segmentCount() const {
  const int points = static_cast<int>(_ControlPoints.size());
  if (points < 2) return 0;
  // Closing adds the segment from the last point back to the first: 4 points give 4 segments
  // closed and 3 open.
  return _Closed ? points : points - 1;
}

zr::Vector3 BezierPath::EvaluateLocal(int segment, float t) const {
  const int points = static_cast<int>(_ControlPoints.size());
  if (points == 0) return zr::Vector3::zero;
  // The double modulo also wraps negative segments: with 4 points, segment -1 runs from point 3 to
  // point 0.
  const ControlPoint& a = _ControlPoints[((segment % points) + points) % points];
  const ControlPoint& b = _ControlPoints[(((segment + 1) % points) + points) % points];
  const zr::Vector3 p0 = a.position, p1 = a.position + a.handleOut;
  const zr::Vector3 p2 = b.position + b.handleIn, p3 = b.position;
  const float u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

int BezierPath::vertexCount() const {
  const int segments = segmentCount();
  if (segments == 0) return static_cast<int>(_ControlPoints.size());
  // The extra vertex is the end of the last segment: 2 segments of 10 samples give 21.
  return segments * std::max(1, _SamplesPerSegment) + 1;
}

zr::Vector3 BezierPath::GetVertex(int index) const {
  const int segments = segmentCount();
  zr::Vector3 local;
  if (segments == 0) {
    if (_ControlPoints.empty()) return transform().position();
    local = _ControlPoints.front().position;
  } else {
    const int samples = std::max(1, _SamplesPerSegment);
    index = std::clamp(index, 0, segments * samples);
    // The last index would land one segment past the end, so it stays in the last one with t = 1:
    // with 2 segments of 10, index 20 gives segment 1 and t = 10 / 10.
    const int segment = std::min(index / samples, segments - 1);
    const float t = static_cast<float>(index - segment * samples) / static_cast<float>(samples);
    local = EvaluateLocal(segment, t);
  }
  return transform().TransformPoint(local);
}

std::vector<zr::Vector3> BezierPath::Vertices() const {
  std::vector<zr::Vector3> vertices;
  const int count = vertexCount();
  vertices.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) vertices.push_back(GetVertex(i));
  return vertices;
}

}  // namespace MardleLib
