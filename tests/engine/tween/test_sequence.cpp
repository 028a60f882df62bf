/*
 * Plays sequences of tweens, intervals and callbacks frame by frame and checks where the target
 * stands and how often each callback has fired. The tests advance time with Frames, where 60
 * frames make one second, so 15 frames are 0.25 s. The first tests cover the layout of steps on
 * the timeline, then loops and chained steps. Later ones kill, complete or destroy things in
 * mid-play, often from inside a callback, and the last ones cover nesting, zero lengths, refused
 * tweens and jumps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "support/TweenFixture.h"

namespace zr {
namespace {

using test::TweenTest;

TEST_F(TweenTest, SequenceOrdersAppendJoinIntervalAndCallback) {
  std::vector<std::string> log;
  int completed = 0;
  // The timeline: x moves from 0 to 0.5 s with the scale beside it from 0 to 0.25 s, the interval
  // runs to 0.75 s, the callback sits there, and y moves from 0.75 to 1.25 s.
  auto seq = Tweens::Sequence()
                 .Append(DOLocalMoveX(*t, 1.f, 0.5f).SetEase(Ease::Linear))
                 .Join(DOScale(*t, 3.f, 0.25f).SetEase(Ease::Linear))
                 .AppendInterval(0.25f)
                 .AppendCallback([&] { log.push_back("callback at " + std::to_string(Time::frameCount())); })
                 .Append(DOLocalMoveY(*t, 1.f, 0.5f).SetEase(Ease::Linear))
                 .OnComplete([&] { ++completed; });
  // The joined scale is shorter than the move it runs beside, so it adds nothing: 0.5 + 0.25 +
  // 0.5.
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
  // 0.75 s is frame 45, so the callback fires in the very frame that reaches its time, not in the
  // one after.
  EXPECT_EQ(log, (std::vector<std::string>{"callback at 45"}));
  Frames(15);
  EXPECT_NEAR(t->localPosition().y, 0.5f, 1e-4f);
  Frames(15);
  EXPECT_EQ(t->localPosition().y, 1.f);
  EXPECT_EQ(completed, 1);
  // A finished sequence is killed by default, so its handle goes dead.
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

TEST_F(TweenTest, SequenceInsertPrependAndInsertCallback) {
  int calls = 0;
  // A value the move never takes, so a callback that did not run cannot pass for one that did.
  float xAtCallback = -1.f;
  // Prepending shifts everything already placed: the move goes from 0.25 to 0.75 s and the
  // callback from 0.5 to 1 s. The end moves from 0.75 to 1.25 s.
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
  // The callback already sees the position for its own time: 0.25 s into a move of 0.5 s.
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
  // A callback at time zero fires on the first update, not when the sequence is built.
  Frames(1);
  EXPECT_EQ(callbacks, 1);
  Frames(58);
  // One frame short of the end, x is about 2.93, hence the wide tolerance.
  EXPECT_NEAR(t->localPosition().x, 3.f, 0.1f);
  Frames(1);  // 1 s: the first loop ends, everything rewinds and the second begins
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(callbacks, 2);
  // The rewind goes back to 0, where the first step began, and not to 1, where the second did.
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
  // 1.75 s in all, so 0.75 s of the way back: y has unwound completely and x is half undone.
  Frames(30);
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
  EXPECT_EQ(t->localPosition().y, 0.f);
  Frames(60);  // forward again, 0.75 s into the loop
  EXPECT_EQ(t->localPosition().x, 1.f);
  EXPECT_NEAR(t->localPosition().y, 0.5f, 1e-4f);
  engine->RunSeconds(10.f);
  // An endless sequence never completes, however many loops it has played.
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(seq.IsPlaying());
}

// Steps of one property in a row: each step starts where the one before it
// ended, not where the property was when the sequence began.
TEST_F(TweenTest, SequenceStepsOfOnePropertyChainFromEachOther) {
  // The four steps of 0.25 s take the scale from 1 to 2 and back to 1, then x from 0 to 4 and on
  // by 2 to 6.
  auto seq = Tweens::Sequence()
                 .Append(DOScale(*t, 2.f, 0.25f).SetEase(Ease::Linear))
                 .Append(DOScale(*t, 1.f, 0.25f).SetEase(Ease::Linear))
                 .Append(DOLocalMoveX(*t, 4.f, 0.25f).SetEase(Ease::Linear))
                 .Append(DOLocalMoveX(*t, 2.f, 0.25f).SetRelative().SetEase(Ease::Linear));
  Frames(15);
  EXPECT_NEAR(t->localScale().x, 2.f, 1e-4f);
  Frames(8);  // on the way back down from 2
  // 8 of 15 frames down from 2 give about 1.47. Had this step started from the scale at the
  // beginning, it would go from 1 to 1 and stay there.
  EXPECT_GT(t->localScale().x, 1.4f);
  Frames(7);
  EXPECT_NEAR(t->localScale().x, 1.f, 1e-4f);
  Frames(15);
  EXPECT_NEAR(t->localPosition().x, 4.f, 1e-4f);
  Frames(8);
  EXPECT_GT(t->localPosition().x, 4.f);  // relative to where the first move ended
  Frames(7);
  EXPECT_NEAR(t->localPosition().x, 6.f, 1e-4f);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceRestartLoopRewindsChainedStepsToTheVeryStart) {
  Tweens::Sequence()
      .Append(DOLocalMoveX(*t, 1.f, 0.5f).SetEase(Ease::Linear))
      .Append(DOLocalMoveX(*t, 3.f, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2);
  Frames(45);  // second step halfway: 1 -> 3
  EXPECT_NEAR(t->localPosition().x, 2.f, 1e-4f);
  // 75 frames are 1.25 s, which is 0.25 s into the second loop. A first step that took its start
  // afresh from the end of the first loop would not pass through 0.5 here.
  Frames(15 + 15);  // second loop, first step halfway: 0 -> 1
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
  Frames(45);
  EXPECT_NEAR(t->localPosition().x, 3.f, 1e-4f);
}

TEST_F(TweenTest, ChainedStepsPlayBackUnderYoyoAndCompleteBeforeTheFirstUpdate) {
  Tweens::Sequence()
      .Append(DOLocalMoveX(*t, 1.f, 0.5f).SetEase(Ease::Linear))
      .Append(DOLocalMoveX(*t, 3.f, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  // 0.25 s into the way back, the second step is halfway from 3 to 1.
  Frames(60 + 15);  // on the way back through the second step
  EXPECT_NEAR(t->localPosition().x, 2.f, 1e-4f);
  // 0.75 s into the way back, the first step is halfway from 1 to 0.
  Frames(30);
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
  Frames(15);
  EXPECT_EQ(t->localPosition().x, 0.f);

  SceneObject* other = SceneObject::Create("other");
  int calls = 0;
  auto seq = Tweens::Sequence()
                 .Append(DOScale(other->transform(), 2.f, 0.5f))
                 .AppendCallback([&] { ++calls; })
                 .Append(DOScale(other->transform(), 3.f, 0.5f).SetRelative());
  seq.Complete();  // same frame as made: every step starts in turn
  // 1 goes to 2, and the relative step adds 3 to that. Counted from the scale at the beginning, it
  // would end at 4.
  EXPECT_EQ(other->transform().localScale(), Vector3(5.f, 5.f, 5.f));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceGoesOnWhenANestedTweensTargetIsDestroyed) {
  auto* tinted = SceneObject::Create("tinted")->AddComponent<test::Tinted>();
  int completed = 0;
  // The handle is kept so that the nested tween can be asked about after its target is gone.
  auto fade = DOFade(*tinted, 0.f, 0.5f);
  Tweens::Sequence().Append(fade).Append(DOLocalMoveX(*t, 1.f, 0.5f)).OnComplete([&] { ++completed; });
  Frames(10);
  Destroy(&tinted->sceneObject());
  // 70 frames in all, enough for both steps of 0.5 s: the dead step does not hold up the one after
  // it.
  Frames(60);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_EQ(t->localPosition().x, 1.f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, SequenceLoopsOnAfterANestedTargetDies) {
  auto* tinted = SceneObject::Create("tinted")->AddComponent<test::Tinted>();
  int steps = 0, completed = 0, touched = 0;
  // Each loop lasts 0.75 s and the three together 2.25 s, or 135 frames. The last two steps aim at
  // the object that is destroyed, one directly and one through a nested sequence.
  Tweens::Sequence()
      .Append(DOLocalMoveX(*t, 1.f, 0.25f))
      .Append(DOFade(*tinted, 0.f, 0.25f).OnUpdate([&] { ++touched; }))
      .Append(Tweens::Sequence().Append(DOColor(*tinted, Color::red, 0.25f)))
      .SetLoops(3)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completed; });
  // 20 frames are 0.33 s, inside the fade, which runs from 0.25 to 0.5 s.
  Frames(20);
  Destroy(&tinted->sceneObject());
  Frames(1);
  // Read one frame after the destruction. The two loops still to come pass over the fade again and
  // must not call its OnUpdate.
  const int touchedAtDeath = touched;
  Frames(200);
  EXPECT_EQ(touched, touchedAtDeath);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(t->localPosition().x, 1.f);
}

TEST_F(TweenTest, KillingASequenceStopsItsTweens) {
  int killed = 0;
  TweenHandle inner = DOLocalMoveX(*t, 1.f, 1.f).OnKill([&] { ++killed; });
  auto seq = Tweens::Sequence().Append(inner).OnKill([&] { ++killed; });
  Frames(30);
  const float x = t->localPosition().x;
  seq.Kill();
  // Killing the outer sequence also kills the nested tween, and each fires its own OnKill.
  EXPECT_EQ(killed, 2);
  EXPECT_FALSE(inner.IsActive());
  Frames(60);
  // A kill leaves the target where it was, neither rewound nor finished.
  EXPECT_EQ(t->localPosition().x, x);

  // DOKill reaches into sequences: the nested tween stops, the sequence goes on.
  SceneObject* other = SceneObject::Create("other");
  int completed = 0;
  Tweens::Sequence()
      .Append(DOLocalMoveY(*t, 1.f, 0.5f))
      .Join(DOLocalMoveY(other->transform(), 1.f, 0.5f))
      .OnComplete([&] { ++completed; });
  Frames(10);
  // Only the y move counts: the x move on the same target was killed above.
  EXPECT_EQ(DOKill(*t), 1);
  const float y = t->localPosition().y;
  Frames(30);
  EXPECT_EQ(t->localPosition().y, y);
  EXPECT_EQ(other->transform().localPosition().y, 1.f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, CompletingTheSequenceFromANestedTweensUpdate) {
  // Declared before the tween because the callback captures it by reference; it is assigned
  // further down, before the first frame runs.
  SequenceHandle seq;
  int nestedCompleted = 0, seqCompleted = 0, updates = 0;
  auto first = DOLocalMoveX(*t, 1.f, 0.5f).OnUpdate([&] {
    // Completes the sequence while it is itself in the middle of updating this nested tween.
    if (++updates == 5) seq.Complete();
  });
  auto last = DOLocalMoveY(*t, 1.f, 0.5f).OnComplete([&] { ++nestedCompleted; });
  // Without automatic killing the handles stay valid after the end, so IsComplete can still be
  // asked.
  seq = Tweens::Sequence().Append(first).Append(last).SetAutoKill(false).OnComplete([&] { ++seqCompleted; });
  Frames(10);
  // Guards against Complete updating the same tween again and again from within its own callback.
  EXPECT_LT(updates, 50);
  // The y move had not begun when Complete was called, yet it is carried to its end as well.
  EXPECT_EQ(t->localPosition(), Vector3(1.f, 1.f, 0.f));
  EXPECT_EQ(seqCompleted, 1);
  EXPECT_EQ(nestedCompleted, 1);
  EXPECT_TRUE(seq.IsComplete());
  EXPECT_TRUE(first.IsComplete());
  EXPECT_TRUE(last.IsComplete());
}

TEST_F(TweenTest, KillsFromInsideASequenceAndItsTweens) {
  // A nested tween kills its sequence: everything stops there, once.
  SequenceHandle seq;
  int seqKilled = 0, after = 0;
  auto first = DOLocalMoveX(*t, 1.f, 0.5f).OnUpdate([&] {
    // Stays true once past the middle, so a sequence that kept playing would be killed again on
    // later frames.
    if (t->localPosition().x > 0.5f) seq.Kill();
  });
  seq = Tweens::Sequence()
            .Append(first)
            .AppendCallback([&] { ++after; })
            .Append(DOLocalMoveY(*t, 1.f, 0.5f))
            .OnKill([&] { ++seqKilled; });
  Frames(60);
  EXPECT_EQ(seqKilled, 1);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(first.IsActive());
  // The x move stops just past 0.5, where the kill caught it.
  EXPECT_LT(t->localPosition().x, 1.f);
  EXPECT_EQ(t->localPosition().y, 0.f);

  // A sequence callback kills the target's tweens: the nested ones stop, the
  // sequence goes on to its end.
  t->SetLocalPosition(Vector3::zero);
  SceneObject* other = SceneObject::Create("other");
  int completed = 0;
  Tweens::Sequence()
      .Append(DOLocalMoveX(*t, 1.f, 0.5f))
      .AppendCallback([&] { EXPECT_EQ(DOKill(*t), 2); })  // the finished move and the one to come
      .Append(DOLocalMoveY(*t, 1.f, 0.5f))
      .Join(DOLocalMoveY(other->transform(), 1.f, 0.5f))
      .OnComplete([&] { ++completed; });
  Frames(70);
  // The y move was killed before it began, so y stays at 0 although the sequence passes its time.
  EXPECT_EQ(t->localPosition(), Vector3(1.f, 0.f, 0.f));
  // This joined move has another target, so DOKill leaves it to run to its end.
  EXPECT_EQ(other->transform().localPosition().y, 1.f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, NestedSequencesAndACallbackOnlySequence) {
  int inner = 0, outer = 0, only = 0;
  // Two passes of 0.5 s make the nested sequence 1 s long, so the y move runs from 1 to 1.5 s,
  // which is frame 90.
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
  // The callback sits at the turning point, and turning back there does not fire it a second time.
  EXPECT_EQ(inner, 1);
  Frames(45);
  EXPECT_EQ(t->localPosition(), Vector3(0.f, 1.f, 0.f));
  EXPECT_EQ(outer, 1);
  EXPECT_EQ(only, 1);
}

// Sequences of no length: callbacks fire once a loop, on the first update,
// and the sequence completes there; zero intervals change nothing.
TEST_F(TweenTest, ZeroLengthSequencesAndIntervals) {
  std::vector<std::string> log;
  int completed = 0;
  Tweens::Sequence()
      .AppendCallback([&] { log.push_back("a"); })
      .AppendInterval(0.f)
      .AppendCallback([&] { log.push_back("b"); })
      .Append(DOLocalMoveX(*t, 2.f, 0.f))
      .SetLoops(3)
      .OnComplete([&] { ++completed; });
  Tweens::Sequence().SetLoops(-1).OnComplete([&] { log.push_back("empty"); });  // must not spin
  Frames(1);
  // The three loops all run in one frame, with callbacks in order inside each. The endless
  // sequence has no length to fill, so it completes once instead of looping.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "b", "a", "b", "empty"}));
  EXPECT_EQ(t->localPosition().x, 2.f);
  EXPECT_EQ(completed, 1);
  Frames(5);
  // Three loops of two entries and one "empty": later frames add nothing.
  EXPECT_EQ(log.size(), 7u);
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

TEST_F(TweenTest, SequenceRefusesTweensItCannotOwn) {
  auto playing = DOLocalMoveX(*t, 1.f, 1.f);
  Frames(2);  // started: it belongs to the manager now
  auto seq = Tweens::Sequence().Append(playing);
  // The refused tween adds none of its 1 s.
  EXPECT_FLOAT_EQ(seq.Duration(), 0.f);
  seq.Append(seq);  // would contain itself
  EXPECT_FLOAT_EQ(seq.Duration(), 0.f);
  Frames(60);
  // Being refused does not disturb the tween, which plays on to its end by itself.
  EXPECT_EQ(t->localPosition().x, 1.f);
}

TEST_F(TweenTest, RestartAndGotoOnASequence) {
  int calls = 0;
  auto seq = Tweens::Sequence()
                 .Append(DOLocalMoveX(*t, 1.f, 0.5f).SetEase(Ease::Linear))
                 .AppendCallback([&] { ++calls; })
                 .Append(DOLocalMoveX(*t, 3.f, 0.5f).SetEase(Ease::Linear))
                 .SetAutoKill(false);
  Frames(45);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(t->localPosition().x, 2.f, 1e-4f);
  // Jumps back over the callback's time, from 0.75 s to halfway through the first step.
  seq.Goto(0.25f);
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
  Frames(10);  // paused by Goto
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
  seq.Restart();
  EXPECT_EQ(t->localPosition().x, 0.f);
  Frames(60);
  EXPECT_EQ(t->localPosition().x, 3.f);
  // One call for each forward pass: neither the jump back nor the restart adds one.
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(seq.IsComplete());
  seq.Goto(1.f);  // already there
  // Jumping to the time it already stands at does not fire the callback again.
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace zr
