#pragma once
// Launch velocities for ballistic throws under the 3D physics gravity (its y).
// A throw that cannot be solved (no flight time, gravity zero) gives zero.
#include "engine/math/Vector3.h"

namespace MardleLib {

class VelocityHelper {
 public:
  // The velocity that covers positionDelta in `time` seconds.
  static zr::Vector3 CalcInitialVelocityWithTime(float time, const zr::Vector3& positionDelta);
  // The velocity that reaches positionDelta along a parabola leaving at
  // `degree` above the horizontal.
  static zr::Vector3 CalcInitialVelocity(float degree, const zr::Vector3& positionDelta);
};

}  // namespace MardleLib
