/*
 * Computes launch velocities from the gravity's y. The angle version only finds the flight time,
 * then leaves the velocity to the time version.
 */
#include "game/util/VelocityHelper.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"

namespace MardleLib {

namespace {
bool Finite(const zr::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

zr::Vector3 VelocityHelper::CalcInitialVelocityWithTime(float time, const zr::Vector3& positionDelta) {
  const float g = zr::Physics::gravity().y;
  // With gravity y -10, time 2 and no height difference, y is 0 / 2 + 0.5 * 10 * 2 = 10 upward.
  const zr::Vector3 v{positionDelta.x / time, positionDelta.y / time - 0.5f * g * time,
                      positionDelta.z / time};
  return Finite(v) ? v : zr::Vector3::zero;
}

zr::Vector3 VelocityHelper::CalcInitialVelocity(float degree, const zr::Vector3& positionDelta) {
  const float g = zr::Physics::gravity().y;
  const float h = std::sqrt(positionDelta.x * positionDelta.x + positionDelta.z * positionDelta.z);
  const float t =
      std::sqrt(std::fabs(2 * (positionDelta.y - h * std::tan(degree * (zr::Mathf::PI / 180))) / g));
  // Written as !(t > 0) so that NaN is caught too; zero gravity can give NaN or infinity.
  if (!(t > 0) || !std::isfinite(t)) return zr::Vector3::zero;
  return CalcInitialVelocityWithTime(t, positionDelta);
}

}  // namespace MardleLib
