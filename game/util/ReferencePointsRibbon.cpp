#include "game/util/ReferencePointsRibbon.h"

#include <cmath>

namespace MardleLib::Ribbon {

Ring ComputeRing(const std::vector<zr::Vector3>& points, size_t i, const Shape& shape) {
  const zr::Vector3& p = points[i];
  const zr::Vector3 a = i > 0 ? p - points[i - 1] : zr::Vector3::zero;
  const zr::Vector3 b = i + 1 < points.size() ? points[i + 1] - p : zr::Vector3::zero;
  const zr::Vector3 t = a + b;
  const float length = t.magnitude();
  const zr::Vector3 d = length > 0.00001f ? t / length : zr::Vector3::zero;
  // Not normalised on purpose: a stretch along lhs has no width.
  const zr::Vector3 s = zr::Vector3::Cross(shape.lhs, d);
  const zr::Vector3 h = s * shape.width * 0.5f;
  // The thickness stays in world axes, it does not turn with the path.
  const zr::Vector3 k(0.0f, shape.height, shape.depth);
  return Ring{p - h, p - h - k, p + h, p + h - k};
}

void WriteSegment(const Ring& p, const Ring& c, zr::Vector3* out) {
  const zr::Vector3 v[kSegmentVertices] = {
      p[1], p[3], p[2], p[0],  // start cap
      c[0], c[2], c[3], c[1],  // end cap
      c[0], p[0], p[2], c[2],  // through the points
      c[3], p[3], p[1], c[1],  // offset by the thickness
      c[2], p[2], p[3], c[3],  // +h side
      p[1], p[0], c[0], c[1],  // -h side
  };
  for (int i = 0; i < kSegmentVertices; ++i) out[i] = v[i];
}

float SegmentV(size_t end, size_t count) {
  return 1.0f - std::fabs(static_cast<float>(end) / static_cast<float>(count - 1));
}

}  // namespace MardleLib::Ribbon
