/*
 * Tests rotations mostly by what they do to vectors, because a quaternion and its negation
 * describe the same rotation and comparing components would reject correct results. The first
 * tests fix the handedness and the Euler order, and later ones build on Euler to produce expected
 * rotations. Shared tables of angles and directions put poles, half turns, several turns and
 * nearly vertical directions through each property that uses them. Inputs without a usable axis or
 * direction, such as zero vectors, must give the identity.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "support/MathTestUtil.h"

namespace zr {
namespace {

using test::Near;
using test::SameRotation;

TEST(Quaternion, KnownRotationsOfTheLeftHandedFrame) {
  struct Case {
    Vector3 euler, input, expected;
  };
  const Case cases[] = {
      {{0, 90, 0}, Vector3::forward, Vector3::right},  // yaw right
      {{90, 0, 0}, Vector3::forward, Vector3::down},   // pitch down
      {{0, 0, 90}, Vector3::right, Vector3::up},       // roll left
      {{0, -90, 0}, Vector3::forward, Vector3::left}, {{-90, 0, 0}, Vector3::forward, Vector3::up},
      {{0, 180, 0}, Vector3::right, Vector3::left},   {{0, 0, 0}, Vector3(1, 2, 3), Vector3(1, 2, 3)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected))
        << "Euler" << testing::PrintToString(c.euler);
  }
  EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::up) * Vector3::forward, Vector3::right));
  // The axis is normalized internally, so an axis of length 5 must not change the angle.
  EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3(0, 5, 0)) * Vector3::forward, Vector3::right));
  // A zero axis has no direction to turn about and yields the identity instead of NaN.
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity);
}

// The rows include both poles (x at 90, -90 and 270), values just short of them, and angles beyond
// a full turn. The tiny negative angles probe the wrap at zero, where the result must be neither
// negative nor 360.
const Vector3 kAngles[] = {
    {0, 0, 0},   {10, 20, 30}, {45, -30, 170},      {-45, 200, -10}, {89, 10, 20},   {-89.5f, 300, 5},
    {90, 0, 0},  {90, 30, 0},  {90, 30, 40},        {-90, 45, 10},   {270, 10, 0},   {180, 0, 0},
    {0, 180, 0}, {0, 0, 180},  {359.5f, 0.5f, 359}, {30, 400, -720}, {120, 50, -60}, {-0.0001f, -0.0001f, 0},
};

TEST(Quaternion, EulerAppliesZThenXThenY) {
  for (const Vector3& e : kAngles) {
    // In a product the rightmost factor acts on the vector first, so this turns about z, then x,
    // then y, each about a fixed world axis.
    Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) *
                          Quaternion::AngleAxis(e.x, Vector3::right) *
                          Quaternion::AngleAxis(e.z, Vector3::forward);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed)) << testing::PrintToString(e);
  }
}

TEST(Quaternion, EulerAnglesRoundTripInRange) {
  for (const Vector3& e : kAngles) {
    Quaternion q = Quaternion::Euler(e);
    Vector3 back = q.eulerAngles();
    // Each angle must lie in the half-open range [0, 360), so -10 is reported as 350 and a full
    // turn as 0.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f) << testing::PrintToString(e);
      EXPECT_LT(back[i], 360.0f) << testing::PrintToString(e);
    }
    // Compares rotations and not angles, because several triples name the same rotation and the
    // one returned may differ from the one passed in.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q, 1e-6f))
        << testing::PrintToString(e) << " came back as " << testing::PrintToString(back);
  }
}

TEST(Quaternion, EulerAnglesPickTheEnginesRepresentative) {
  struct Case {
    Vector3 in, expected;
  };
  // Folding sets x to 180 - x and adds 180 to y and z: (120, 50, -60) becomes (60, 230, 120). At x
  // = 90 only y - z matters, so 30 - 40 = -10 reads as 350; at x = -90 it is y + z, giving 45 + 10
  // = 55.
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-45, 200, -10}, {315, 200, 350}},
      {{30, 400, -720}, {30, 40, 0}},
      // x beyond 90 folds back: the same rotation with x in [-90, 90].
      {{180, 0, 0}, {0, 180, 180}},
      {{120, 50, -60}, {60, 230, 120}},
      // Gimbal lock: z is given to y.
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 30, 40}, {90, 350, 0}},
      {{-90, 45, 10}, {270, 55, 0}},
  };
  for (const Case& c : cases) {
    Vector3 got = Quaternion::Euler(c.in).eulerAngles();
    for (int i = 0; i < 3; ++i) {
      // Compare on the circle: 359.9999 and 0 are the same answer.
      EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(got[i], c.expected[i])), 0.0f, 2e-3f)
          << testing::PrintToString(c.in) << " gave " << testing::PrintToString(got);
    }
  }
  Vector3 zero = Quaternion::identity.eulerAngles();
  EXPECT_EQ(zero.x, 0.0f);
  EXPECT_EQ(zero.y, 0.0f);
  EXPECT_EQ(zero.z, 0.0f);
  // Negative zero compares equal to zero, so the checks above would let it through; only the sign
  // bit tells them apart.
  EXPECT_FALSE(std::signbit(zero.x));
}

// Lengths vary on purpose, since only the direction may matter. The two rows with 1e-3 are almost
// vertical, where forward and world up nearly coincide and their cross product becomes very short.
const Vector3 kDirections[] = {
    Vector3::forward, Vector3::back, Vector3::right, Vector3::left, Vector3::up,       Vector3::down,
    {1, 1, 1},        {-3, 0.5f, 2}, {0, -1, 1e-3f}, {1e-3f, 1, 0}, {0.2f, -0.7f, -5}, {100, 0, -100},
};

TEST(Quaternion, LookRotationFacesTheDirection) {
  for (const Vector3& d : kDirections) {
    Quaternion q = Quaternion::LookRotation(d);
    EXPECT_TRUE(Near(q * Vector3::forward, d.normalized())) << testing::PrintToString(d);
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
    Vector3 right = q * Vector3::right;
    Vector3 up = q * Vector3::up;
    // Close to vertical the horizon is poorly defined, so the level check is left out there. (0,
    // -1, 1e-3) is skipped, while (0.2, -0.7, -5) has a normalized y of about -0.14 and is
    // checked.
    if (std::fabs(d.normalized().y) < 0.99f) {
      // Keeps the horizon level and the top side up.
      EXPECT_NEAR(right.y, 0.0f, 1e-5f) << testing::PrintToString(d);
      EXPECT_GT(up.y, 0.0f) << testing::PrintToString(d);
    }
    EXPECT_NEAR(Vector3::Dot(right, up), 0.0f, 1e-5f);
  }
  // A zero direction gives nothing to face, so the result is the identity.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
  // Straight up or down: the shortest turn from forward.
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::up), Quaternion::Euler(-90, 0, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::down), Quaternion::Euler(90, 0, 0)));
}

TEST(Quaternion, LookRotationWithUpHint) {
  struct Case {
    Vector3 forward, upHint;
  };
  // The hint need not be perpendicular to forward or of unit length. For forward (1, 0, 1) and
  // hint (0, 1, 1), removing the part along forward leaves (-0.5, 1, 0.5), which is then
  // normalized.
  const Case cases[] = {
      {Vector3::forward, Vector3::right},     {Vector3(1, 0, 1), Vector3(0, 1, 1)},
      {Vector3::down, Vector3::forward},      {Vector3(0, 3, -1), Vector3::up},
      {Vector3::right, Vector3(0, -1, 0.2f)},
  };
  for (const Case& c : cases) {
    Quaternion q = Quaternion::LookRotation(c.forward, c.upHint);
    Vector3 f = q * Vector3::forward;
    Vector3 up = q * Vector3::up;
    // Forward is met exactly, and the hint gives way where the two conflict.
    EXPECT_TRUE(Near(f, c.forward.normalized()));
    // Up is the hint made perpendicular to forward.
    EXPECT_TRUE(Near(up, Vector3::ProjectOnPlane(c.upHint, f).normalized()))
        << testing::PrintToString(c.forward) << " / " << testing::PrintToString(c.upHint);
  }
}

TEST(Quaternion, FromToRotationTurnsOneDirectionOntoAnother) {
  // Lengths differ within some pairs because only direction counts. The two opposite pairs are the
  // hard ones: their cross product is zero, so an axis perpendicular to both has to be picked some
  // other way.
  const Vector3 pairs[][2] = {
      {Vector3::forward, Vector3::right},    {Vector3::up, Vector3(1, 1, 0)},
      {Vector3(2, 0, 0), Vector3(-3, 0, 0)}, {Vector3::up, Vector3::down},
      {Vector3(1, 2, 3), Vector3(1, 2, 3)},  {Vector3(0.3f, -1, 2), Vector3(-2, 0.1f, -1)},
  };
  for (const auto& p : pairs) {
    Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
    EXPECT_TRUE(Near(q * p[0].normalized(), p[1].normalized()))
        << testing::PrintToString(p[0]) << " -> " << testing::PrintToString(p[1]);
    // The turn must be no larger than the angle between the vectors, which rules out added twist
    // about the target direction.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(p[0], p[1]), 1e-2f);
  }
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);
}

TEST(Quaternion, InverseAndComposition) {
  Quaternion a = Quaternion::Euler(30, 60, -20);
  Quaternion b = Quaternion::Euler(-10, 5, 80);
  Vector3 v(1, -2, 0.5f);
  EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::identity));
  EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v));
  // a * b applies b first.
  EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
  Quaternion c = a;
  // The new factor goes on the right, so c becomes a * b and b is applied before the old rotation.
  c *= b;
  EXPECT_TRUE(SameRotation(c, a * b));
}

TEST(Quaternion, InterpolationTakesTheShortArc) {
  Quaternion target = Quaternion::Euler(0, 90, 0);
  // This is the same rotation as target with all signs flipped. Its dot product with the identity
  // is negative, so blending without a sign change would take the 270 degree way round.
  Quaternion negated(-target.x, -target.y, -target.z, -target.w);
  for (const Quaternion& to : {target, negated}) {
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, to, 0.5f), Quaternion::Euler(0, 45, 0)));
    // At the halfway point Lerp and Slerp agree by symmetry, which is why the same 45 degrees can
    // be expected of both.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::identity, to, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, to, 2.0f), target));
  }
  // Without the clamp, t = 2 continues past the 90 degree target to 180.
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(Quaternion::identity, target, 2.0f),
                           Quaternion::Euler(0, 180, 0)));
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, target), 90.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, negated), 90.0f, 1e-3f);

  // A step of 30 out of 90 leaves 60, which shows that the turn goes towards the target and not
  // just by the right amount.
  Quaternion step = Quaternion::RotateTowards(Quaternion::identity, target, 30.0f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, step), 30.0f, 1e-2f);
  EXPECT_NEAR(Quaternion::Angle(step, target), 60.0f, 1e-2f);
  // The allowed 200 degrees exceed the remaining 90, so the step stops on the target.
  EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity, target, 200.0f), target);
}

TEST(Quaternion, AngleAxisRoundTrip) {
  float angle = 0.0f;
  Vector3 axis;
  // The angle comes back in degrees and the axis in unit length, whatever the length of the axis
  // passed in.
  Quaternion::AngleAxis(70, Vector3(1, 2, 3)).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 70.0f, 1e-3f);
  EXPECT_TRUE(Near(axis, Vector3(1, 2, 3).normalized()));
  // The identity turns about no axis in particular, so a fixed one, right, is reported. The
  // outputs still hold the values from the previous call, so this also shows they are overwritten.
  Quaternion::identity.ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_EQ(axis, Vector3::right);
}

TEST(Quaternion, NormalizedAndEquality) {
  EXPECT_EQ(Quaternion().w, 1.0f);  // identity by default
  // A zero quaternion has no length to divide by and falls back to the identity.
  EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity);
  EXPECT_EQ(Quaternion(0, 2, 0, 0).normalized(), Quaternion(0, 1, 0, 0));
  Quaternion q = Quaternion::Euler(10, 20, 30);
  // Equality is approximate: a difference of 0.01 degrees is accepted and one of 1 degree is not.
  EXPECT_EQ(q, Quaternion::Euler(10, 20, 30.01f));
  EXPECT_NE(q, Quaternion::Euler(10, 20, 31));
}

}  // namespace
}  // namespace zr
