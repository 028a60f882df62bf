// Out-of-line operations of Vector2, Vector3 and Vector4.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace zr {

namespace {
// Below this length a vector has no usable direction.
constexpr float kNormalizeEpsilon = 1e-5f;
// Below this product of squared lengths an angle is meaningless.
constexpr float kEpsilonNormalSqrt = 1e-15f;
}  // namespace

// ---- Vector2 ----

Vector2 Vector2::normalized() const {
  // The length test comes before the division, so a tiny or zero vector gives zero instead of
  // infinities or NaN.
  float mag = magnitude();
  if (mag > kNormalizeEpsilon) return *this / mag;
  return zero;
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  Vector2 delta = target - current;
  float sqDist = delta.sqrMagnitude();
  // The zero test stands on its own so that a negative step never divides by a zero length below.
  // A negative maxDistanceDelta fails the second test and moves away from the target. From (0, 0)
  // to (3, 4) with step 2, 25 > 4, so the result is (0.6, 0.8) * 2 = (1.2, 1.6).
  if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + delta / Mathf::Sqrt(sqDist) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  float sq = v.sqrMagnitude();
  // Comparing squares means the root is taken only when the vector must be shortened.
  if (sq > maxLength * maxLength) return v / Mathf::Sqrt(sq) * maxLength;
  return v;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  // Rounding can push the quotient of parallel vectors just past 1, where Acos would return NaN.
  float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return Mathf::Acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  // This is the z component of the cross product: from (1, 0) to (0, 1) it is 1, so the angle is
  // +90.
  float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
  return Angle(from, to) * sign;
}

// ---- Vector3 ----

Vector3 Vector3::normalized() const {
  float mag = magnitude();
  if (mag > kNormalizeEpsilon) return *this / mag;
  return zero;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  Vector3 delta = target - current;
  float sqDist = delta.sqrMagnitude();
  if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + delta / Mathf::Sqrt(sqDist) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
  float sq = v.sqrMagnitude();
  if (sq > maxLength * maxLength) return v / Mathf::Sqrt(sq) * maxLength;
  return v;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return Mathf::Acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  // Only the sign of this product is used, so axis need not have unit length.
  float sign = Mathf::Sign(Dot(axis, Cross(from, to)));
  return Angle(from, to) * sign;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
  float sqrMag = Dot(onNormal, onNormal);
  if (sqrMag < Mathf::Epsilon) return zero;
  // Dividing by the squared length lets onNormal have any usable length: (2, 3, 0) on (0, 2, 0)
  // gives 6 / 4 = 1.5, hence (0, 3, 0).
  return onNormal * (Dot(v, onNormal) / sqrMag);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  float sqrMag = Dot(planeNormal, planeNormal);
  // Without a usable normal nothing is removed, which matches Project returning zero: the two
  // results still add up to v.
  if (sqrMag < Mathf::Epsilon) return v;
  return v - planeNormal * (Dot(v, planeNormal) / sqrMag);
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  float lenA = a.magnitude();
  float lenB = b.magnitude();
  // An endpoint without a direction cannot be rotated towards, so the path becomes a straight
  // line.
  if (lenA < kNormalizeEpsilon || lenB < kNormalizeEpsilon) return LerpUnclamped(a, b, t);
  Vector3 dirA = a / lenA;
  Vector3 dirB = b / lenB;
  // Length is blended apart from direction: lengths 2 and 4 at t = 0.5 give 3.
  float length = lenA + (lenB - lenA) * t;
  float dot = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);

  Vector3 dir;
  // Nearly parallel directions make sinTheta approach zero in the general formula, so a
  // renormalized straight blend replaces it.
  if (dot > 0.9995f) {
    dir = LerpUnclamped(dirA, dirB, t).normalized();
  } else if (dot < -0.9995f) {
    // Opposite directions: any perpendicular plane will do; pick one stable axis.
    Vector3 axis = Cross(dirA, Mathf::Abs(dirA.y) < 0.99f ? up : right).normalized();
    // The half turn is spread over t: at 0.5 the direction is perpendicular to dirA, at 1 it is
    // -dirA.
    float angle = Mathf::PI * t;
    dir = dirA * Mathf::Cos(angle) + Cross(axis, dirA) * Mathf::Sin(angle);
  } else {
    float theta = Mathf::Acos(dot);
    float sinTheta = Mathf::Sin(theta);
    // At t = 0 the weights are 1 and 0. For a right angle at t = 0.5 both are about 0.707, which
    // keeps dir at unit length.
    dir = (dirA * Mathf::Sin((1.0f - t) * theta) + dirB * Mathf::Sin(t * theta)) / sinTheta;
  }
  return dir * length;
}

// Follows a damped spring towards target. currentVelocity is both input and output, so the caller
// must keep it between calls. A deltaTime of zero returns current.
Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  Vector3 change = current - target;
  Vector3 originalTo = target;
  // Speed is limited by shortening the gap: maxSpeed 10 and smoothTime 0.5 allow at most 5 units.
  // The real target stays in originalTo for the overshoot test.
  change = ClampMagnitude(change, maxSpeed * smoothTime);
  Vector3 clampedTarget = current - change;

  Vector3 temp = (currentVelocity + change * omega) * deltaTime;
  currentVelocity = (currentVelocity - temp * omega) * exp;
  Vector3 output = clampedTarget + (change + temp) * exp;

  // Passed the target: stop exactly on it.
  if (Dot(originalTo - current, output - originalTo) > 0.0f) {
    output = originalTo;
    currentVelocity = zero;
  }
  return output;
}

// ---- Vector4 ----

Vector4 Vector4::normalized() const {
  float mag = magnitude();
  if (mag > kNormalizeEpsilon) return *this / mag;
  return zero;
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
  Vector4 delta = target - current;
  float sqDist = delta.sqrMagnitude();
  // Distance covers all four components, so w uses up part of the step too.
  if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + delta / Mathf::Sqrt(sqDist) * maxDistanceDelta;
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& onNormal) {
  float sqrMag = Dot(onNormal, onNormal);
  if (sqrMag < Mathf::Epsilon) return zero;
  return onNormal * (Dot(a, onNormal) / sqrMag);
}

}  // namespace zr
