/*
 * Samples the easing curves as plain functions of time, with no engine or tween running. One test
 * holds every curve to its end points, one compares chosen points with values worked out by hand,
 * and one scans whole curves for overshoot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Enum.h"
#include "engine/tween/Ease.h"

namespace zr {
namespace {

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneAndClampsTime) {
  const auto eases = Enum::Values<Ease>();
  // The loop covers only what the enum lists, so the count is pinned and must change along with
  // the curves.
  ASSERT_EQ(eases.size(), 31u);
  for (Ease e : eases) {
    SCOPED_TRACE(Enum::Name(e));
    EXPECT_NEAR(EaseValue(e, 0.f), 0.f, 1e-5f);
    EXPECT_NEAR(EaseValue(e, 1.f), 1.f, 1e-5f);
    EXPECT_NEAR(EaseValue(e, -3.f), 0.f, 1e-5f);
    EXPECT_NEAR(EaseValue(e, 7.f), 1.f, 1e-5f);
  }
  EXPECT_EQ(Enum::Parse<Ease>("OutQuad"), Ease::OutQuad);
}

TEST(Ease, KnownValues) {
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::InSine, 0.5f, 1.f - std::cos(0.25f * 3.14159265f)},
      {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InCirc, 0.5f, 1.f - std::sqrt(0.75f)},
      {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 1.f - 0.765625f},
      {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Enum::Name(c.ease) + " at " + std::to_string(c.t));
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f);
  }
}

TEST(Ease, BackAndElasticOvershootAndTakeTheirShapeParameters) {
  float backPeak = 0.f, elasticPeak = 0.f, wideElasticPeak = 0.f;
  // Steps of 0.005 are fine enough to catch each peak without knowing where it lies.
  for (int i = 0; i <= 200; ++i) {
    const float t = static_cast<float>(i) / 200.f;
    backPeak = std::max(backPeak, EaseValue(Ease::OutBack, t));
    elasticPeak = std::max(elasticPeak, EaseValue(Ease::OutElastic, t));
    wideElasticPeak = std::max(wideElasticPeak, EaseValue(Ease::OutElastic, t, 2.f, 0.3f));
    // No overshoot at all: Back degenerates to the cubic.
    EXPECT_NEAR(EaseValue(Ease::OutBack, t, 0.f), EaseValue(Ease::OutCubic, t), 1e-5f);
  }
  EXPECT_GT(backPeak, 1.05f);
  EXPECT_GT(elasticPeak, 1.05f);
  EXPECT_GT(wideElasticPeak, elasticPeak);
}

}  // namespace
}  // namespace zr
