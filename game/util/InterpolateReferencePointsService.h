#pragma once
// Catmull-Rom resampling of a point list: `dividedCount` points (truncated to
// a multiple of the segment count, at least one per segment), the last one
// exactly the last input point. Not used by the line drawing; kept with the
// mesh builder as part of the library.
#include <vector>

#include "engine/math/Vector3.h"

namespace MardleLib {

class InterpolateReferencePointsService {
 public:
  // Fewer than two points: logged, and the input comes back unchanged.
  static std::vector<zr::Vector3> Interpolate(const std::vector<zr::Vector3>& points, int dividedCount);

  static zr::Vector3 CatmullRom(float t, const zr::Vector3& p0, const zr::Vector3& p1, const zr::Vector3& p2,
                                const zr::Vector3& p3);
  static zr::Vector3 CatmullRomFirst(float t, const zr::Vector3& p0, const zr::Vector3& p1, const zr::Vector3& p2);
  static zr::Vector3 CatmullRomLast(float t, const zr::Vector3& p0, const zr::Vector3& p1, const zr::Vector3& p2);
};

}  // namespace MardleLib
