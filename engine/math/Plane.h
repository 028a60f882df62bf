#pragma once
// Infinite plane: the points p with Dot(normal, p) + distance == 0.
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace zr {

struct Plane {
  Vector3 normal = Vector3::up;
  float distance = 0.0f;

  constexpr Plane() = default;
  // Through inPoint, facing inNormal (normalised).
  Plane(const Vector3& inNormal, const Vector3& inPoint)
      : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
  Plane(const Vector3& inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
  // Through three points; the normal follows the left-handed winding a, b, c
  // (clockwise seen from the side it points to).
  Plane(const Vector3& a, const Vector3& b, const Vector3& c) : Plane(Vector3::Cross(b - a, c - a), a) {}

  constexpr float GetDistanceToPoint(const Vector3& point) const {
    return Vector3::Dot(normal, point) + distance;
  }
  // True on the side the normal points to.
  constexpr bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
  constexpr bool SameSide(const Vector3& a, const Vector3& b) const { return GetSide(a) == GetSide(b); }
  constexpr Vector3 ClosestPointOnPlane(const Vector3& point) const {
    return point - normal * GetDistanceToPoint(point);
  }
  constexpr void Flip() {
    normal = -normal;
    distance = -distance;
  }
  constexpr Plane flipped() const {
    Plane p = *this;
    p.Flip();
    return p;
  }

  // Distance along the ray to the plane in `enter`. False when the ray is parallel
  // (enter 0) or the plane is behind it (enter negative, the hit behind the origin).
  bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace zr
