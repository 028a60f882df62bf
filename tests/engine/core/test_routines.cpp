/*
 * Starts coroutines on a component, steps the engine frame by frame and checks in which frame they
 * resume, finish or are stopped. The coroutines report progress through references to the test's
 * own variables, which the test reads between frames. Rx timers are checked in the same way, by
 * the frame they fire in. The last test does without the fixture and handles two engines itself,
 * to see which one is current.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/rx/Timer.h"
#include "support/EngineFixture.h"

namespace zr {
namespace {

using test::EngineTest;

// Adds no behaviour; it is there to own the coroutines.
class Host : public Component {};

class RoutineTest : public EngineTest {
 protected:
  Host* host = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    host = SceneObject::Create("host")->AddComponent<Host>();
  }
};

Routine Steps(std::vector<std::string>& log) {
  log.push_back("begin");
  co_await NextFrame();
  log.push_back("next frame " + std::to_string(Time::frameCount()));
  co_await WaitForSeconds(0.5f);
  log.push_back("after half a second");
  co_await WaitForEndOfFrame();
  log.push_back("end of frame");
}

TEST_F(RoutineTest, RunsAtOnceUntilItsFirstWaitThenFollowsTheFrames) {
  std::vector<std::string> log;
  // The body runs up to its first co_await before StartCoroutine returns, so "begin" is logged
  // without a frame.
  auto handle = host->StartCoroutine(Steps(log));
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  Frames(1);
  EXPECT_EQ(log.back(), "next frame 1");
  Frames(29);  // 0.483 s since the wait began
  EXPECT_EQ(log.size(), 2u);
  // The 30th frame completes the half second. Both remaining entries are added in it, which is why
  // the last one is already "end of frame".
  Frames(1);
  EXPECT_EQ(log.back(), "end of frame");  // the same frame reaches its end
  EXPECT_FALSE(handle.running());
}

TEST_F(RoutineTest, WaitForSecondsUsesScaledTime) {
  bool done = false;
  // The captures live in the lambda object and not in the coroutine, so the lambda is kept in a
  // variable that lasts while the frames run.
  auto wait = [&]() -> Routine {
    co_await WaitForSeconds(1.f);
    done = true;
  };
  Time::SetTimeScale(0.5f);
  host->StartCoroutine(wait());
  // At half speed 60 frames are 0.5 s of game time, and 121 frames are 1.008 s.
  Frames(60);
  EXPECT_FALSE(done);
  Frames(61);
  EXPECT_TRUE(done);
}

Routine Inner(int& stage) {
  stage = 1;
  co_await NextFrame();
  stage = 2;
}
Routine Outer(int& stage, bool& done) {
  co_await Inner(stage);
  // Inner ends with stage 2, so this waits until the test itself sets 3. The condition is looked
  // at again in later frames.
  co_await WaitUntil([&] { return stage == 3; });
  done = true;
}

TEST_F(RoutineTest, NestedRoutinesAndWaitUntil) {
  int stage = 0;
  bool done = false;
  host->StartCoroutine(Outer(stage, done));
  EXPECT_EQ(stage, 1);
  Frames(1);
  EXPECT_EQ(stage, 2);
  Frames(3);
  EXPECT_FALSE(done);
  stage = 3;
  Frames(1);
  EXPECT_TRUE(done);
}

Routine Throws() {
  co_await NextFrame();
  throw std::runtime_error("boom");
}

Routine CallsThrower(bool& after) {
  co_await Throws();
  // Not reached: the exception passes through the co_await above and ends this routine too,
  // without leaving Frames.
  after = true;
  co_await NextFrame();
}

TEST_F(RoutineTest, AnExceptionInANestedRoutineEndsTheWholeRoutine) {
  bool after = false;
  auto handle = host->StartCoroutine(CallsThrower(after));
  Frames(3);
  EXPECT_FALSE(after);
  EXPECT_FALSE(handle.running());
}

Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame();
  }
}

TEST_F(RoutineTest, StopsWhenOwnerIsDeactivatedOrDestroyedButNotWhenDisabled) {
  int ticks = 0;
  host->StartCoroutine(Forever(ticks));
  Frames(2);
  // One tick on starting and one for each of the two frames.
  EXPECT_EQ(ticks, 3);
  host->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(ticks, 4);
  host->sceneObject().SetActive(false);
  Frames(3);
  EXPECT_EQ(ticks, 4);

  // Starting on an inactive object does nothing.
  auto h = host->StartCoroutine(Forever(ticks));
  EXPECT_FALSE(h.running());
  EXPECT_EQ(ticks, 4);

  host->sceneObject().SetActive(true);
  host->StartCoroutine(Forever(ticks));
  Frames(1);
  // 4 + 1 on starting + 1 for the frame. A 7 would mean that the first routine had come back to
  // life with the object.
  EXPECT_EQ(ticks, 6);
  Destroy(&host->sceneObject());
  Frames(3);
  EXPECT_EQ(ticks, 7);  // ran in the frame of the Destroy, not after
}

Routine DestroyOwnObject(Host* self, bool& after) {
  co_await NextFrame();
  DestroyImmediate(&self->sceneObject());
  after = true;  // the frame may finish its step; it is freed once it yields
  co_await NextFrame();
  after = false;
}

TEST_F(RoutineTest, ARoutineCanDestroyItsOwnObject) {
  bool after = false;
  host->StartCoroutine(DestroyOwnObject(host, after));
  Frames(3);
  // Still true after three frames, so the routine was not resumed after its second wait.
  EXPECT_TRUE(after);
}

TEST_F(RoutineTest, StreamTimersRunOnGameTime) {
  int fired = 0;
  auto sub = Rx::Timer(2.0).Subscribe([&](Unit) { ++fired; });
  Frames(119);  // 1.983 s
  EXPECT_EQ(fired, 0);
  Frames(1);
  EXPECT_EQ(fired, 1);
  // A further 3 s shows that the timer fires once and does not repeat.
  engine->RunSeconds(3.f);
  EXPECT_EQ(fired, 1);

  auto cancelled = Rx::Timer(0.5).Subscribe([&](Unit) { ++fired; });
  cancelled.Dispose();
  engine->RunSeconds(1.f);
  EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace zr

namespace zr {
namespace {

TEST(EngineSwap, ReplacingAnEngineKeepsANewerOneCurrentWithItsTimers) {
  auto first = std::make_unique<Engine>();
  auto second = std::make_unique<Engine>();
  // Makes the frame length independent of the clock: ten frames are 0.167 s, enough for the 0.1 s
  // timer below.
  second->SetFixedFrameTime(1.f / 60.f);
  first.reset();  // the older one goes first, as in `engine = std::make_unique<Engine>()`
  ASSERT_EQ(Engine::TryCurrent(), second.get());
  int fired = 0;
  auto sub = Rx::Timer(0.1).Subscribe([&](Unit) { ++fired; });
  second->RunFrames(10);
  EXPECT_EQ(fired, 1);
  second.reset();
  EXPECT_EQ(Engine::TryCurrent(), nullptr);
}

}  // namespace
}  // namespace zr
