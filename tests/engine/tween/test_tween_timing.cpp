/*
 * Steps an engine at 60 frames a second and checks when tweens start, move, loop, complete and
 * die. A typical test builds a tween, runs an exact number of frames, then compares the target's
 * value and the callback counts. Frame counts and durations belong together: 30 frames are 0.5 s,
 * so changing one without the other breaks the expected numbers. Two tests also replace the
 * fixture's engine, to check that its tweens end with it while old handles can still be called.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "support/TweenFixture.h"

namespace zr {
namespace {

using test::TweenTest;

TEST_F(TweenTest, MoveReachesItsEndExactlyAtItsDurationWithTheDefaultOutQuad) {
  int completed = 0;
  auto h = DOLocalMove(*t, {10.f, 0.f, 0.f}, 0.5f).OnComplete([&] { ++completed; });
  Frames(15);  // half the time: OutQuad(0.5) = 0.75
  EXPECT_NEAR(t->localPosition().x, 7.5f, 1e-4f);
  // Frame 29 of 30: OutQuad(29/30) is about 0.9989, so x is near 9.989 and the tween must still be
  // playing.
  Frames(14);
  EXPECT_LT(t->localPosition().x, 10.f);
  EXPECT_TRUE(h.IsPlaying());
  Frames(1);
  // Compared exactly, not within a tolerance: the last frame has to land on the end value itself,
  // and rounding in the summed frame times must not push the end to frame 31.
  EXPECT_EQ(t->localPosition().x, 10.f);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(h.IsComplete());
  EXPECT_FALSE(h.IsActive());  // auto-killed
  Frames(5);
  EXPECT_EQ(completed, 1);
}

// Made inside Update, a tween first moves on the next frame, so it ends its
// duration of game time after it was made.
class Spawner : public Component {
 public:
  Transform* target = nullptr;
  // -1 means "has not happened yet"; the test asserts on that before it subtracts the two times.
  double createdAt = -1, completedAt = -1;

 protected:
  void Update() override {
    // Limits the spawner to one tween. Made in frame 7, it first moves in frame 8 and ends in
    // frame 37, inside the 40 frames the test runs.
    if (Time::frameCount() != 7) return;
    createdAt = Time::timeAsDouble();
    DOMoveX(*target, 1.f, 0.5f).OnComplete([this] { completedAt = Time::timeAsDouble(); });
  }
};

TEST_F(TweenTest, TweenMadeDuringUpdateEndsItsDurationLater) {
  auto* spawner = SceneObject::Create("spawner")->AddComponent<Spawner>();
  spawner->target = t;
  Frames(40);
  ASSERT_GE(spawner->completedAt, 0);
  EXPECT_NEAR(spawner->completedAt - spawner->createdAt, 0.5, 1e-6);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItStarts) {
  int started = 0;
  DOMoveX(*t, 10.f, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear).OnStart([&] { ++started; });
  Frames(10);
  // A start value read at creation would be 0 and give 5 at the halfway check; read after the
  // delay it is 2, which gives 2 + (10 - 2) / 2 = 6.
  t->SetPosition({2.f, 0.f, 0.f});  // moved during the delay
  // These 5 frames use up the 15-frame delay: OnStart has fired, but x still shows the start
  // value.
  Frames(5);
  EXPECT_EQ(started, 1);
  EXPECT_NEAR(t->position().x, 2.f, 1e-4f);
  Frames(15);  // half of the tween itself
  EXPECT_NEAR(t->position().x, 6.f, 1e-4f);
  Frames(15);
  EXPECT_EQ(t->position().x, 10.f);
  EXPECT_EQ(started, 1);
}

TEST_F(TweenTest, RelativeEndCountsFromTheStart) {
  t->SetLocalPosition({5.f, 5.f, 5.f});
  // Each axis adds its own start: 5 + 1, 5 + 2 and 5 + 0, so a zero in a relative end leaves that
  // axis where it was.
  DOLocalMove(*t, {1.f, 2.f, 0.f}, 0.5f).SetRelative();
  Frames(30);
  EXPECT_EQ(t->localPosition(), Vector3(6.f, 7.f, 5.f));
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdate) {
  int completed = 0;
  DOLocalMoveY(*t, 3.f, 0.f).OnComplete([&] { ++completed; });
  // Even a tween of no length waits for an update, which is why OnComplete can still be attached
  // after the tween is made.
  EXPECT_EQ(completed, 0);
  Frames(1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(t->localPosition().y, 3.f);
}

TEST_F(TweenTest, UnscaledTweensPlayWhileTheGameIsPaused) {
  SceneObject* other = SceneObject::Create("other");
  Time::SetTimeScale(0.f);
  DOLocalMoveX(*t, 1.f, 0.5f).SetUpdate(true);
  DOLocalMoveX(other->transform(), 1.f, 0.5f);
  bool called = false;
  Tweens::DelayedCall(0.25f, [&] { called = true; });  // unscaled by default
  Frames(30);
  EXPECT_EQ(t->localPosition().x, 1.f);
  EXPECT_EQ(other->transform().localPosition().x, 0.f);
  EXPECT_TRUE(called);
  // The one left is the scaled tween: held at 0 by the time scale, it still counts as playing,
  // while the other two have finished.
  EXPECT_EQ(Tweens::TotalPlaying(), 1);
}

TEST_F(TweenTest, TimeScaleZeroHoldsScaledTweensAndSequences) {
  SceneObject* other = SceneObject::Create("other");
  int completed = 0;
  DOLocalMoveX(*t, 1.f, 0.5f);
  Tweens::Sequence().Append(DOLocalMoveY(*t, 1.f, 0.5f)).OnComplete([&] { ++completed; });
  // SetUpdate is set on the sequence and not on the move inside it, and the nested move follows
  // the sequence's clock.
  Tweens::Sequence().Append(DOLocalMoveY(other->transform(), 1.f, 0.5f)).SetUpdate(true);
  Frames(10);
  Time::SetTimeScale(0.f);
  const Vector3 held = t->localPosition();
  Frames(100);
  EXPECT_EQ(t->localPosition(), held);
  EXPECT_EQ(other->transform().localPosition().y, 1.f);
  EXPECT_EQ(completed, 0);
  Time::SetTimeScale(1.f);
  // 10 of the 30 frames were played before the hold, so exactly 20 remain; time spent at scale
  // zero must not count towards them.
  Frames(20);
  EXPECT_EQ(t->localPosition(), Vector3(1.f, 1.f, 0.f));
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EndlessYoyoGoesBackAndForthAndNeverCompletes) {
  int completed = 0, steps = 0;
  auto h = DOLocalMoveX(*t, 10.f, 0.5f)
               .SetEase(Ease::Linear)
               .SetLoops(-1, LoopType::Yoyo)
               .OnComplete([&] { ++completed; })
               .OnStepComplete([&] { ++steps; });
  // One sample every 15 frames, which is half a loop: up to 10, back to 0, then up again.
  const float expected[] = {5.f, 10.f, 5.f, 0.f, 5.f, 10.f};
  for (float x : expected) {
    Frames(15);
    EXPECT_NEAR(t->localPosition().x, x, 1e-4f);
  }
  engine->RunSeconds(8.5f);  // 10 s in all: 20 loops
  EXPECT_EQ(steps, 20);
  EXPECT_EQ(h.CompletedLoops(), 20);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(h.IsPlaying());
  // With loops of -1 there is no total length, so Duration reports infinity and not the 0.5 s of
  // one loop.
  EXPECT_EQ(h.Duration(), std::numeric_limits<float>::infinity());
}

TEST_F(TweenTest, YoyoEasesAlongTheReversedTime) {
  DOLocalMoveX(*t, 10.f, 0.5f).SetLoops(2, LoopType::Yoyo);  // OutQuad
  // An ease started afresh for the way back would give 10 * (1 - 0.75) = 2.5 here instead.
  Frames(30 + 15);  // halfway back: value = 10 * OutQuad(0.5)
  EXPECT_NEAR(t->localPosition().x, 7.5f, 1e-4f);
  Frames(15);
  EXPECT_EQ(t->localPosition().x, 0.f);
}

TEST_F(TweenTest, FiniteLoops) {
  struct Case {
    LoopType type;
    // Halfway through the second loop, Restart is at 5 again, Yoyo is at 10 - 5, and Incremental,
    // whose loops each start where the last one ended, is at 10 + 5.
    float atOneAndAHalfLoops, atEnd;
  } cases[] = {
      {LoopType::Restart, 5.f, 10.f},
      {LoopType::Yoyo, 5.f, 10.f},  // 3 loops: forward, back, forward
      {LoopType::Incremental, 15.f, 30.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Each case starts from zero again, because the case before it left x at its own end value.
    t->SetLocalPosition(Vector3::zero);
    int completed = 0, steps = 0;
    auto h = DOLocalMoveX(*t, 10.f, 0.5f)
                 .SetEase(Ease::Linear)
                 .SetLoops(3, c.type)
                 .OnComplete([&] { ++completed; })
                 .OnStepComplete([&] { ++steps; });
    Frames(45);
    EXPECT_NEAR(t->localPosition().x, c.atOneAndAHalfLoops, 1e-4f);
    EXPECT_EQ(steps, 1);
    // Frame 89 of 90: the third loop is one frame short, so OnComplete must not have fired yet.
    Frames(44);
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_NEAR(t->localPosition().x, c.atEnd, 1e-4f);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.IsActive());
  }
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    t->SetLocalPosition(Vector3::zero);
    int completed = 0, killed = 0;
    auto h = DOLocalMoveX(*t, 10.f, 1.f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    Frames(30);
    const float midway = t->localPosition().x;
    // A plain kill leaves x where it is, at about 7.5, and skips OnComplete; Kill(true) moves x to
    // 10 and fires OnComplete before this call returns. OnKill fires once either way.
    h.Kill(complete);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(t->localPosition().x, complete ? 10.f : midway);
    EXPECT_EQ(completed, complete ? 1 : 0);
    EXPECT_EQ(killed, 1);
    Frames(60);
    EXPECT_EQ(t->localPosition().x, complete ? 10.f : midway);
    EXPECT_EQ(killed, 1);
    h.Kill();  // harmless on a killed tween
    // Setters and Restart on a dead handle do nothing, and the chain can still be called; the
    // count below shows that the tween was not revived.
    h.SetEase(Ease::InQuad).Restart();
    EXPECT_EQ(Tweens::TotalPlaying(), 0);
  }
}

TEST_F(TweenTest, KillingATweenFromItsOwnCallbacks) {
  // Declared before the tween is built so that the callback can capture it by reference; it is
  // assigned before the first update runs.
  TweenHandle fromUpdate;
  int updates = 0, killed = 0;
  fromUpdate = DOLocalMoveX(*t, 10.f, 1.f)
                   .OnUpdate([&] {
                     if (++updates == 10) fromUpdate.Kill();
                   })
                   .OnKill([&] { ++killed; });
  Frames(30);
  EXPECT_EQ(updates, 10);
  EXPECT_EQ(killed, 1);
  EXPECT_LT(t->localPosition().x, 10.f);

  TweenHandle fromComplete;
  int completed = 0, killedAfterComplete = 0;
  fromComplete = DOLocalMoveY(*t, 1.f, 0.1f)
                     .OnComplete([&] {
                       ++completed;
                       // The tween is already completing, so neither this nor KillAll may fire
                       // OnComplete a second time or OnKill more than once.
                       fromComplete.Kill(true);
                       Tweens::KillAll();
                     })
                     .OnKill([&] { ++killedAfterComplete; });
  Frames(30);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(killedAfterComplete, 1);
  EXPECT_EQ(t->localPosition().y, 1.f);
}

TEST_F(TweenTest, PauseGotoPlayAndRestart) {
  // Without auto-kill off, the tween would be gone once it completed and the Restart below would
  // have nothing to play.
  auto h = DOLocalMoveX(*t, 10.f, 1.f).SetEase(Ease::Linear).SetAutoKill(false);
  Frames(30);
  h.Pause();
  Frames(30);
  EXPECT_NEAR(t->localPosition().x, 5.f, 1e-4f);
  EXPECT_FALSE(h.IsPlaying());
  // Goto writes the value at once, with no frame in between. From 0.25 s, 0.75 s are left, hence
  // the 45 frames after Play.
  h.Goto(0.25f);
  EXPECT_NEAR(t->localPosition().x, 2.5f, 1e-4f);
  EXPECT_NEAR(h.Elapsed(), 0.25f, 1e-6f);
  h.Play();
  Frames(45);
  EXPECT_EQ(t->localPosition().x, 10.f);
  EXPECT_TRUE(h.IsComplete());
  EXPECT_TRUE(h.IsActive());  // auto-kill off
  h.Restart();
  EXPECT_EQ(t->localPosition().x, 0.f);
  Frames(30);
  EXPECT_NEAR(t->localPosition().x, 5.f, 1e-4f);
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
  int completed = 0;
  auto h = DOLocalMoveX(*t, 10.f, 1.f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
  Frames(90);  // going back in loop 1
  // An endless tween has no last loop to jump to, so the current one is finished. Loop 1, counted
  // from 0, runs backwards, so x ends at 0 and not at 10.
  h.Complete();
  EXPECT_EQ(t->localPosition().x, 0.f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, GenericToOverValueTypes) {
  float f = 0.f;
  Color c = Color::black;
  Quaternion q = Quaternion::identity;
  Vector2 v;
  // The getter supplies the start value and the setter receives each new one. The lambdas refer to
  // locals, so those must stay alive for as long as the tweens are updated.
  Tweens::To([&] { return f; }, [&](float x) { f = x; }, 4, 0.5f).SetEase(Ease::Linear);
  Tweens::To([&] { return c; }, [&](Color x) { c = x; }, Color::white, 0.5f).SetEase(Ease::Linear);
  Tweens::To([&] { return q; }, [&](Quaternion x) { q = x; }, Quaternion::Euler(0, 90, 0), 0.5f)
      .SetEase(Ease::Linear);
  Tweens::To([&] { return v; }, [&](Vector2 x) { v = x; }, {2.f, -2.f}, 0.5f).SetEase(Ease::Linear);
  float virtualValue = -1.f;
  // There is no getter here: both ends are given. The initial -1 lies outside 10 to 20, so a
  // callback that never ran would show.
  Tweens::Virtual::Float(10.f, 20.f, 0.5f, [&](float x) { virtualValue = x; }).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_NEAR(f, 2.f, 1e-4f);
  EXPECT_NEAR(c.g, 0.5f, 1e-4f);
  EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 45, 0)), 0.f, 0.1f);
  EXPECT_NEAR(v.x, 1.f, 1e-4f);
  EXPECT_NEAR(virtualValue, 15.f, 1e-4f);
}

// A target destroyed mid-way: the tween stops and never touches it again, and
// fires none of its callbacks.
TEST_F(TweenTest, TweenOfADestroyedTargetStopsWithoutTouchingIt) {
  auto* tinted = SceneObject::Create("tinted")->AddComponent<test::Tinted>();
  int calls = 0;
  // All three callbacks share one counter, so a stray OnComplete or OnKill after the target's
  // death would show up as well as a stray update.
  auto h = DOFade(*tinted, 0.f, 1.f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; }).OnKill([&] {
    ++calls;
  });
  Frames(10);
  const int writes = tinted->writes;
  const int callsBefore = calls;
  EXPECT_GT(writes, 0);
  Destroy(&tinted->sceneObject());  // gone at the end of the frame
  Frames(1);                        // the tween still runs this frame: the object is alive until the end
  const int callsAtDestroy = calls;
  // Exactly one more call: the last OnUpdate. An OnKill fired by the destruction would make it
  // two.
  EXPECT_EQ(callsAtDestroy, callsBefore + 1);
  Frames(60);
  EXPECT_EQ(calls, callsAtDestroy);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
  h.Kill(true);  // still harmless
  h.Complete();
}

TEST_F(TweenTest, DOKillStopsEveryTweenOfItsTarget) {
  SceneObject* other = SceneObject::Create("other");
  DOLocalMoveX(*t, 10.f, 1.f);
  DOScale(*t, 2.f, 1.f);
  DOLocalMoveX(other->transform(), 10.f, 1.f);
  Frames(10);
  EXPECT_TRUE(DOIsTweening(*t));
  // Returns how many tweens it stopped: the move and the scale, but not the move of the other
  // object.
  EXPECT_EQ(DOKill(t), 2);  // a pointer names its pointee
  EXPECT_FALSE(DOIsTweening(*t));
  EXPECT_EQ(Tweens::TotalPlaying(), 1);
  const Vector3 stopped = t->localPosition();
  Frames(60);
  EXPECT_EQ(t->localPosition(), stopped);
  EXPECT_EQ(other->transform().localPosition().x, 10.f);

  DOLocalMoveX(*t, -1.f, 1.f);
  // Passing true completes the tween, so x is at -1 straight away. The count of 1 also shows that
  // the two killed earlier are no longer found.
  EXPECT_EQ(Tweens::Kill(object, true), 1);  // same target, by object
  EXPECT_EQ(t->localPosition().x, -1.f);
}

// DOKill from a component's Update, then a new tween of the same target in the
// same frame: the old one never moves again, the new one starts next frame.
class Rekicker : public Component {
 public:
  Transform* target = nullptr;
  int atFrame = 0;

 protected:
  void Update() override {
    // Acts in one frame only; otherwise each Update would kill the new tween and start it over.
    if (Time::frameCount() != atFrame) return;
    DOKill(*target);
    DOLocalMoveX(*target, -1.f, 0.25f).SetEase(Ease::Linear);
  }
};

TEST_F(TweenTest, DOKillDuringUpdateThenANewTweenOfTheSameTarget) {
  auto* kicker = SceneObject::Create("kicker")->AddComponent<Rekicker>();
  kicker->target = t;
  kicker->atFrame = 10;
  // Loops without end, so if the kill missed it, it would still be moving x in the last 30 frames.
  DOLocalMoveX(*t, 10.f, 1.f).SetLoops(-1);
  Frames(10);
  const float x = t->localPosition().x;
  EXPECT_GT(x, 0.f);
  Frames(1);
  // 0.25 s are 15 frames, so the first linear step covers 1/15 of the way to -1: from x = 3 it
  // would reach 3 - 4/15, about 2.73.
  EXPECT_NEAR(t->localPosition().x, x + (-1.f - x) / 15.f, 1e-4f);
  Frames(14);
  EXPECT_EQ(t->localPosition().x, -1.f);
  Frames(30);
  EXPECT_EQ(t->localPosition().x, -1.f);
}

TEST_F(TweenTest, TweensStayWithTheirEngine) {
  auto h = DOLocalMoveX(*t, 10.f, 1.f).OnKill([] { FAIL() << "no callbacks at shutdown"; });
  Frames(5);
  EXPECT_EQ(Tweens::TotalPlaying(), 1);
  // Reset first, so that for a moment there is no engine at all and the handle has to answer
  // without one.
  engine.reset();  // the old engine goes, and its tweens with it
  EXPECT_FALSE(h.IsActive());
  engine = std::make_unique<Engine>();
  engine->SetFixedFrameTime(1.f / 60.f);
  engine->scenes().CreateScene("Second");
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
  h.Kill();
  // Restarting a handle from the old engine must not put its tween into the new one; the count of
  // 1 below would be 2.
  h.Restart();

  SceneObject* fresh = SceneObject::Create("fresh");
  DOLocalMoveX(fresh->transform(), 1.f, 0.5f);
  EXPECT_EQ(Tweens::TotalPlaying(), 1);
  Frames(30);
  EXPECT_EQ(fresh->transform().localPosition().x, 1.f);
}

// Handles kept past their engine, callbacks that hold handles to their own
// tweens: nothing outlives the engine but the empty shell the handle holds.
TEST_F(TweenTest, TweensAndSequencesDoNotOutliveTheirEngine) {
  // Weak pointers watch the tweens without keeping them alive.
  std::vector<std::weak_ptr<Tween>> made;
  std::vector<TweenHandle> kept;
  for (int round = 0; round < 20; ++round) {
    {
      SceneObject* o = SceneObject::Create("o");
      TweenHandle self = DOLocalMoveX(o->transform(), 1.f, 1.f).SetLoops(-1, LoopType::Yoyo);
      // The handle shares ownership of its tween, so a callback that stores it makes the tween own
      // itself; the engine's end has to break that cycle.
      self.OnUpdate([self] { (void)self.IsActive(); });  // a cycle through the callback
      TweenHandle nested = DOScale(o->transform(), 2.f, 0.5f);
      SequenceHandle seq = Tweens::Sequence().Append(nested).AppendInterval(1.f).SetLoops(-1);
      // A longer cycle: the sequence holds the nested tween, whose callback holds the sequence.
      nested.OnComplete([seq] { (void)seq.IsActive(); });
      TweenHandle done = DOLocalMoveY(o->transform(), 1.f, 0.f);
      done.OnKill([done] { (void)done.IsActive(); });
      // The order matters to the checks below: four entries a round, so size() - 4 is self and
      // back() is done.
      for (std::shared_ptr<Tween> tw : {self.tween(), nested.tween(), seq.tween(), done.tween()})
        made.push_back(tw);
      // Odd rounds keep a handle, 10 of the 20, so exactly 10 tweens may still exist at the end,
      // none of them active.
      if (round % 2) kept.push_back(seq);
    }
    Frames(3);
    EXPECT_TRUE(made[made.size() - 4].lock());  // running
    EXPECT_TRUE(made.back().expired());         // completed: gone at once
    // The new engine is built before the assignment destroys the old one, so the old tweens are
    // torn down while another engine already exists.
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

}  // namespace
}  // namespace zr
