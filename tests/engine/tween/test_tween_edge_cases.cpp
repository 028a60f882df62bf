#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace zr {
namespace {

using test::TweenTest;

// Steps of one property in a row: each step starts where the one before it
// ended, not where the property was when the sequence began.
TEST_F(TweenTest, SequenceStepsOfOnePropertyChainFromEachOther) {
  auto seq = Tweens::Sequence()
                 .Append(DOScale(*t, 2.f, 0.25f).SetEase(Ease::Linear))
                 .Append(DOScale(*t, 1.f, 0.25f).SetEase(Ease::Linear))
                 .Append(DOLocalMoveX(*t, 4.f, 0.25f).SetEase(Ease::Linear))
                 .Append(DOLocalMoveX(*t, 2.f, 0.25f).SetRelative().SetEase(Ease::Linear));
  Frames(15);
  EXPECT_NEAR(t->localScale().x, 2.f, 1e-4f);
  Frames(8);  // on the way back down from 2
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
  Frames(60 + 15);  // on the way back through the second step
  EXPECT_NEAR(t->localPosition().x, 2.f, 1e-4f);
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
  EXPECT_EQ(other->transform().localScale(), Vector3(5.f, 5.f, 5.f));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(seq.IsActive());
}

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

TEST_F(TweenTest, CompletingTheSequenceFromANestedTweensUpdate) {
  SequenceHandle seq;
  int nestedCompleted = 0, seqCompleted = 0, updates = 0;
  auto first = DOLocalMoveX(*t, 1.f, 0.5f).OnUpdate([&] {
    if (++updates == 5) seq.Complete();
  });
  auto last = DOLocalMoveY(*t, 1.f, 0.5f).OnComplete([&] { ++nestedCompleted; });
  seq = Tweens::Sequence().Append(first).Append(last).SetAutoKill(false).OnComplete([&] { ++seqCompleted; });
  Frames(10);
  EXPECT_LT(updates, 50);
  EXPECT_EQ(t->localPosition(), Vector3(1.f, 1.f, 0.f));
  EXPECT_EQ(seqCompleted, 1);
  EXPECT_EQ(nestedCompleted, 1);
  EXPECT_TRUE(seq.IsComplete());
  EXPECT_TRUE(first.IsComplete());
  EXPECT_TRUE(last.IsComplete());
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

TEST_F(TweenTest, KillsFromInsideASequenceAndItsTweens) {
  // A nested tween kills its sequence: everything stops there, once.
  SequenceHandle seq;
  int seqKilled = 0, after = 0;
  auto first = DOLocalMoveX(*t, 1.f, 0.5f).OnUpdate([&] {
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
  EXPECT_EQ(t->localPosition(), Vector3(1.f, 0.f, 0.f));
  EXPECT_EQ(other->transform().localPosition().y, 1.f);
  EXPECT_EQ(completed, 1);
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
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "b", "a", "b", "empty"}));
  EXPECT_EQ(t->localPosition().x, 2.f);
  EXPECT_EQ(completed, 1);
  Frames(5);
  EXPECT_EQ(log.size(), 7u);
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

TEST_F(TweenTest, TimeScaleZeroHoldsScaledTweensAndSequences) {
  SceneObject* other = SceneObject::Create("other");
  int completed = 0;
  DOLocalMoveX(*t, 1.f, 0.5f);
  Tweens::Sequence().Append(DOLocalMoveY(*t, 1.f, 0.5f)).OnComplete([&] { ++completed; });
  Tweens::Sequence().Append(DOLocalMoveY(other->transform(), 1.f, 0.5f)).SetUpdate(true);
  Frames(10);
  Time::SetTimeScale(0.f);
  const Vector3 held = t->localPosition();
  Frames(100);
  EXPECT_EQ(t->localPosition(), held);
  EXPECT_EQ(other->transform().localPosition().y, 1.f);
  EXPECT_EQ(completed, 0);
  Time::SetTimeScale(1.f);
  Frames(20);
  EXPECT_EQ(t->localPosition(), Vector3(1.f, 1.f, 0.f));
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, SequenceLoopsOnAfterANestedTargetDies) {
  auto* tinted = SceneObject::Create("tinted")->AddComponent<test::Tinted>();
  int steps = 0, completed = 0, touched = 0;
  Tweens::Sequence()
      .Append(DOLocalMoveX(*t, 1.f, 0.25f))
      .Append(DOFade(*tinted, 0.f, 0.25f).OnUpdate([&] { ++touched; }))
      .Append(Tweens::Sequence().Append(DOColor(*tinted, Color::red, 0.25f)))
      .SetLoops(3)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completed; });
  Frames(20);
  Destroy(&tinted->sceneObject());
  Frames(1);
  const int touchedAtDeath = touched;
  Frames(200);
  EXPECT_EQ(touched, touchedAtDeath);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completed, 1);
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
  seq.Goto(0.25f);
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
  Frames(10);  // paused by Goto
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
  seq.Restart();
  EXPECT_EQ(t->localPosition().x, 0.f);
  Frames(60);
  EXPECT_EQ(t->localPosition().x, 3.f);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(seq.IsComplete());
  seq.Goto(1.f);  // already there
  EXPECT_EQ(calls, 2);
}

