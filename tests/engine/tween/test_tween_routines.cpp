/*
 * Checks that a coroutine waiting on a tween resumes whether that tween completed or was killed,
 * and that after a completion it resumes one frame later.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "support/TweenFixture.h"

namespace zr {
namespace {

using test::TweenTest;

class Mover : public Component {
 public:
  long long resumedAt = -1;
  float xWhenResumed = -1.f;
  bool killedResumed = false;

  Routine MoveThenRecord() {
    co_await DOLocalMoveX(transform(), 2.f, 0.5f).WaitForCompletion();
    resumedAt = Time::frameCount();
    xWhenResumed = transform().localPosition().x;
    auto doomed = DOLocalMoveY(transform(), 1.f, 10.f);
    // The tween would last 10 s, so within the test's last 10 frames only this kill, due after
    // about 6, can release the wait below.
    Tweens::DelayedCall(0.1f, [doomed]() mutable { doomed.Kill(); });
    co_await doomed.WaitForCompletion();
    killedResumed = true;
  }
};

TEST_F(TweenTest, RoutineAwaitsACompletionOrAKill) {
  auto* mover = object->AddComponent<Mover>();
  mover->StartCoroutine(mover->MoveThenRecord());
  Frames(30);  // the tween ends in frame 30's update, after routines ran
  EXPECT_EQ(mover->resumedAt, -1);
  Frames(1);
  EXPECT_EQ(mover->resumedAt, 31);
  EXPECT_EQ(mover->xWhenResumed, 2.f);
  Frames(10);
  EXPECT_TRUE(mover->killedResumed);
}

}  // namespace
}  // namespace zr
