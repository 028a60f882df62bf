#pragma once
// Half-line from an origin along a unit direction.
#include "engine/math/Vector3.h"

namespace zr {

class Ray {
 public:
  constexpr Ray() = default;
  // The direction is normalised; a zero direction stays zero.
  Ray(const Vector3& origin, const Vector3& direction)
      : _origin(origin), _direction(direction.normalized()) {}

  constexpr const Vector3& origin() const { return _origin; }
  constexpr const Vector3& direction() const { return _direction; }
  constexpr void SetOrigin(const Vector3& origin) { _origin = origin; }
  void SetDirection(const Vector3& direction) { _direction = direction.normalized(); }

  // The point `distance` units along the ray.
  constexpr Vector3 GetPoint(float distance) const { return _origin + _direction * distance; }

 private:
  Vector3 _origin;
  Vector3 _direction = Vector3::forward;
};

}  // namespace zr
