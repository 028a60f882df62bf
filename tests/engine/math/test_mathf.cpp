/*
 * Pins the numeric contract of the scalar math helpers: rounding, wrapping, angle arithmetic,
 * interpolation, overload choice and damping. Most tests walk a table of inputs and expected
 * results and print the failing call, so a broken row can be found without a debugger. Results
 * that should be exact are compared with EXPECT_EQ, while wrapped and angle results get a small
 * tolerance. The damping test is the only one that carries state, feeding each step's value and
 * velocity into the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <type_traits>

#include "engine/math/Mathf.h"

namespace zr {
namespace {

TEST(Mathf, RoundingIsHalfToEvenAndSaturates) {
  struct Case {
    float in;
    int expected;
  };
  // The .5 rows go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4; rounding half up would
  // fail on 0.5 and 2.5. The last three rows cover input that no int can hold: large values stick
  // at the int limits and NaN becomes 0.
  const Case cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},        {3.5f, 4},         {-0.5f, 0},
                        {-1.5f, -2}, {-2.5f, -2}, {0.49f, 0},       {0.51f, 1},        {-0.51f, -1},
                        {3.7f, 4},   {-3.7f, -4}, {1e10f, INT_MAX}, {-1e10f, INT_MIN}, {NAN, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.expected) << "RoundToInt(" << c.in << ")";
    // Round returns a float and does not saturate to int, so the expected column only applies to
    // it for finite inputs that fit in an int.
    if (std::isfinite(c.in) && std::fabs(c.in) < 1e9f) {
      EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.expected)) << "Round(" << c.in << ")";
    }
  }
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::FloorToInt(2.0f), 2);
  EXPECT_EQ(Mathf::CeilToInt(2.01f), 3);
  EXPECT_EQ(Mathf::CeilToInt(1e20f), INT_MAX);
}

TEST(Mathf, RepeatPingPongAndAngles) {
  struct Case {
    float t, length, repeat;
  };
  // The result lies in [0, length) even for negative t: -10 lies in the turn starting at -360, and
  // -10 + 360 = 350. An exact multiple such as 720 gives 0, not the length.
  for (const Case& c : {Case{370, 360, 10}, Case{-10, 360, 350}, Case{720, 360, 0}, Case{3.5f, 1, 0.5f},
                        Case{-0.25f, 1, 0.75f}, Case{0, 5, 0}}) {
    EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-4f) << "Repeat(" << c.t << ", " << c.length << ")";
  }

  struct PingCase {
    float t, length, expected;
  };
  // The wave repeats every 2 * length. With length 2, t = 3 is one past the peak and gives 2 - 1 =
  // 1, and t = -1 mirrors to 1.
  for (const PingCase& c :
       {PingCase{0, 2, 0}, PingCase{1, 2, 1}, PingCase{2, 2, 2}, PingCase{3, 2, 1}, PingCase{4, 2, 0},
        PingCase{5, 2, 1}, PingCase{-1, 2, 1}, PingCase{2.5f, 1, 0.5f}}) {
    EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.expected, 1e-5f)
        << "PingPong(" << c.t << ", " << c.length << ")";
  }

  struct DeltaCase {
    float current, target, expected;
  };
  // Differences are reduced to (-180, 180], so a half turn is +180 in both directions. For 1125 to
  // 0, 1125 is three turns plus 45, which leaves -45.
  for (const DeltaCase& c : {DeltaCase{10, 350, -20}, DeltaCase{350, 10, 20}, DeltaCase{0, 180, 180},
                             DeltaCase{0, -180, 180}, DeltaCase{180, 0, 180}, DeltaCase{0, 270, -90},
                             DeltaCase{1125, 0, -45}, DeltaCase{-720, 30, 30}, DeltaCase{90, 90, 0}}) {
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-3f)
        << "DeltaAngle(" << c.current << ", " << c.target << ")";
  }

  // The short way round, and not wrapped.
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
  // The short way from 10 to 350 is -20, so half of it lands on 10 - 10 = 0.
  EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0.0f, 1e-4f);
  EXPECT_NEAR(Mathf::LerpAngle(0, 90, 2.0f), 90.0f, 1e-4f);
  // The gap from 350 to 20 is +30, so a step of 15 gives 365, again left unwrapped.
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 20, 15), 365.0f, 1e-4f);
  // The 15 degree gap fits in the step of 20, so the target comes back as it was passed in: 5, not
  // 365.
  EXPECT_EQ(Mathf::MoveTowardsAngle(350, 5, 20), 5.0f);
}

TEST(Mathf, ScalarHelpers) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
  EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.0f);
  EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(2, 4, 10), 1.0f);
  // Equal ends would divide zero by zero; the result must be 0, not NaN.
  EXPECT_EQ(Mathf::InverseLerp(3, 3, 3), 0.0f);
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
  EXPECT_EQ(Mathf::MoveTowards(0, 2, 3), 2.0f);
  EXPECT_EQ(Mathf::MoveTowards(5, 0, 2), 3.0f);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, 2.0f), 10.0f);
  // 1e-7 is about one float step above 1, so this is the smallest difference that can occur there.
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
  EXPECT_FALSE(Mathf::Approximately(1000.0f, 1000.1f));
  EXPECT_EQ(Mathf::NextPowerOfTwo(33), 64);
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(40), 32);
  EXPECT_TRUE(Mathf::IsPowerOfTwo(256));
  // Zero needs its own check, because the usual test n & (n - 1) == 0 also holds for it.
  EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
}

TEST(Mathf, MixedIntFloatCallsTakeTheFloatForm) {
  // Clamp(t, 0, 1) and Max(0, f) are everyday calls; they must neither be ambiguous nor truncate.
  static_assert(std::is_same_v<decltype(Mathf::Clamp(0.5f, 0, 1)), float>);
  static_assert(std::is_same_v<decltype(Mathf::Max(0, 1.5f)), float>);
  static_assert(std::is_same_v<decltype(Mathf::Min(2, 3)), int>);
  EXPECT_EQ(Mathf::Clamp(0.5f, 0, 1), 0.5f);
  EXPECT_EQ(Mathf::Max(0, 1.5f), 1.5f);
  EXPECT_EQ(Mathf::Min(1.0, 0.25f), 0.25f);
  EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
}

TEST(Mathf, SmoothDampApproachesWithoutOvershootAndRespectsMaxSpeed) {
  const float dt = 1.0f / 60.0f;
  struct Case {
    float from, to, maxSpeed;
  };
  for (const Case& c : {Case{0, 10, Mathf::Infinity}, Case{10, -5, Mathf::Infinity}, Case{0, 10, 2.0f}}) {
    float value = c.from;
    float velocity = 0.0f;
    // Multiplying by dir makes progress positive for rising and falling cases, so the same checks
    // serve both.
    float dir = c.to > c.from ? 1.0f : -1.0f;
    // This is 20 simulated seconds. The case limited to speed 2 needs at least 5 of them to cover
    // its distance of 10.
    for (int i = 0; i < 60 * 20; ++i) {
      float next = Mathf::SmoothDamp(value, c.to, velocity, 0.3f, c.maxSpeed, dt);
      ASSERT_GE((next - value) * dir, -1e-6f) << "moved backwards at step " << i;
      ASSERT_LE((next - c.to) * dir, 1e-6f) << "overshot at step " << i;
      // With an infinite limit this holds for any finite step. With a limit of 2 a step may be at
      // most about 0.0337, including 1% for rounding.
      ASSERT_LE(std::fabs(next - value), c.maxSpeed * dt * 1.01f) << "too fast at step " << i;
      value = next;
    }
    EXPECT_NEAR(value, c.to, 1e-3f);
  }
  // A zero frame changes nothing and leaves no NaN behind.
  float velocity = 0.0f;
  EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 3.0f);
  EXPECT_EQ(velocity, 0.0f);
}

}  // namespace
}  // namespace zr
