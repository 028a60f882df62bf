/*
 * Plays sequences at a fixed 60 frames a second and checks positions, callbacks and lifetimes at
 * chosen frames. A sequence is built by chaining steps, then advances as frames run, driving its
 * nested tweens along its own timeline. Linear easing is used where a halfway value is checked, so
 * 15 frames are 0.25 s and half of a 0.5 s move. Later tests cover what happens when a nested
 * tween, its target or the sequence itself goes away early.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace zr {
namespace {

using test::TweenTest;

TEST_F(TweenTest, SequenceOrdersAppendJoinIntervalAndCallback) {
  std::vector<std::string> log;
  int completed = 0;
  // The timeline is: x move from 0 to 0.5 s, scale from 0 to 0.25 s beside it, a gap until 0.75 s,
  // the callback, then the y move until 1.25 s. The joined scale is shorter than the move, so it
  // adds nothing to the duration.
  auto seq = Tweens::Sequence()
                 .Append(DOLocalMoveX(*t, 1.f, 0.5f).SetEase(Ease::Linear))
                 .Join(DOScale(*t, 3.f, 0.25f).SetEase(Ease::Linear))
                 .AppendInterval(0.25f)
                 .AppendCallback([&] { log.push_back("callback at " + std::to_string(Time::frameCount())); })
                 .Append(DOLocalMoveY(*t, 1.f, 0.5f).SetEase(Ease::Linear))
                 .OnComplete([&] { ++completed; });
  EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
  Frames(15);  // 0.25 s: the joined scale has just ended
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
  EXPECT_NEAR(t->localScale().x, 3.f, 1e-4f);
  Frames(15);
  EXPECT_NEAR(t->localPosition().x, 1.f, 1e-4f);
  Frames(14);  // inside the interval: nothing else has begun
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(t->localPosition().y, 0.f);
  Frames(1);  // 0.75 s
  // 0.75 s at 60 frames a second is frame 45, so the callback ran on exactly the frame it was due.
  EXPECT_EQ(log, (std::vector<std::string>{"callback at 45"}));
  Frames(15);
  EXPECT_NEAR(t->localPosition().y, 0.5f, 1e-4f);
  Frames(15);
  EXPECT_EQ(t->localPosition().y, 1.f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

TEST_F(TweenTest, SequenceInsertPrependAndInsertCallback) {
  int calls = 0;
  // A value the move never produces, so a callback that did not run cannot pass for one that did.
  float xAtCallback = -1.f;
  auto seq = Tweens::Sequence()
                 .Insert(0.25f, DOLocalMoveX(*t, 1.f, 0.5f).SetEase(Ease::Linear))
                 .InsertCallback(0.5f, [&] {
                   ++calls;
                   xAtCallback = t->localPosition().x;
                 })
                 .PrependInterval(0.5f);
  EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
  Frames(45);  // 0.75 s: the move has just begun
  EXPECT_NEAR(t->localPosition().x, 0.f, 1e-4f);
  Frames(15);  // 1 s: callback time (0.5 + 0.5), the move halfway
  EXPECT_EQ(calls, 1);
  // The move is applied before the callback due on the same frame. In the other order x would
  // still be last frame's 14/30, about 0.467.
  EXPECT_NEAR(xAtCallback, 0.5f, 1e-4f);
  Frames(30);
  EXPECT_EQ(t->localPosition().x, 1.f);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, SequenceRestartLoopsRewindAndRepeatCallbacks) {
  int callbacks = 0, steps = 0, completed = 0;
  Tweens::Sequence()
      .AppendCallback([&] { ++callbacks; })
      .Append(DOLocalMoveX(*t, 1.f, 0.5f).SetEase(Ease::Linear))
      .Append(DOLocalMoveX(*t, 3.f, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completed; });
  Frames(1);
  EXPECT_EQ(callbacks, 1);
  Frames(58);
  // Frame 59 is one short of the loop's end: 1 + 2 * 29/30 = 2.93, hence the wide tolerance.
  EXPECT_NEAR(t->localPosition().x, 3.f, 0.1f);
  Frames(1);  // 1 s: the first loop ends, everything rewinds and the second begins
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(callbacks, 2);
  EXPECT_NEAR(t->localPosition().x, 0.f, 1e-4f);
  Frames(15);
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
  Frames(45);
  EXPECT_EQ(t->localPosition().x, 3.f);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, SequenceEndlessYoyoPlaysBackwards) {
  int completed = 0;
  auto seq = Tweens::Sequence()
                 .Append(DOLocalMoveX(*t, 1.f, 0.5f).SetEase(Ease::Linear))
                 .Append(DOLocalMoveY(*t, 1.f, 0.5f).SetEase(Ease::Linear))
                 .SetLoops(-1, LoopType::Yoyo)
                 .OnComplete([&] { ++completed; });
  Frames(60);
  EXPECT_EQ(t->localPosition(), Vector3(1.f, 1.f, 0.f));
  Frames(15);  // backwards: the second move unwinds first
  EXPECT_NEAR(t->localPosition().y, 0.5f, 1e-4f);
  EXPECT_EQ(t->localPosition().x, 1.f);
  // At 1.75 s the backward pass stands at 0.25 s of the timeline: the y move is fully undone and
  // the x move is half undone.
  Frames(30);
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
  EXPECT_EQ(t->localPosition().y, 0.f);
  Frames(60);  // forward again, 0.75 s into the loop
  EXPECT_EQ(t->localPosition().x, 1.f);
  EXPECT_NEAR(t->localPosition().y, 0.5f, 1e-4f);
  engine->RunSeconds(10.f);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(seq.IsPlaying());
}

TEST_F(TweenTest, SequenceGoesOnWhenANestedTweensTargetIsDestroyed) {
  auto* tinted = SceneObject::Create("tinted")->AddComponent<test::Tinted>();
  int completed = 0;
  auto fade = DOFade(*tinted, 0.f, 0.5f);
  Tweens::Sequence().Append(fade).Append(DOLocalMoveX(*t, 1.f, 0.5f)).OnComplete([&] { ++completed; });
  Frames(10);
  Destroy(&tinted->sceneObject());
  // With the 10 frames before it this makes 70, enough for both steps of 30 frames each.
  Frames(60);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_EQ(t->localPosition().x, 1.f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillingASequenceStopsItsTweens) {
  int killed = 0;
  TweenHandle inner = DOLocalMoveX(*t, 1.f, 1.f).OnKill([&] { ++killed; });
  auto seq = Tweens::Sequence().Append(inner).OnKill([&] { ++killed; });
  Frames(30);
  const float x = t->localPosition().x;
  seq.Kill();
  // One count comes from the sequence and one from the nested tween, whose own kill callback fires
  // too.
  EXPECT_EQ(killed, 2);
  EXPECT_FALSE(inner.IsActive());
  Frames(60);
  EXPECT_EQ(t->localPosition().x, x);

  // DOKill reaches into sequences: the nested tween stops, the sequence goes on.
  SceneObject* other = SceneObject::Create("other");
  int completed = 0;
  Tweens::Sequence()
      .Append(DOLocalMoveY(*t, 1.f, 0.5f))
      .Join(DOLocalMoveY(other->transform(), 1.f, 0.5f))
      .OnComplete([&] { ++completed; });
  Frames(10);
  // Only the tween on this transform counts; the joined one has another target and carries the
  // sequence to its end.
  EXPECT_EQ(DOKill(*t), 1);
  const float y = t->localPosition().y;
  Frames(30);
  EXPECT_EQ(t->localPosition().y, y);
  EXPECT_EQ(other->transform().localPosition().y, 1.f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, NestedSequencesAndACallbackOnlySequence) {
  int inner = 0, outer = 0, only = 0;
  // Two loops of 0.5 s make the nested sequence 1 s long, so the outer one ends at 1.5 s, or frame
  // 90.
  auto nested = Tweens::Sequence()
                    .Append(DOLocalMoveX(*t, 1.f, 0.5f).SetEase(Ease::Linear))
                    .AppendCallback([&] { ++inner; })
                    .SetLoops(2, LoopType::Yoyo);
  Tweens::Sequence().Append(nested).Append(DOLocalMoveY(*t, 1.f, 0.5f)).OnComplete([&] { ++outer; });
  Tweens::Sequence().AppendCallback([&] { ++only; });
  Frames(1);
  EXPECT_EQ(only, 1);
  Frames(44);  // 0.75 s: the nested sequence is on its way back
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
  // The callback sits at the turning point, 0.5 s in, and passing it counts once.
  EXPECT_EQ(inner, 1);
  Frames(45);
  EXPECT_EQ(t->localPosition(), Vector3(0.f, 1.f, 0.f));
  EXPECT_EQ(outer, 1);
  EXPECT_EQ(only, 1);
}

TEST_F(TweenTest, SequenceRefusesTweensItCannotOwn) {
  auto playing = DOLocalMoveX(*t, 1.f, 1.f);
  Frames(2);  // started: it belongs to the manager now
  auto seq = Tweens::Sequence().Append(playing);
  // A refused tween adds no length, and the sequence stays usable.
  EXPECT_FLOAT_EQ(seq.Duration(), 0.f);
  seq.Append(seq);  // would contain itself
  EXPECT_FLOAT_EQ(seq.Duration(), 0.f);
  Frames(60);
  // The refused tween was left alone and finished its one second on its own.
  EXPECT_EQ(t->localPosition().x, 1.f);
}

}  // namespace
}  // namespace zr
