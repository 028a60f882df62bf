// Ray queries of Bounds and Plane.
#include <cmath>
#include <utility>

#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"

namespace zr {

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  // Slab test. An axis the ray runs parallel to is either always inside its slab or never.
  const Vector3& o = ray.origin();
  const Vector3& d = ray.direction();
  Vector3 lo = min(), hi = max();
  float tEnter = -Mathf::Infinity;
  float tExit = Mathf::Infinity;
  for (int axis = 0; axis < 3; ++axis) {
    float oa = o[axis], da = d[axis];
    if (Mathf::Abs(da) < 1e-12f) {
      if (oa < lo[axis] || oa > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - oa) / da;
    float t1 = (hi[axis] - oa) / da;
    if (t0 > t1) std::swap(t0, t1);
    tEnter = Mathf::Max(tEnter, t0);
    tExit = Mathf::Min(tExit, t1);
    if (tEnter > tExit) return false;
  }
  if (tExit < 0.0f) return false;  // box entirely behind the origin
  distance = Mathf::Max(tEnter, 0.0f);
  return true;
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
  float vdot = Vector3::Dot(ray.direction(), normal);
  float ndot = -Vector3::Dot(ray.origin(), normal) - distance;
  if (Mathf::Approximately(vdot, 0.0f)) {
    enter = 0.0f;
    return false;
  }
  enter = ndot / vdot;
  return enter > 0.0f;
}

}  // namespace zr
