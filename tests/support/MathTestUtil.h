/*
 * Gives GoogleTest readable text for the math types and two tolerant comparisons. GoogleTest finds
 * a PrintTo by the namespace of its argument, so the overloads have to stay in zr beside the
 * types. Near and SameRotation return an AssertionResult, so EXPECT_TRUE around them prints both
 * values through those overloads.
 */
#pragma once
// Readable failure output and tolerant comparisons for the math tests.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace zr {

inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector4& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
  *os << "Q(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace zr

namespace zr::test {

// The tolerance holds per axis, not for the distance: at 1e-4, an offset of 0.00009 on all three
// axes passes. A NaN component fails, as its comparison is false.
inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tol = 1e-4f) {
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
      std::fabs(actual.z - expected.z) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << tol
                                       << " of " << ::testing::PrintToString(expected);
}

// q and -q are the same rotation.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float tol = 1e-5f) {
  // For unit quaternions |dot| is the cosine of half the angle between the rotations, so the
  // default tolerance of 1e-5 lets about 0.5 degrees through.
  float dot = std::fabs(Quaternion::Dot(actual.normalized(), expected.normalized()));
  if (dot > 1.0f - tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << ::testing::PrintToString(actual) << " and " << ::testing::PrintToString(expected)
         << " differ (|dot| " << dot << ")";
}

}  // namespace zr::test