// Handles kept past their engine, callbacks that hold handles to their own
// tweens: nothing outlives the engine but the empty shell the handle holds.
TEST_F(TweenTest, TweensAndSequencesDoNotOutliveTheirEngine) {
  std::vector<std::weak_ptr<Tween>> made;
  std::vector<TweenHandle> kept;
  for (int round = 0; round < 20; ++round) {
    {
      SceneObject* o = SceneObject::Create("o");
      TweenHandle self = DOLocalMoveX(o->transform(), 1.f, 1.f).SetLoops(-1, LoopType::Yoyo);
      self.OnUpdate([self] { (void)self.IsActive(); });  // a cycle through the callback
      TweenHandle nested = DOScale(o->transform(), 2.f, 0.5f);
      SequenceHandle seq = Tweens::Sequence().Append(nested).AppendInterval(1.f).SetLoops(-1);
      nested.OnComplete([seq] { (void)seq.IsActive(); });
      TweenHandle done = DOLocalMoveY(o->transform(), 1.f, 0.f);
      done.OnKill([done] { (void)done.IsActive(); });
      for (std::shared_ptr<Tween> tw : {self.tween(), nested.tween(), seq.tween(), done.tween()})
        made.push_back(tw);
      if (round % 2) kept.push_back(seq);
    }
    Frames(3);
    EXPECT_TRUE(made[made.size() - 4].lock());  // running
    EXPECT_TRUE(made.back().expired());         // completed: gone at once
    engine = std::make_unique<Engine>();
    engine->SetFixedFrameTime(1.f / 60.f);
    engine->scenes().CreateScene("Next");
  }
  int alive = 0;
  for (auto& w : made) alive += !w.expired();
  EXPECT_EQ(alive, static_cast<int>(kept.size()));
  for (auto& h : kept) EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

// DOKill from a component's Update, then a new tween of the same target in the
// same frame: the old one never moves again, the new one starts next frame.
class Rekicker : public Component {
 public:
  Transform* target = nullptr;
  int atFrame = 0;

 protected:
  void Update() override {
    if (Time::frameCount() != atFrame) return;
    DOKill(*target);
    DOLocalMoveX(*target, -1.f, 0.25f).SetEase(Ease::Linear);
  }
};

TEST_F(TweenTest, DOKillDuringUpdateThenANewTweenOfTheSameTarget) {
  auto* kicker = SceneObject::Create("kicker")->AddComponent<Rekicker>();
  kicker->target = t;
  kicker->atFrame = 10;
  DOLocalMoveX(*t, 10.f, 1.f).SetLoops(-1);
  Frames(10);
  const float x = t->localPosition().x;
  EXPECT_GT(x, 0.f);
  Frames(1);
  EXPECT_NEAR(t->localPosition().x, x + (-1.f - x) / 15.f, 1e-4f);
  Frames(14);
  EXPECT_EQ(t->localPosition().x, -1.f);
  Frames(30);
  EXPECT_EQ(t->localPosition().x, -1.f);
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
