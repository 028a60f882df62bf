/*
 * Covers the 2, 3 and 4 component vectors: which expressions compile, how equality and
 * normalization treat tiny values, and the geometric operations. Compile-time checks come first
 * because implicit conversions between the types could otherwise select an operator of the wrong
 * dimension. Equality between vectors is approximate, so tests that need an exact result compare
 * single components instead. Zero vectors run through the normalization, angle and projection
 * tests, which expect defined results rather than NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "support/MathTestUtil.h"

namespace zr {
namespace {

using test::Near;

// True when a * b compiles, implicit conversions included. Both a missing operator and an
// ambiguous call make it false, so a forbidden expression can be tested without breaking the
// build.
template <class A, class B>
concept Multipliable = requires(A a, B b) {
  a* b;
};
template <class A, class B>
concept Addable = requires(A a, B b) {
  a + b;
};

TEST(Vector, ConversionsNeverPickAnotherDimensionsOperators) {
  // Vector3 converts to Vector2 implicitly; 3D * 3D must not quietly become the 2D
  // component-wise product with z dropped.
  static_assert(!Multipliable<Vector3, Vector3>);
  // The positive case shows that the concept can be satisfied, so the negated checks carry weight.
  static_assert(Multipliable<Vector2, Vector2>);
  static_assert(!Addable<Vector3, Vector2>);  // ambiguous, as in the engine
  static_assert(!Multipliable<Vector4, Vector4>);

  Vector2 flat = Vector3(1, 2, 3);
  EXPECT_EQ(flat, Vector2(1, 2));
  Vector3 lifted = Vector2(4, 5);
  EXPECT_EQ(lifted.z, 0.0f);
  // Widening fills w with 0, which makes the result a direction: a matrix would not translate it.
  // A point needs an explicit w of 1.
  Vector4 homogeneous = Vector3(1, 2, 3);
  EXPECT_EQ(homogeneous.w, 0.0f);
  // Narrowing drops w without dividing by it, so the result is (1, 2, 3) and not (0.25, 0.5,
  // 0.75).
  Vector3 back = Vector4(1, 2, 3, 4);
  EXPECT_EQ(back, Vector3(1, 2, 3));
}

TEST(Vector, EqualityIsApproximate) {
  // The two z values are distinct floats, as neighbours near 3 are about 2.4e-7 apart, so this
  // passes through the tolerance and not through rounding.
  EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3 + 1e-6f));
  EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3 + 1e-4f));
  EXPECT_EQ(Vector2(1, 2), Vector2(1 + 5e-6f, 2));
  EXPECT_NE(Vector2(1, 2), Vector2(1 + 1e-4f, 2));
  EXPECT_EQ(Vector4(1, 2, 3, 4), Vector4(1, 2, 3, 4 + 1e-6f));
}

TEST(Vector, NormalizedAndMagnitude) {
  EXPECT_FLOAT_EQ(Vector3(3, 0, 4).magnitude(), 5.0f);
  EXPECT_TRUE(Near(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f), 1e-6f));
  // Too short to have a direction: exactly zero, never NaN.
  for (const Vector3& tiny : {Vector3(1e-6f, 0, 0), Vector3(0, 0, 0), Vector3(5e-6f, -5e-6f, 0)}) {
    Vector3 n = tiny.normalized();
    // Checked by component, because vector equality would also accept a tiny leftover.
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_EQ(n.z, 0.0f);
  }
  EXPECT_EQ(Vector2(1e-6f, 0).normalized().x, 0.0f);
  EXPECT_TRUE(Near(Vector2(0, -7).normalized(), Vector2(0, -1)));
  Vector3 v(0, 10, 0);
  v.Normalize();
  EXPECT_EQ(v, Vector3::up);
}

TEST(Vector, LeftHandedCrossAndSignedAngle) {
  // The three products form the cycle right, up, forward. Swapping the operands of any of them
  // flips the sign.
  EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
  EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
  EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);

  struct Case {
    Vector3 from, to, axis;
    float angle, signedAngle;
  };
  // Swapping from and to keeps the angle and flips the signed one. At 180 degrees the cross
  // product vanishes and gives no sign, and the result is then positive. A zero vector has no
  // direction and yields 0.
  const Case cases[] = {
      {Vector3::forward, Vector3::right, Vector3::up, 90, 90},
      {Vector3::right, Vector3::forward, Vector3::up, 90, -90},
      {Vector3::forward, Vector3(1, 0, 1), Vector3::up, 45, 45},
      {Vector3::forward, Vector3::back, Vector3::up, 180, 180},
      {Vector3::up, Vector3(0, 2, 0), Vector3::right, 0, 0},
      {Vector3::zero, Vector3::up, Vector3::right, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.signedAngle, 1e-3f);
  }
  EXPECT_NEAR(Vector2::Angle(Vector2::right, Vector2(-1, 1)), 135.0f, 1e-3f);
  // In 2D counter-clockwise is positive, so right to up is +90.
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-3f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-3f);
}

TEST(Vector, ProjectionsAndReflection) {
  // The length of the axis cancels out: the dot product 8 over the squared length 4 gives 2, and 2
  // * (0, 2, 0) is (0, 4, 0).
  EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(0, 4, 0));
  EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3::zero), Vector3::zero);
  EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3(0, 3, 0)), Vector3(3, 0, 5));
  // A zero normal defines no plane, so nothing is removed and the vector comes back unchanged.
  EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::zero), Vector3(3, 4, 5));
  // This is v - 2 * dot(v, n) * n: the dot product is -1, so 2 is added to y.
  EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0));
  EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::up), Vector2(1, 1));
}

TEST(Vector, MovesAndClamps) {
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 3), Vector3(3, 0, 0));
  // Lands exactly on the target rather than within rounding of it.
  Vector3 target(0.1f, 0.2f, 0.3f);
  Vector3 moved = Vector3::MoveTowards(Vector3(0.09f, 0.2f, 0.3f), target, 1.0f);
  // Compares the floats themselves, since vector equality would hide a near miss.
  EXPECT_EQ(moved.x, target.x);
  EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, Vector2(0, 1), 5), Vector2(0, 1));
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 10, 0), 2), Vector3(0, 2, 0));
  // Only vectors longer than the limit change; a shorter one is not stretched to it.
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 1, 0), 2), Vector3(0, 1, 0));
  EXPECT_EQ(Vector3::Lerp(Vector3::zero, Vector3::one, 2.0f), Vector3::one);
  EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero, Vector3::one, 2.0f), Vector3(2, 2, 2));
  EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(4, 10, 18));
  EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(4, 2, 6)), Vector3(1, 2, 3));
  EXPECT_EQ(Vector3::Max(Vector3(1, 5, 3), Vector3(4, 2, 6)), Vector3(4, 5, 6));
  EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
}

TEST(Vector, SlerpTurnsDirectionAndBlendsLength) {
  // Direction and length are blended separately: halfway between lengths 2 and 4 is 3, while a
  // straight line between the end points would give sqrt(5), about 2.24.
  Vector3 mid = Vector3::Slerp(Vector3::right * 2.0f, Vector3::forward * 4.0f, 0.5f);
  EXPECT_TRUE(Near(mid, Vector3(1, 0, 1).normalized() * 3.0f));
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right, Vector3::forward, 1.5f), Vector3::forward));
  // Opposite directions still give a unit vector half way, perpendicular to both.
  Vector3 half = Vector3::Slerp(Vector3::right, Vector3::left, 0.5f);
  EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(half, Vector3::right), 0.0f, 1e-5f);
}

TEST(Vector, SmoothDampReachesTargetWithoutOvershoot) {
  Vector3 value = Vector3::zero;
  Vector3 velocity;
  const Vector3 target(3, -4, 0);
  // The loop covers 10 simulated seconds, and velocity has to live outside it because each step
  // reads and updates it.
  for (int i = 0; i < 600; ++i) {
    value = Vector3::SmoothDamp(value, target, velocity, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
    // The path starts at the origin, so target is also the direction of travel, and a positive dot
    // product means the value has gone beyond it.
    ASSERT_LE(Vector3::Dot(value - target, target), 1e-4f) << "overshot at step " << i;
  }
  EXPECT_TRUE(Near(value, target, 1e-3f));
}

TEST(Vector, IndexingAndConstants) {
  Vector3 v(1, 2, 3);
  // Indexing returns a reference, so the write must reach z itself.
  v[2] = 7;
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v[1], 2.0f);
  EXPECT_EQ(v.z, 7.0f);
  Vector4 w(1, 2, 3, 4);
  EXPECT_EQ(w[3], 4.0f);
  EXPECT_EQ(-Vector3::left, Vector3::right);
  EXPECT_EQ(-Vector3::back, Vector3::forward);
  EXPECT_EQ(-Vector3::down, Vector3::up);
  EXPECT_EQ(-Vector2::down, Vector2::up);
  EXPECT_EQ(Vector2(3, 4) * Vector2(2, 0.5f), Vector2(6, 2));
  // With z set to 7 above, (1, 2, 7) becomes (2, 3, 8) and then (4, 6, 16).
  v += Vector3::one;
  v *= 2.0f;
  EXPECT_EQ(v, Vector3(4, 6, 16));
  EXPECT_EQ(v / 2.0f, Vector3(2, 3, 8));
}

}  // namespace
}  // namespace zr
