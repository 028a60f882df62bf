#pragma once
// 4x4 float matrix, column-major like GL: element (row r, column c) is m[c * 4 + r], so
// m can be uploaded as is. Points are column vectors: M * p, and A * B applies B first.
//
// Camera conventions (as the engine's worldToCameraMatrix and projection matrices):
// view space is right-handed with the camera looking down -z, and Perspective/Ortho map
// it to GL clip space, where after the divide x, y and z all lie in [-1, 1] and the near
// plane goes to z = -1. WorldToCamera builds that view matrix from a camera's position
// and rotation (whose forward is +z in world space).
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace zr {

struct Matrix4x4 {
  // All zeros, like the engine's default matrix; use Matrix4x4::identity otherwise.
  float m[16] = {};

  constexpr Matrix4x4() = default;
  // Four columns.
  constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
      : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

  static const Matrix4x4 identity;
  static const Matrix4x4 zero;

  constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
  // Flat column-major index 0..15.
  constexpr float& operator[](int i) { return m[i]; }
  constexpr float operator[](int i) const { return m[i]; }

  constexpr Vector4 GetColumn(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
  constexpr Vector4 GetRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
  constexpr void SetColumn(int c, const Vector4& v) {
    m[c * 4] = v.x;
    m[c * 4 + 1] = v.y;
    m[c * 4 + 2] = v.z;
    m[c * 4 + 3] = v.w;
  }
  constexpr void SetRow(int r, const Vector4& v) {
    m[r] = v.x;
    m[4 + r] = v.y;
    m[8 + r] = v.z;
    m[12 + r] = v.w;
  }

  // Translation column.
  constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
  // Rotation of the upper 3x3 with the scale divided out (a mirroring is taken by x).
  Quaternion rotation() const;
  // Length of each basis column; x is negative when the matrix mirrors.
  Vector3 lossyScale() const;
  float determinant() const;
  // Zero matrix when not invertible.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  bool isIdentity() const;

  // Full transform with the divide by w (left undivided when w is 0).
  Vector3 MultiplyPoint(const Vector3& p) const;
  // Affine transform: ignores the bottom row (faster; for TRS matrices).
  constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  // Direction: no translation.
  constexpr Vector3 MultiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }

  // Translate * Rotate * Scale: scale first, then rotation, then translation.
  static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
  static Matrix4x4 Translate(const Vector3& v);
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 Scale(const Vector3& v);
  // GL perspective projection; fov is the vertical field of view in degrees.
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
  // GL orthographic projection of the view-space box (near/far are distances along -z).
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // Object-to-world matrix of something placed at `from` whose +z faces `to`, with its
  // up as close to `up` as possible (as the engine's LookAt; not a view matrix).
  static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);
  // World-to-view matrix of a camera at position with rotation: inverse of its
  // object-to-world transform, then z flipped so that the camera looks down -z.
  static Matrix4x4 WorldToCamera(const Vector3& position, const Quaternion& rotation);

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
  friend constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
  }
  // Column by column with the vectors' approximate ==.
  friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
  friend bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
};

inline constexpr Matrix4x4 Matrix4x4::identity{Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0),
                                               Vector4(0, 0, 0, 1)};
inline constexpr Matrix4x4 Matrix4x4::zero{};

}  // namespace zr
