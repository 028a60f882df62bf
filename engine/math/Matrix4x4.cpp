/*
 * Builds, combines, inverts and takes apart 4x4 transforms. Elements sit column by column, so row
 * r of column c is m[c * 4 + r] and a translation occupies m[12] to m[14]. Vectors are columns on
 * the right, so in a product the right-hand matrix acts first. TRS, LookAt and WorldToCamera are
 * assembled from the simpler builders, while rotation and lossyScale read the parts back out of
 * the columns.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace zr {

namespace {

// Takes the top three rows of column c, leaving out the bottom one.
Vector3 Column3(const Matrix4x4& a, int c) { return {a.m[c * 4], a.m[c * 4 + 1], a.m[c * 4 + 2]}; }

}  // namespace

// Each result element is row r of a times column c of b. The sum goes into a separate matrix, so
// the operands may be the same object.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 out;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      out.m[c * 4 + r] = a.m[r] * b.m[c * 4] + a.m[4 + r] * b.m[c * 4 + 1] + a.m[8 + r] * b.m[c * 4 + 2] +
                         a.m[12 + r] * b.m[c * 4 + 3];
    }
  }
  return out;
}

// Compares whole columns with the vector type's own operator, whereas isIdentity compares raw
// floats exactly.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int c = 0; c < 4; ++c) {
    if (a.GetColumn(c) != b.GetColumn(c)) return false;
  }
  return true;
}

// Expands over pairs of rows: s0 to s5 are the 2x2 minors of rows 0 and 1, c0 to c5 those of rows
// 2 and 3. Each s is multiplied by the c built from the other two columns, so the indices in every
// product add up to 5. Casting the first factor makes the products double before any rounding to
// float.
float Matrix4x4::determinant() const {
  const Matrix4x4& a = *this;
  double s0 = double(a(0, 0)) * a(1, 1) - double(a(1, 0)) * a(0, 1);
  double s1 = double(a(0, 0)) * a(1, 2) - double(a(1, 0)) * a(0, 2);
  double s2 = double(a(0, 0)) * a(1, 3) - double(a(1, 0)) * a(0, 3);
  double s3 = double(a(0, 1)) * a(1, 2) - double(a(1, 1)) * a(0, 2);
  double s4 = double(a(0, 1)) * a(1, 3) - double(a(1, 1)) * a(0, 3);
  double s5 = double(a(0, 2)) * a(1, 3) - double(a(1, 2)) * a(0, 3);
  double c5 = double(a(2, 2)) * a(3, 3) - double(a(3, 2)) * a(2, 3);
  double c4 = double(a(2, 1)) * a(3, 3) - double(a(3, 1)) * a(2, 3);
  double c3 = double(a(2, 1)) * a(3, 2) - double(a(3, 1)) * a(2, 2);
  double c2 = double(a(2, 0)) * a(3, 3) - double(a(3, 0)) * a(2, 3);
  double c1 = double(a(2, 0)) * a(3, 2) - double(a(3, 0)) * a(2, 2);
  double c0 = double(a(2, 0)) * a(3, 1) - double(a(3, 0)) * a(2, 1);
  return static_cast<float>(s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0);
}

Matrix4x4 Matrix4x4::inverse() const {
  // Cofactors from the 2x2 minors of the top and bottom row pairs, in double so that
  // near-singular camera matrices keep their precision.
  const Matrix4x4& a = *this;
  // Widens each element on reading, so all the products below are computed in double.
  auto e = [&a](int r, int c) { return static_cast<double>(a(r, c)); };
  double s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
  double s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
  double s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
  double s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
  double s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
  double s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
  double c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
  double c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
  double c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
  double c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
  double c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
  double c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
  double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // Only an exactly zero or non-finite determinant counts as non-invertible; a tiny one is still
  // inverted. Callers detect failure by comparing with zero.
  if (det == 0.0 || !std::isfinite(det)) return zero;
  double k = 1.0 / det;

  Matrix4x4 o;
  // Divides each cofactor by the determinant and narrows to float only at the end. Row and column
  // are already those of the inverse, so no transpose follows.
  auto set = [&o, k](int r, int c, double v) { o(r, c) = static_cast<float>(v * k); };
  set(0, 0, e(1, 1) * c5 - e(1, 2) * c4 + e(1, 3) * c3);
  set(0, 1, -e(0, 1) * c5 + e(0, 2) * c4 - e(0, 3) * c3);
  set(0, 2, e(3, 1) * s5 - e(3, 2) * s4 + e(3, 3) * s3);
  set(0, 3, -e(2, 1) * s5 + e(2, 2) * s4 - e(2, 3) * s3);
  set(1, 0, -e(1, 0) * c5 + e(1, 2) * c2 - e(1, 3) * c1);
  set(1, 1, e(0, 0) * c5 - e(0, 2) * c2 + e(0, 3) * c1);
  set(1, 2, -e(3, 0) * s5 + e(3, 2) * s2 - e(3, 3) * s1);
  set(1, 3, e(2, 0) * s5 - e(2, 2) * s2 + e(2, 3) * s1);
  set(2, 0, e(1, 0) * c4 - e(1, 1) * c2 + e(1, 3) * c0);
  set(2, 1, -e(0, 0) * c4 + e(0, 1) * c2 - e(0, 3) * c0);
  set(2, 2, e(3, 0) * s4 - e(3, 1) * s2 + e(3, 3) * s0);
  set(2, 3, -e(2, 0) * s4 + e(2, 1) * s2 - e(2, 3) * s0);
  set(3, 0, -e(1, 0) * c3 + e(1, 1) * c1 - e(1, 2) * c0);
  set(3, 1, e(0, 0) * c3 - e(0, 1) * c1 + e(0, 2) * c0);
  set(3, 2, -e(3, 0) * s3 + e(3, 1) * s1 - e(3, 2) * s0);
  set(3, 3, e(2, 0) * s3 - e(2, 1) * s1 + e(2, 2) * s0);
  return o;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 o;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) o(r, c) = (*this)(c, r);
  }
  return o;
}

bool Matrix4x4::isIdentity() const {
  for (int i = 0; i < 16; ++i) {
    if (m[i] != identity.m[i]) return false;
  }
  return true;
}

Quaternion Matrix4x4::rotation() const {
  // The y and z columns fix the rotation; LookRotation orthonormalises them (forward
  // exact, up as close as it can be). A mirroring lands in the x column, as lossyScale says.
  return Quaternion::LookRotation(Column3(*this, 2), Column3(*this, 1));
}

// Uses the lengths of the columns, which carry no sign. A negative triple product means the matrix
// mirrors, and the sign is put on x whichever axis caused it: Scale(2, -3, 4) reads back as (-2,
// 3, 4).
Vector3 Matrix4x4::lossyScale() const {
  Vector3 c0 = Column3(*this, 0);
  Vector3 c1 = Column3(*this, 1);
  Vector3 c2 = Column3(*this, 2);
  float sx = c0.magnitude();
  if (Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0.0f) sx = -sx;
  return {sx, c1.magnitude(), c2.magnitude()};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
  float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
  float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
  float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  // A point with w of 0 has no finite projection, so it is returned undivided. For affine matrices
  // w is 1 and the division changes nothing.
  if (w == 0.0f) return {x, y, z};
  float inv = 1.0f / w;
  return {x * inv, y * inv, z * inv};
}

// Scaling the rotation's columns gives the product of rotation and scale without a full multiply,
// so a point is scaled first, then rotated, then moved.
Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
  Matrix4x4 r = Rotate(rot);
  Matrix4x4 o;
  for (int i = 0; i < 4; ++i) {
    o.m[i] = r.m[i] * scale.x;
    o.m[4 + i] = r.m[4 + i] * scale.y;
    o.m[8 + i] = r.m[8 + i] * scale.z;
  }
  o.m[12] = pos.x;
  o.m[13] = pos.y;
  o.m[14] = pos.z;
  o.m[15] = 1.0f;
  return o;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
  Matrix4x4 o = identity;
  o.m[12] = v.x;
  o.m[13] = v.y;
  o.m[14] = v.z;
  return o;
}

// Expects a unit quaternion; another length would bring scale and skew into the result. A quarter
// turn about z has z = w = 0.7071, so zz and wz are both about 1 and the first column becomes (0,
// 1, 0): x turns into y.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
  float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  Matrix4x4 o;
  o(0, 0) = 1.0f - (yy + zz);
  o(1, 0) = xy + wz;
  o(2, 0) = xz - wy;
  o(0, 1) = xy - wz;
  o(1, 1) = 1.0f - (xx + zz);
  o(2, 1) = yz + wx;
  o(0, 2) = xz + wy;
  o(1, 2) = yz - wx;
  o(2, 2) = 1.0f - (xx + yy);
  o(3, 3) = 1.0f;
  return o;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
  Matrix4x4 o;
  o(0, 0) = v.x;
  o(1, 1) = v.y;
  o(2, 2) = v.z;
  o(3, 3) = 1.0f;
  return o;
}

// Maps view-space z from -zNear to -zFar onto -1 to 1 after the divide by w. With planes 1 and 3,
// depth is -2 and the z row holds -2 and -3: z = -1 gives -1 / 1 and z = -3 gives 3 / 3. The
// planes must differ and aspect must not be 0.
Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
  double f = 1.0 / std::tan(double(fovDegrees) * Mathf::Deg2Rad * 0.5);
  double depth = double(zNear) - double(zFar);
  Matrix4x4 o;
  o(0, 0) = static_cast<float>(f / aspect);
  o(1, 1) = static_cast<float>(f);
  o(2, 2) = static_cast<float>((double(zFar) + zNear) / depth);
  o(2, 3) = static_cast<float>(2.0 * zFar * zNear / depth);
  // Copies -z into w, so the later divide shrinks things with distance.
  o(3, 2) = -1.0f;
  return o;
}

// Maps the box onto -1 to 1 on each axis: with left 0 and right 10, x is scaled by 0.2 and shifted
// by -1. Opposite planes must differ. z is negated because the view looks down -z.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 o = identity;
  o(0, 0) = 2.0f / (right - left);
  o(1, 1) = 2.0f / (top - bottom);
  o(2, 2) = -2.0f / (zFar - zNear);
  o(0, 3) = -(right + left) / (right - left);
  o(1, 3) = -(top + bottom) / (top - bottom);
  o(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return o;
}

// Places an object at from with its forward axis towards to. This is a local-to-world matrix, not
// a view matrix; WorldToCamera builds the latter.
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

Matrix4x4 Matrix4x4::WorldToCamera(const Vector3& position, const Quaternion& rotation) {
  // Undoes the camera's placement in reverse order: the translation is removed first, then the
  // rotation.
  Matrix4x4 view = Rotate(Quaternion::Inverse(rotation)) * Translate(-position);
  // The engine's cameras face +z, GL view space faces -z.
  for (int c = 0; c < 4; ++c) view(2, c) = -view(2, c);
  return view;
}

}  // namespace zr
