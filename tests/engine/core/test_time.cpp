/*
 * Checks that a NaN time scale reads back as 0 and holds game time still until a finite scale is
 * set.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "support/EngineFixture.h"

namespace zr {
namespace {

class TimeTest : public test::EngineTest {};

TEST_F(TimeTest, ANonsenseTimeScaleFallsBackToStopped) {
  Time::SetTimeScale(std::nanf(""));
  Frames(1);
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_EQ(Time::time(), 0.f);
  Time::SetTimeScale(1.f);
  Frames(1);
  EXPECT_GT(Time::time(), 0.f);
}

}  // namespace
}  // namespace zr
