/*
 * Provides a four-float value type whose arithmetic, blending and comparison treat w like the
 * other components. The small operations are constexpr and defined in place, while normalized,
 * MoveTowards and Project are only declared here and defined out of line. Lengths build on
 * sqrMagnitude, and Lerp builds on LerpUnclamped. Implicit conversions link it to the 2D and 3D
 * vectors in both directions, so a value can lose components without a cast.
 */
#pragma once
// 4D vector (shader parameters, homogeneous points, matrix columns).
#include <cassert>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace zr {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // w keeps its default of 0 here, so a homogeneous point needs the four-argument constructor with
  // w = 1.
  constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector4(float x_, float y_) : x(x_), y(y_) {}
  // As in the engine: lower dimensions fill with zeros, higher ones drop components.
  constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT(google-explicit-constructor)
  constexpr Vector4(Vector2 v) : x(v.x), y(v.y) {}                 // NOLINT(google-explicit-constructor)
  // Drops w without dividing by it, so a projected point must be divided by w before converting.
  constexpr operator Vector3() const { return {x, y, z}; }         // NOLINT(google-explicit-constructor)
  constexpr operator Vector2() const { return {x, y}; }            // NOLINT(google-explicit-constructor)

  // Only declared here, because the struct is still incomplete at this point and cannot yet be a
  // constexpr object. The definitions follow the struct.
  static const Vector4 zero;
  static const Vector4 one;
  static const Vector4 positiveInfinity;
  static const Vector4 negativeInfinity;

  // Index 0..3 is x, y, z, w; any other index is a programming error (asserts, then gives x).
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 4);
    // Members are chosen by name rather than by stepping a pointer from x, and the returned
    // reference lets callers write through the index.
    return i == 1 ? y : (i == 2 ? z : (i == 3 ? w : x));
  }
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 4);
    return i == 1 ? y : (i == 2 ? z : (i == 3 ? w : x));
  }

  constexpr void Set(float newX, float newY, float newZ, float newW) {
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
  }

  // Enough for comparing lengths, since it avoids the square root.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
  // Zero when the length is below 1e-5.
  Vector4 normalized() const;
  void Normalize() { *this = normalized(); }

  constexpr Vector4& operator+=(const Vector4& b) {
    x += b.x;
    y += b.y;
    z += b.z;
    w += b.w;
    return *this;
  }
  constexpr Vector4& operator-=(const Vector4& b) {
    x -= b.x;
    y -= b.y;
    z -= b.z;
    w -= b.w;
    return *this;
  }
  constexpr Vector4& operator*=(float d) {
    x *= d;
    y *= d;
    z *= d;
    w *= d;
    return *this;
  }
  // The divisor is not tested, so callers must rule out zero first, as normalized() does with its
  // length check.
  constexpr Vector4& operator/=(float d) {
    x /= d;
    y /= d;
    z /= d;
    w /= d;
    return *this;
  }

  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Distance(const Vector4& a, const Vector4& b) {
    return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).magnitude();
  }
  // t outside 0..1 extrapolates: from 2 to 6 at t = 1.5 a component becomes 8, where Lerp stops at
  // 6.
  static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
  static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
  static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  // Works per component, so the result may equal neither input: (1, 5, 0, 0) and (3, 2, 0, 0) give
  // (1, 2, 0, 0).
  static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
  }
  static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
  }
  // Zero when onNormal is zero.
  static Vector4 Project(const Vector4& a, const Vector4& onNormal);

  // Hidden friends so that overloads of the other vector types are never picked by conversion.
  friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
  }
  friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
  }
  friend constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
  friend constexpr Vector4 operator*(const Vector4& a, float d) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
  }
  friend constexpr Vector4 operator*(float d, const Vector4& a) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
  }
  friend constexpr Vector4 operator/(const Vector4& a, float d) {
    return {a.x / d, a.y / d, a.z / d, a.w / d};
  }
  // Approximate: squared distance below 1e-10.
  friend constexpr bool operator==(const Vector4& a, const Vector4& b) {
    // A difference of 0.000005 in one component squares to 2.5e-11 and counts as equal. Such
    // equality does not chain: a == b and b == c do not imply a == c, so it is unsuitable for
    // hashing or ordered keys.
    return (a - b).sqrMagnitude() < 9.99999944e-11f;
  }
  friend constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }
};

// inline lets every source file that includes this header share one definition of the constant.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};
// A natural start for a running Min, as any finite component replaces it; negativeInfinity does
// the same for Max.
inline constexpr Vector4 Vector4::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity,
                                                   Mathf::Infinity};
inline constexpr Vector4 Vector4::negativeInfinity{-Mathf::Infinity, -Mathf::Infinity, -Mathf::Infinity,
                                                   -Mathf::Infinity};

}  // namespace zr
