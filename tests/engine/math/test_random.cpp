/*
 * Checks that the random numbers are reproducible and stay within their bounds. Exact sequences
 * are tested first, for a separate source and for the shared stream, because replaying depends on
 * equal seeds or states giving equal draws. The range and geometry tests then sample many times
 * from fixed seeds, so they give the same result on each run even where they check a statistical
 * property.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <type_traits>
#include <vector>

#include "engine/math/Random.h"
#include "support/MathTestUtil.h"

namespace zr {
namespace {

// Takes the source by reference, so a second call on the same source continues its sequence rather
// than restarting it.
std::vector<std::uint32_t> Draw(RandomSource& r, int n) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(r.NextUInt());
  return out;
}

TEST(Random, IsTheDocumentedGenerator) {
  // xoshiro128** from the state {1, 2, 3, 4}: pins the algorithm so replays recorded on one
  // platform play back the same on another.
  RandomSource r;
  // The output is rotl(s1 * 5, 7) * 9: 2 * 5 = 10, rotated to 1280, times 9 is 11520. The state
  // update then turns s1 into 2 ^ (3 ^ 1) = 0, hence the 0 that follows.
  r.SetState({{1, 2, 3, 4}});
  EXPECT_EQ(Draw(r, 4), (std::vector<std::uint32_t>{11520u, 0u, 5927040u, 70819200u}));
}

TEST(Random, SameSeedSameSequence) {
  RandomSource a(42), b(42), c(43);
  EXPECT_EQ(Draw(a, 200), Draw(b, 200));
  EXPECT_NE(Draw(a, 20), Draw(c, 20));

  // The shared stream restarts on InitState, and a saved state replays the continuation.
  Random::InitState(7);
  std::array<float, 5> first{};
  for (float& f : first) f = Random::value();
  Random::InitState(7);
  for (float f : first) EXPECT_EQ(Random::value(), f);

  // The state must be saved before the draws, and the replay must make the same calls in the same
  // order, since each call moves the stream on.
  RandomSource::State saved = Random::state();
  int x = Random::Range(0, 1000);
  Vector3 p = Random::insideUnitSphere();
  Random::SetState(saved);
  EXPECT_EQ(Random::Range(0, 1000), x);
  EXPECT_EQ(Random::insideUnitSphere(), p);

  // Its own stream matches a RandomSource seeded the same way.
  RandomSource own(7);
  Random::InitState(7);
  EXPECT_EQ(Random::shared().NextUInt(), own.NextUInt());
  EXPECT_EQ(RandomSource().state(), RandomSource(RandomSource::kDefaultSeed).state());
}

TEST(Random, IntRangeExcludesMax) {
  RandomSource r(1);
  struct Case {
    int min, max;
  };
  // INT_MIN to INT_MAX spans 4294967295 values, which does not fit in an int, so the width has to
  // be computed unsigned. {0, 1} and {-5, -4} leave a single possible result.
  for (const Case& c :
       {Case{0, 1}, Case{0, 2}, Case{-3, 3}, Case{10, 17}, Case{INT_MIN, INT_MAX}, Case{-5, -4}}) {
    for (int i = 0; i < 2000; ++i) {
      int v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
    }
  }
  // An empty or reversed range returns min.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(7, 3), 7);

  // Every value of a small range comes up.
  std::array<int, 6> seen{};
  // Each value is expected about 1000 times, so 800 leaves ample room for chance. The index stays
  // inside the array only because max is excluded.
  for (int i = 0; i < 6000; ++i) ++seen[r.Range(0, 6)];
  for (int count : seen) EXPECT_GT(count, 800);
}

TEST(Random, FloatRangeIsInclusiveAndBounded) {
  RandomSource r(2);
  struct Case {
    float min, max;
  };
  // Reversed bounds such as {3, 1} are valid here and still give values between the two, unlike
  // the int form. That is why lo and hi are sorted first.
  for (const Case& c : {Case{-1, 1}, Case{0.1f, 0.3f}, Case{5, 5}, Case{3, 1}, Case{-1e6f, 1e6f}}) {
    float lo = Mathf::Min(c.min, c.max), hi = Mathf::Max(c.min, c.max);
    for (int i = 0; i < 2000; ++i) {
      float v = r.Range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
  // Each starts at the opposite end, so the draws themselves must pull them apart.
  float lowest = 1, highest = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lowest = Mathf::Min(lowest, v);
    highest = Mathf::Max(highest, v);
  }
  EXPECT_LT(lowest, 0.01f);
  EXPECT_GT(highest, 0.99f);
  // One int argument must not select the int form, which would cut 2.5 down to 2.
  static_assert(std::is_same_v<decltype(r.Range(0, 2.5f)), float>);
  static_assert(std::is_same_v<decltype(Random::Range(0, 360.0f)), float>);
}

TEST(Random, GeometricSamples) {
  RandomSource r(3);
  Vector3 sum;
  for (int i = 0; i < 2000; ++i) {
    ASSERT_LE(r.insideUnitSphere().magnitude(), 1.0f + 1e-6f);
    ASSERT_LE(r.insideUnitCircle().magnitude(), 1.0f + 1e-6f);
    Vector3 s = r.onUnitSphere();
    ASSERT_NEAR(s.magnitude(), 1.0f, 1e-5f);
    // Unit vectors spread evenly largely cancel, so the mean of 2000 has a length near 0.02. A
    // one-sided sampler would push it well above the limit of 0.1.
    sum += s;
    Quaternion q = r.rotation();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
  // Spread over the whole sphere, not bunched on one side.
  EXPECT_LT((sum / 2000.0f).magnitude(), 0.1f);
}

}  // namespace
}  // namespace zr
