// Callbacks that act on their own tween or its target: completing, jumping,
// restarting, killing, making new tweens and destroying the target from inside.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "support/TweenFixture.h"

namespace zr {
namespace {

using test::TweenTest;

// Completing or jumping a tween from its own update callback: the jump wins,
// every callback of the end fires once, and nothing recurses.
TEST_F(TweenTest, CompleteOrGotoTheEndFromTheTweensOwnUpdate) {
  enum class Jump { Complete, GotoEnd, KillComplete };
  for (Jump jump : {Jump::Complete, Jump::GotoEnd, Jump::KillComplete}) {
    SCOPED_TRACE(static_cast<int>(jump));
    t->SetLocalPosition(Vector3::zero);
    TweenHandle h;
    int updates = 0, completed = 0, killed = 0, steps = 0;
    h = DOLocalMoveX(*t, 10.f, 1.f)
            .OnUpdate([&] {
              if (++updates > 50) return;  // a runaway guard, not the behaviour
              if (jump == Jump::Complete) h.Complete();
              if (jump == Jump::GotoEnd) h.Goto(1.f, true);
              if (jump == Jump::KillComplete) h.Kill(true);
            })
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completed; })
            .OnKill([&] { ++killed; });
    Frames(3);
    EXPECT_LE(updates, 3);
    EXPECT_EQ(t->localPosition().x, 10.f);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(h.IsActive());
  }
}

// A step callback that completes its own tween half-way through its loops:
// the remaining loops still end where they should.
TEST_F(TweenTest, CompletingFromAStepCallbackPlaysOutTheRemainingLoops) {
  struct Case {
    LoopType type;
    int loops;
    float end;
  } cases[] = {
      {LoopType::Restart, 3, 10.f},
      {LoopType::Yoyo, 2, 0.f},
      {LoopType::Yoyo, 3, 10.f},
      {LoopType::Incremental, 3, 30.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    t->SetLocalPosition(Vector3::zero);
    TweenHandle h;
    int steps = 0, completed = 0;
    h = DOLocalMoveX(*t, 10.f, 0.5f)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] {
              if (++steps == 1) h.Complete();
            })
            .OnComplete([&] { ++completed; });
    Frames(31);
    EXPECT_NEAR(t->localPosition().x, c.end, 1e-4f);
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.IsActive());
  }
}

TEST_F(TweenTest, RestartFromOnCompletePlaysAgainAndOnKillWaitsForTheRealEnd) {
  TweenHandle h;
  int completed = 0, killed = 0;
  h = DOLocalMoveX(*t, 10.f, 0.25f)
          .SetEase(Ease::Linear)
          .OnComplete([&] {
            if (++completed < 3) h.Restart();
          })
          .OnKill([&] { ++killed; });
  Frames(15);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(t->localPosition().x, 0.f);  // back at the start
  EXPECT_EQ(killed, 0);
  Frames(8);
  EXPECT_NEAR(t->localPosition().x, 8.f / 15.f * 10.f, 1e-3f);
  Frames(7 + 15);
  EXPECT_EQ(completed, 3);
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(t->localPosition().x, 10.f);
  EXPECT_FALSE(h.IsActive());
}

// Tweens made inside callbacks first move on the next frame, even when the
// callback has just killed everything.
TEST_F(TweenTest, TweensMadeInCallbacksStartOnTheNextFrame) {
  TweenHandle made;
  DOLocalMoveX(*t, 1.f, 0.f).OnComplete([&] {
    Tweens::KillAll();
    made = DOLocalMoveY(*t, 1.f, 0.5f).SetEase(Ease::Linear);
  });
  Frames(1);
  EXPECT_EQ(t->localPosition().x, 1.f);
  EXPECT_EQ(t->localPosition().y, 0.f);
  EXPECT_TRUE(made.IsPlaying());
  Frames(15);
  EXPECT_NEAR(t->localPosition().y, 0.5f, 1e-4f);
  Frames(15);
  EXPECT_EQ(t->localPosition().y, 1.f);
}

// A callback that destroys the target at once (tools and tests do): the
// callbacks after it in the same move belong to a dead object and stay quiet.
TEST_F(TweenTest, ACallbackThatDestroysTheTargetAtOnceEndsTheTweenSilently) {
  for (bool nested : {false, true}) {
    SCOPED_TRACE(nested);
    SceneObject* doomed = SceneObject::Create("doomed");
    int after = 0;
    auto h = DOLocalMoveX(doomed->transform(), 1.f, 0.f)
                 .OnUpdate([&] { DestroyImmediate(doomed); })
                 .OnStepComplete([&] { ++after; })
                 .OnComplete([&] { ++after; })
                 .OnKill([&] { ++after; });
    if (nested) Tweens::Sequence().Append(h);
    Frames(2);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(h.IsActive());
  }
}

}  // namespace
}  // namespace zr
