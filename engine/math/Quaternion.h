#pragma once
// Rotation quaternion (x, y, z, w) in the engine's left-handed frame. Angles are in
// degrees; Euler angles apply z first, then x, then y:
//   Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
// a * b applies b first, then a; q * v rotates v.
#include "engine/math/Vector3.h"

namespace zr {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  // Identity, not the engine's all-zero default: a zero quaternion is never a rotation,
  // and a forgotten initialiser should not collapse every vector it touches.
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const Quaternion identity;

  constexpr void Set(float newX, float newY, float newZ, float newW) {
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
  }

  // Each angle in [0, 360). Near x = +-90 (gimbal lock) z is reported as 0 and y carries
  // the whole turn about the vertical.
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& euler) { *this = Euler(euler); }
  // Unit length; identity when the length is (nearly) zero.
  Quaternion normalized() const;
  void Normalize() { *this = normalized(); }
  // Angle in degrees [0, 360] and unit axis; identity gives 0 and the right axis.
  void ToAngleAxis(float& angle, Vector3& axis) const;
  // This rotation made to turn fromDirection onto toDirection.
  void SetFromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
    *this = FromToRotation(fromDirection, toDirection);
  }
  void SetLookRotation(const Vector3& view, const Vector3& up = Vector3::up) {
    *this = LookRotation(view, up);
  }

  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
  // Identity when axis is (nearly) zero; the axis need not be normalised.
  static Quaternion AngleAxis(float angle, const Vector3& axis);
  // Rotation whose forward is `forward` and whose up is as close to `upwards` as it can be.
  // Identity for a zero forward; when forward and upwards are parallel, the shortest turn
  // from Vector3::forward.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up);
  // Shortest rotation turning fromDirection onto toDirection; half a turn about some
  // perpendicular axis when they are opposite; identity when either is zero.
  static Quaternion FromToRotation(const Vector3& fromDirection, const Vector3& toDirection);
  static Quaternion Inverse(const Quaternion& q);
  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees between two rotations (0 when they are equal under ==).
  static float Angle(const Quaternion& a, const Quaternion& b);
  // Spherical interpolation along the shorter arc.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Normalised linear interpolation along the shorter arc; cheaper than Slerp.
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Turns from towards to by at most maxDegreesDelta (negative moves away).
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

  // b applied first, then a.
  friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,  //
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,  //
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,  //
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
  }
  constexpr Quaternion& operator*=(const Quaternion& b) { return *this = *this * b; }

  // Approximate, like the engine: dot above 0.999999. Note that q and -q (the same
  // rotation) do not compare equal.
  friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) { return Dot(a, b) > 0.999999f; }
  friend constexpr bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace zr
