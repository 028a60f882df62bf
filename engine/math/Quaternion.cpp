/*
 * Builds rotations from Euler angles, an axis and angle, or directions, reads them back, and
 * interpolates between them. No state is kept, so each result depends only on its arguments. Much
 * of the arithmetic runs in double and is narrowed to float at the end, and several paths finish
 * in NormalizedOrIdentity, which turns a vanishing length into identity instead of dividing by it.
 * Slerp and Lerp clamp t and hand over to their unclamped forms, while RotateTowards turns the
 * result of Angle into a fraction for SlerpUnclamped.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace zr {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

// Degrees wrapped into [0, 360), never -0 and never 360 after rounding to float.
float WrapDegrees(double radians) {
  double deg = std::fmod(radians * kRadToDeg, 360.0);
  // fmod keeps the sign of its input, so -90 arrives here as -90 and becomes 270.
  if (deg < 0.0) deg += 360.0;
  float out = static_cast<float>(deg + 0.0);
  // A tiny negative angle such as -1e-9 becomes 359.999999999 above, which rounds to 360 as a
  // float, so it is folded back to 0.
  if (out >= 360.0f) out = 0.0f;
  return out;
}

Quaternion Negated(const Quaternion& q) { return {-q.x, -q.y, -q.z, -q.w}; }

Quaternion NormalizedOrIdentity(double x, double y, double z, double w) {
  double n = std::sqrt(x * x + y * y + z * z + w * w);
  if (n < 1e-12) return Quaternion::identity;
  return {static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n),
          static_cast<float>(w / n)};
}

}  // namespace

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  // Closed form of AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward),
  // worked in double so large angles keep their precision.
  double hx = ex * kDegToRad * 0.5, hy = ey * kDegToRad * 0.5, hz = ez * kDegToRad * 0.5;
  double sx = std::sin(hx), cx = std::cos(hx);
  double sy = std::sin(hy), cy = std::cos(hy);
  double sz = std::sin(hz), cz = std::cos(hz);
  // Euler(0, 90, 0) has sy = cy = 0.7071 and cx = cz = 1, which gives (0, 0.7071, 0, 0.7071).
  return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::eulerAngles() const {
  double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
  if (n < 1e-12) return Vector3::zero;
  double qx = x / n, qy = y / n, qz = z / n, qw = w / n;

  // Rotation matrix entries of R = Ry * Rx * Rz that the decomposition needs:
  //   m12 = -sin(x); (m10, m11) = cos(x) * (sin z, cos z); (m02, m22) = cos(x) * (sin y, cos y).
  double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  double m01 = 2.0 * (qx * qy - qw * qz);
  double m02 = 2.0 * (qx * qz + qw * qy);
  double m10 = 2.0 * (qx * qy + qw * qz);
  double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  double m12 = 2.0 * (qy * qz - qw * qx);
  double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

  double sinX = -m12;
  // The root is never negative, so x comes out between -90 and 90 before wrapping, and other
  // inputs return as an equivalent triple: Euler(120, 0, 0) reads back as (60, 180, 180).
  double cosX = std::sqrt(m10 * m10 + m11 * m11);
  double ax, ay, az;
  if (cosX < 1e-5) {
    // Gimbal lock: y and z turn about the same axis, so give the whole turn to y.
    ax = sinX > 0.0 ? kPi * 0.5 : -kPi * 0.5;
    // With x at 90 these entries hold the sine and cosine of y - z, and at -90 those of y + z once
    // m01 is negated. Euler(90, 30, 10) therefore reads back as (90, 20, 0).
    ay = sinX > 0.0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
    az = 0.0;
  } else {
    ax = std::atan2(sinX, cosX);
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  }
  return {WrapDegrees(ax), WrapDegrees(ay), WrapDegrees(az)};
}

Quaternion Quaternion::normalized() const { return NormalizedOrIdentity(x, y, z, w); }

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  Quaternion q = normalized();
  // Rounding can leave w just outside [-1, 1], where acos would return NaN.
  double cw = q.w < -1.0f ? -1.0 : (q.w > 1.0f ? 1.0 : double(q.w));
  angle = static_cast<float>(2.0 * std::acos(cw) * kRadToDeg);
  double s = std::sqrt(1.0 - cw * cw);
  // The sine of the half angle vanishes near both 0 and 360 degrees, where no axis can be
  // recovered; the angle is already set by then.
  if (s < 1e-6) {
    axis = Vector3::right;
    return;
  }
  axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
  double len = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
  if (len < 1e-6) return identity;
  double half = angle * kDegToRad * 0.5;
  // Dividing by len here normalises the axis in the same step: 90 degrees about (0, 2, 0) gives s
  // = 0.3536 and y = 0.7071.
  double s = std::sin(half) / len;
  return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
          static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
  Vector3 f = forward.normalized();
  if (f == Vector3::zero) return identity;
  Vector3 r = Vector3::Cross(upwards, f);
  // Parallel vectors have no usable cross product, so there is no right axis to build from.
  if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward, f);
  r = r.normalized();
  // Recomputed because upwards may lean towards f; the matrix conversion below needs three
  // perpendicular unit axes.
  Vector3 u = Vector3::Cross(f, r);

  // Columns (r, u, f) form the rotation matrix; convert it the numerically safe way.
  double m00 = r.x, m01 = u.x, m02 = f.x;
  double m10 = r.y, m11 = u.y, m12 = f.y;
  double m20 = r.z, m21 = u.z, m22 = f.z;
  double trace = m00 + m11 + m22;
  double qx, qy, qz, qw;
  // Each branch divides by four times a component known to be at least about one half, so s never
  // gets near zero. Looking along (0, 0, -1) with the default up gives diagonal (-1, 1, -1), takes
  // the m11 branch with s = 4 and yields (0, 1, 0, 0), half a turn about up.
  if (trace > 0.0) {
    double s = std::sqrt(trace + 1.0) * 2.0;
    qw = 0.25 * s;
    qx = (m21 - m12) / s;
    qy = (m02 - m20) / s;
    qz = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    qw = (m21 - m12) / s;
    qx = 0.25 * s;
    qy = (m01 + m10) / s;
    qz = (m02 + m20) / s;
  } else if (m11 > m22) {
    double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    qw = (m02 - m20) / s;
    qx = (m01 + m10) / s;
    qy = 0.25 * s;
    qz = (m12 + m21) / s;
  } else {
    double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    qw = (m10 - m01) / s;
    qx = (m02 + m20) / s;
    qy = (m12 + m21) / s;
    qz = 0.25 * s;
  }
  return NormalizedOrIdentity(qx, qy, qz, qw);
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
  Vector3 a = fromDirection.normalized();
  Vector3 b = toDirection.normalized();
  if (a == Vector3::zero || b == Vector3::zero) return identity;
  float d = Vector3::Dot(a, b);
  if (d > 0.999999f) return identity;
  if (d < -0.999999f) {
    // Opposite: half a turn about any axis perpendicular to a.
    Vector3 axis = Vector3::Cross(Vector3::right, a);
    // When a itself lies along the right axis the first cross product vanishes, so up is used
    // instead.
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
    axis = axis.normalized();
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  // Half-way quaternion: (a x b, 1 + a.b) normalised is the rotation by the angle between.
  Vector3 c = Vector3::Cross(a, b);
  // Both parts share the factor 2 cos(angle / 2), which normalising removes. It reaches zero for
  // opposite vectors, hence the separate case above.
  return NormalizedOrIdentity(c.x, c.y, c.z, 1.0 + d);
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
  float n = Dot(q, q);
  if (n < 1e-12f) return identity;
  // Dividing by the squared length makes this a true inverse for quaternions that are not unit
  // length too.
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // The absolute value makes q and -q zero degrees apart, and the cap keeps rounding from pushing
  // Acos out of its domain.
  float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
  if (dot > 0.999999f) return 0.0f;
  return Mathf::Acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  Quaternion to = b;
  double dot = Dot(a, b);
  if (dot < 0.0) {
    // b and -b are the same rotation, but a negative dot would send the blend the long way round.
    to = Negated(b);
    dot = -dot;
  }
  double wa, wb;
  if (dot > 0.9995) {
    // Nearly the same rotation: sin(theta) is too small to divide by.
    wa = 1.0 - t;
    wb = t;
  } else {
    double theta = std::acos(dot > 1.0 ? 1.0 : dot);
    double sinTheta = std::sin(theta);
    // For rotations 90 degrees apart theta is 45 degrees, so t = 0.5 gives both weights 0.5412.
    wa = std::sin((1.0 - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  return NormalizedOrIdentity(a.x * wa + to.x * wb, a.y * wa + to.y * wb, a.z * wa + to.z * wb,
                              a.w * wa + to.w * wb);
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  Quaternion to = Dot(a, b) < 0.0f ? Negated(b) : b;
  double wa = 1.0 - t, wb = t;
  // Blending along the chord needs no trigonometry, but the turning speed is not constant in t.
  return NormalizedOrIdentity(a.x * wa + to.x * wb, a.y * wa + to.y * wb, a.z * wa + to.z * wb,
                              a.w * wa + to.w * wb);
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  // Angle returns exactly 0 for nearly equal rotations, and this test also protects the division
  // below.
  if (angle == 0.0f) return to;
  // A 10 degree step across 40 degrees gives t = 0.25. Only the upper end is capped, so a negative
  // step extrapolates away from the target.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

}  // namespace zr
