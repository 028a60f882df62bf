/*
 * Checks that clip events fire once per pass however playback time is cut into steps. The first
 * tests call the timing functions directly: pairs of times go through CollectPassedEvents and the
 * indices of the events it finds are compared. The later ones drive an Animation or an Animator
 * with different frame lengths and count the calls that reach a component through the
 * AnimationEventMethods registry. The fixture fills that registry by name before each test, so an
 * event finds its method by the name stored in the clip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipTiming.h"
#include "support/AnimationFixture.h"
#include "support/LogCapture.h"

namespace zr {
namespace {

using test::HoldX;

// Counts the event calls it gets, with their int (the event's index in the clip).
class FrameEventCounter : public Component {
  ZR_COMPONENT(FrameEventCounter)
  void OnFrameEvent(int index) { calls.push_back(index); }
  // Takes no argument, unlike OnFrameEvent, so the registry has to accept both method shapes.
  void DidShow() { ++shown; }
  std::vector<int> calls;
  int shown = 0;
};

class AnimationEventsTest : public test::AnimationTest {
 protected:
  // The registered name is what a clip's event refers to and need not match the C++ method:
  // DidShow is reached as "DidShow_FrameEvent".
  void SetUp() override {
    AnimationTest::SetUp();
    auto& methods = AnimationEventMethods::Instance();
    methods.Register<FrameEventCounter>("OnFrameEvent", &FrameEventCounter::OnFrameEvent);
    methods.Register<FrameEventCounter>("DidShow_FrameEvent", &FrameEventCounter::DidShow);
  }
};

// Feeds each neighbouring pair of times as one step and returns the events' int parameters in
// firing order. The flag i == 1 marks the step that begins playback, so an event exactly at the
// start time counts there. Later steps begin where the last one ended, and an event on that shared
// time must not fire twice.
std::vector<int> Passed(const AnimationClip& clip, std::vector<double> times, ClipWrap wrap) {
  std::vector<const AnimationEvent*> out;
  for (size_t i = 1; i < times.size(); ++i)
    CollectPassedEvents(clip, times[i - 1], times[i], wrap, i == 1, out);
  std::vector<int> indices;
  for (const AnimationEvent* e : out) indices.push_back(e->intParameter);
  return indices;
}

// Order matters as well as count. Backwards from 2.2 to 1.6 crosses 2.0, giving the start event 0
// and then the end event 2 of the loop before; going on to 0.4 gives 1 at 1.5, then 0 and 2 at
// 1.0, then 1 at 0.5. Ping-pong turns at 1.0, so the end event fires once there, not twice.
TEST(ClipTiming, EachEventFiresOncePerPassWhateverTheStep) {
  // Events 0, 1, 2 at 0, 0.5 and 1 (the end) of a 1 s clip.
  const auto clip = HoldX("C", 1.f, 0.f, false, {0.f, 0.5f, 1.f});
  struct Case {
    const char* what;
    std::vector<double> times;
    ClipWrap wrap;
    std::vector<int> expected;
  } cases[] = {
      {"small steps, once", {0, 0.1, 0.2, 0.49, 0.5, 0.51, 0.9, 1.0, 1.2, 2.0}, ClipWrap::Once, {0, 1, 2}},
      {"one big step, once", {0, 5}, ClipWrap::Once, {0, 1, 2}},
      {"a step ending on an event, then on", {0, 0.5, 0.5, 0.8}, ClipWrap::Once, {0, 1}},
      // In a loop the end and the next start are one instant: an event at the
      // end and one at the start both fire at each wrap.
      {"small steps over two loops",
       {0, 0.3, 0.6, 0.9, 1.2, 1.5, 1.8, 2.1},
       ClipWrap::Loop,
       {0, 1, 2, 0, 1, 2, 0}},
      {"the end of a loop fires before the next start", {0, 0.9, 1.0, 1.1}, ClipWrap::Loop, {0, 1, 2, 0}},
      {"three loops in one step", {0, 3.25}, ClipWrap::Loop, {0, 1, 2, 0, 1, 2, 0, 1, 2, 0}},
      {"ping-pong passes the middle both ways", {0, 0.7, 1.4, 2.2}, ClipWrap::PingPong, {0, 1, 2, 1, 0}},
      {"backwards", {2.2, 1.6, 0.4}, ClipWrap::Loop, {0, 2, 1, 0, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Passed(*clip, c.times, c.wrap), c.expected);
  }
}

// Negative times wrap upwards (-0.25 becomes 0.75), ping-pong mirrors the second half (2 - 1.25 =
// 0.75), and a clip of length 0 yields 0 whatever the time.
TEST(ClipTiming, WrappedTimes) {
  EXPECT_FLOAT_EQ(WrapClipTime(2.5, 1.f, ClipWrap::Loop), 0.5f);
  EXPECT_FLOAT_EQ(WrapClipTime(-0.25, 1.f, ClipWrap::Loop), 0.75f);
  EXPECT_FLOAT_EQ(WrapClipTime(1.25, 1.f, ClipWrap::PingPong), 0.75f);
  EXPECT_FLOAT_EQ(WrapClipTime(9, 1.f, ClipWrap::Once), 1.f);
  EXPECT_FLOAT_EQ(WrapClipTime(9, 0.f, ClipWrap::Loop), 0.f);
}

// The step spans 1e6 / 0.001, about a billion loops with one event each. The list must stop at
// exactly kMaxEventsPerStep rather than grow with the step.
TEST(ClipTiming, AHugeStepOverATinyLoopStopsAtTheCap) {
  const auto clip = HoldX("Tiny", 0.001f, 0.f, true, {0.0005f});
  std::vector<const AnimationEvent*> out;
  CollectPassedEvents(*clip, 0, 1e6, ClipWrap::Loop, false, out);
  EXPECT_EQ(out.size(), static_cast<size_t>(kMaxEventsPerStep));
}

TEST_F(AnimationEventsTest, ThePlayerCallsRegisteredMethodsOncePerPassAtAnyFrameRate) {
  // Events at 0.25 and 0.75 of a 1 s loop; 2.5 s of playback pass each 2 or 3 times.
  ClipPtr clip = HoldX("Loop", 1.f, 0.f, true, {0.25f, 0.75f});
  for (float frame : {1.f / 60.f, 0.1f, 0.5f, 2.5f}) {
    SCOPED_TRACE(frame);
    SceneObject* o = SceneObject::Create("Cannon");
    auto* counter = o->AddComponent<FrameEventCounter>();
    auto* player = o->AddComponent<Animation>();
    player->SetClip(clip);
    player->Play();
    // Rounding gives 150, 25, 5 and 1 frames; truncating could lose one when the float quotient
    // falls just below a whole number. The events passed lie at 0.25, 0.75, 1.25, 1.75 and 2.25 s.
    for (long i = std::lround(2.5f / frame); i > 0; --i) player->Evaluate(frame);
    EXPECT_EQ(counter->calls, (std::vector<int>{0, 1, 0, 1, 0})) << "at time " << player->time();
  }
}

// The event sits on the very end of a clip that does not loop. It must fire on arrival and stay
// silent while the state holds its last pose for the remaining frames.
TEST_F(AnimationEventsTest, TheAnimatorCallsEventsOfItsStateOnEveryComponentRegisteredForThem) {
  ClipLibrary::Register("Test/Panel#Show", HoldX("Show", 0.5f, 0.f, false, {0.5f}, "DidShow_FrameEvent"));
  SceneObject* o = SceneObject::Create("Panel");
  auto* first = o->AddComponent<FrameEventCounter>();
  auto* second = o->AddComponent<FrameEventCounter>();
  auto* animator = o->AddComponent<Animator>();
  animator->SetController(test::Controller(R"({"states": [{"name": "Show", "clip": "Test/Panel#Show"}]})"));
  Frames(60);
  EXPECT_EQ(first->shown, 1);
  EXPECT_EQ(second->shown, 1);
  // One frame that jumps past the end fires it as well.
  animator->Play("Show");
  animator->Evaluate(3.f);
  EXPECT_EQ(first->shown, 2);
}

TEST_F(AnimationEventsTest, ALoopingStateFiresItsEventOncePerLoopAtAnyFrameRate) {
  ClipLibrary::Register("Test/Cannon#Idle", HoldX("Idle", 0.5f, 0.f, true, {0.2f}));
  for (float frame : {1.f / 60.f, 0.25f, 3.f}) {
    SCOPED_TRACE(frame);
    SceneObject* o = SceneObject::Create("Cannon");
    auto* counter = o->AddComponent<FrameEventCounter>();
    auto* animator = o->AddComponent<Animator>();
    animator->SetController(
        test::Controller(R"({"states": [{"name": "Idle", "clip": "Test/Cannon#Idle", "speed": 0.5}]})"));
    // At 3 s a frame, each of the two steps covers 1.5 s of clip time and so fires three events.
    // The last event is due at 2.7 s of clip time, well before the final 3 s, so rounding cannot
    // change the count.
    for (long i = std::lround(6.f / frame); i > 0; --i) animator->Evaluate(frame);
    EXPECT_EQ(counter->calls.size(), 6u);  // 6 s at half speed: six loops of 0.5 s
  }
}

TEST_F(AnimationEventsTest, AnEventNobodyAnswersIsLoggedOnceAndIgnored) {
  test::LogCapture log(true);
  SceneObject* o = SceneObject::Create("Lonely");
  auto* player = o->AddComponent<Animation>();
  player->SetClip(HoldX("L", 0.1f, 0.f, true, {0.05f}, "NobodyListens"));
  player->Play();
  // One step passes the event ten times (0.05, 0.15 up to 0.95), yet only one warning may appear.
  player->Evaluate(1.f);
  ASSERT_EQ(log.Messages(LogLevel::Warning).size(), 1u) << log.Text();
  EXPECT_NE(log.Text().find("\"NobodyListens\""), std::string::npos);
}

}  // namespace
}  // namespace zr
