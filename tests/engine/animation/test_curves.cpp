#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/CurveSampling.h"
#include "support/AnimationFixture.h"
#include "support/MathTestUtil.h"

namespace zr {
namespace {

using test::Keys;
using CI = CurveInterpolation;

TEST(CurveSampling, FloatCurvesPerInterpolation) {
  // Keys (0, 0) (1, 10) (3, 4); cubic keys carry in-tangent, value, out-tangent.
  const CurveKeys step = Keys(CI::Step, 1, {0, 1, 3}, {0, 10, 4});
  const CurveKeys linear = Keys(CI::Linear, 1, {0, 1, 3}, {0, 10, 4});
  const CurveKeys cubic = Keys(CI::CubicSpline, 1, {0, 2}, {9, 0, 1, 0, 0, 9});
  struct Case {
    const char* what;
    const CurveKeys* keys;
    float time, expected;
  } cases[] = {
      {"step holds the earlier key", &step, 0.99f, 0},
      {"step takes the key at its time", &step, 1.f, 10},
      {"step between the last two", &step, 2.5f, 10},
      {"linear inside", &linear, 0.25f, 2.5f},
      {"linear second segment", &linear, 2.f, 7},
      {"before the first key", &linear, -1.f, 0},
      {"after the last key", &linear, 9.f, 4},
      // Hermite at u = 0.5 over an interval of 2: h10 * dt * out0 + h11 * dt * in1,
      // the tangents scaled by the key interval as glTF defines.
      {"cubic midpoint uses scaled tangents", &cubic, 1.f, 0.125f * 2 * 1 + (-0.125f) * 2 * 0},
      {"cubic at a key is the key's value", &cubic, 0.f, 0},
      {"cubic ignores the first in-tangent and last out-tangent", &cubic, 2.f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(SampleFloat(*c.keys, c.time), c.expected, 1e-5f);
  }
}

TEST(CurveSampling, CubicSplineMatchesTheHermiteFormulaAcrossAnInterval) {
  // Value 1 -> 3 over [1, 1.5], out-tangent 4 at the first key, in-tangent -2 at the second.
  const CurveKeys k = Keys(CI::CubicSpline, 1, {1.f, 1.5f}, {0, 1, 4, -2, 3, 0});
  for (float u : {0.1f, 0.3f, 0.7f, 0.9f}) {
    const float dt = 0.5f, u2 = u * u, u3 = u2 * u;
    const float expected =
        (2 * u3 - 3 * u2 + 1) * 1 + (u3 - 2 * u2 + u) * dt * 4 + (-2 * u3 + 3 * u2) * 3 + (u3 - u2) * dt * -2;
    EXPECT_NEAR(SampleFloat(k, 1.f + u * dt), expected, 1e-5f) << "u " << u;
  }
}

TEST(CurveSampling, VectorsInterpolateEachComponent) {
  const CurveKeys k = Keys(CI::Linear, 3, {0, 2}, {0, 10, -4, 2, 20, 4});
  const Vector3 v = SampleVector3(k, 0.5f);
  EXPECT_NEAR(v.x, 0.5f, 1e-5f);
  EXPECT_NEAR(v.y, 12.5f, 1e-5f);
  EXPECT_NEAR(v.z, -2.f, 1e-5f);
}

TEST(CurveSampling, RotationsTakeTheShortestPathAndStayNormalised) {
  // 10 degrees and 350 degrees about y, the second stored with w < 0 (a
  // quaternion and its negation are the same rotation): half way is 0 degrees,
  // not 180.
  const Quaternion a = Quaternion::AngleAxis(10, Vector3::up);
  Quaternion b = Quaternion::AngleAxis(350, Vector3::up);
  if (b.w > 0) b = {-b.x, -b.y, -b.z, -b.w};
  const CurveKeys linear = Keys(CI::Linear, 4, {0, 1}, {a.x, a.y, a.z, a.w, b.x, b.y, b.z, b.w});
  const Quaternion mid = SampleRotation(linear, 0.5f);
  EXPECT_LT(Quaternion::Angle(mid, Quaternion::identity), 0.05f);
  const Quaternion quarter = SampleRotation(linear, 0.25f);
  EXPECT_NEAR(Quaternion::Angle(quarter, Quaternion::AngleAxis(5, Vector3::up)), 0.f, 0.05f);

  // Cubic rotations are combined per component and then normalised.
  const CurveKeys cubic =
      Keys(CI::CubicSpline, 4, {0, 1},
           {0, 0, 0, 0, 0, 0, 0, 1, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0.7071f, 0, 0.7071f, 0, 0, 0, 0});
  for (float t : {0.2f, 0.5f, 0.8f}) {
    const Quaternion q = SampleRotation(cubic, t);
    EXPECT_NEAR(std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w), 1.f, 1e-5f);
  }
  // Step rotations hold the earlier key exactly.
  const CurveKeys step = Keys(CI::Step, 4, {0, 1}, {a.x, a.y, a.z, a.w, b.x, b.y, b.z, b.w});
  EXPECT_NEAR(Quaternion::Angle(SampleRotation(step, 0.9f), a), 0.f, 0.01f);
}

TEST(CurveSampling, CurvesWhoseSizesDisagreeSampleAsNothing) {
  struct Case {
    const char* what;
    CurveKeys keys;
  } cases[] = {
      {"no keys", Keys(CI::Linear, 1, {}, {})},
      {"too few values", Keys(CI::Linear, 3, {0, 1}, {1, 2, 3, 4})},
      {"cubic without tangents", Keys(CI::CubicSpline, 1, {0, 1}, {1, 2})},
      {"width 0", Keys(CI::Linear, 0, {0}, {})},
      {"width 5", Keys(CI::Linear, 5, {0}, {1, 2, 3, 4, 5})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float out[4] = {7, 7, 7, 7};
    EXPECT_FALSE(SampleCurve(c.keys, 0.5f, out));
    EXPECT_EQ(out[0], 7.f);
    EXPECT_EQ(SampleFloat(c.keys, 0.5f, -1.f), -1.f);
  }
}

}  // namespace
}  // namespace zr
