/*
 * Feeds queued touch and mouse events to the input state and checks what each frame reports.
 * Events take effect only when BeginFrame runs, either called directly or through an engine that
 * has input installed. A press and a release of the same finger never share a frame, so later
 * events wait in the queue. The state is static and shared by the tests, which is why several of
 * them call Reset before a new scenario.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace zr {
namespace {

class InputTest : public ::testing::Test {};

// One frame of a touch script. Position and delta are compared only when a phase is expected, so
// frames without a touch leave them empty.
struct Step {
  // What is queued before the frame.
  std::vector<std::pair<PointerEventKind, Vector2>> events;
  // What the first touch reads in that frame (nullopt: no touch).
  std::optional<TouchPhase> phase;
  Vector2 position;
  Vector2 delta;
};

// Turns a phase into text so that a failure is readable. The table is indexed by the enum value,
// so its order must match the enumerators of TouchPhase.
std::string Name(std::optional<TouchPhase> p) {
  if (!p) return "none";
  const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  return names[static_cast<int>(*p)];
}

// Queues a step's events, starts one frame and then reads the first touch. A wrong phase ends the
// whole script, since later steps build on it, while a wrong position or delta lets it go on.
void RunSteps(const std::vector<Step>& steps, int finger) {
  for (size_t i = 0; i < steps.size(); ++i) {
    for (auto& [kind, pos] : steps[i].events) Input::QueueTouch(finger, kind, pos);
    Input::BeginFrame();
    SCOPED_TRACE("frame " + std::to_string(i));
    std::optional<TouchPhase> got;
    if (Input::touchCount() > 0) got = Input::GetTouch(0).phase;
    ASSERT_EQ(Name(got), Name(steps[i].phase));
    if (!got) continue;
    EXPECT_EQ(Input::GetTouch(0).fingerId, finger);
    EXPECT_EQ(Input::GetTouch(0).position, steps[i].position);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, steps[i].delta);
  }
}

using K = PointerEventKind;
using P = TouchPhase;

TEST_F(InputTest, TouchScriptGivesPhasesFrameByFrame) {
  // Moves within a frame merge into one delta: from (15, 20), moves to (16, 22) and (18, 25)
  // report (3, 5). Events queued behind a Down wait a frame and then merge too, so a move to 4 and
  // an Up at 6 give Ended with a delta of 6.
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"down, moves, still, up",
       {{{{K::Down, {10, 20}}}, P::Began, {10, 20}, {0, 0}},
        {{{K::Move, {15, 20}}}, P::Moved, {15, 20}, {5, 0}},
        {{{K::Move, {16, 22}}, {K::Move, {18, 25}}}, P::Moved, {18, 25}, {3, 5}},
        {{}, P::Stationary, {18, 25}, {0, 0}},
        {{{K::Move, {18, 25}}}, P::Stationary, {18, 25}, {0, 0}},  // a move to the same spot is no move
        {{{K::Up, {18, 25}}}, P::Ended, {18, 25}, {0, 0}},
        {{}, std::nullopt, {}, {}},
        {{}, std::nullopt, {}, {}}}},
      {"down and up in one frame still show both",
       {{{{K::Down, {1, 1}}, {K::Up, {1, 1}}}, P::Began, {1, 1}, {0, 0}},
        {{}, P::Ended, {1, 1}, {0, 0}},
        {{}, std::nullopt, {}, {}}}},
      {"a move queued with the down waits a frame",
       {{{{K::Down, {0, 0}}, {K::Move, {4, 0}}, {K::Up, {6, 0}}}, P::Began, {0, 0}, {0, 0}},
        {{}, P::Ended, {6, 0}, {6, 0}},
        {{}, std::nullopt, {}, {}}}},
      {"up, then a new down in one frame",
       {{{{K::Down, {0, 0}}}, P::Began, {0, 0}, {0, 0}},
        {{{K::Up, {0, 0}}, {K::Down, {9, 9}}}, P::Ended, {0, 0}, {0, 0}},
        {{}, P::Began, {9, 9}, {0, 0}},
        {{}, P::Stationary, {9, 9}, {0, 0}}}},
      {"cancel",
       {{{{K::Down, {3, 3}}}, P::Began, {3, 3}, {0, 0}},
        {{{K::Cancel, {3, 4}}}, P::Canceled, {3, 4}, {0, 1}},
        {{}, std::nullopt, {}, {}}}},
      {"events of a finger that is not down are ignored",
       {{{{K::Move, {3, 3}}, {K::Up, {3, 3}}}, std::nullopt, {}, {}},
        {{{K::Down, {2, 2}}}, P::Began, {2, 2}, {0, 0}}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Some scripts end with the finger still down, and without the reset it would leak into the
    // next case.
    Input::Reset();
    RunSteps(c.steps, 3);
  }
}

TEST_F(InputTest, FingersKeepTheirOrderAndIds) {
  Input::QueueTouch(5, K::Down, {1, 1});
  Input::QueueTouch(2, K::Down, {2, 2});
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 2);
  // Touches are listed in the order they went down, not by id, so finger 5 comes before finger 2.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  Input::QueueTouch(5, K::Up, {1, 1});
  Input::QueueTouch(2, K::Move, {3, 2});
  Input::BeginFrame();
  // A lifted finger keeps its slot for the frame that reports Ended. The next BeginFrame removes
  // it, and finger 2 moves from index 1 to index 0.
  EXPECT_EQ(Input::GetTouch(0).phase, P::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, P::Moved);
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, Touch{}.fingerId);  // out of range reads a default touch
}

TEST_F(InputTest, MouseActsAsFingerZeroWhenNoRealTouchIsDown) {
  Input::QueueMouseMove({5, 5});
  Input::QueueMouseButton(0, true, {10, 10});
  Input::QueueMouseMove({12, 10});  // waits: the button changed this frame
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, P::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  // The position also stays at the press point, because the move to (12, 10) is held back together
  // with the touch.
  EXPECT_EQ(Input::mousePosition(), Vector2(10, 10));

  Input::BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, P::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(2, 0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));

  Input::QueueMouseButton(0, false, {12, 10});
  Input::QueueMouseButton(0, true, {20, 20});  // a click in the next frame, not this one
  Input::BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, P::Ended);
  // Only the release is visible in this frame. Showing the new press as well would hide the end of
  // the first click from code that polls once a frame.
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  Input::BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, P::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 20));

  // Other buttons never make a finger, and a real touch keeps the mouse out.
  Input::Reset();
  Input::QueueTouch(7, K::Down, {1, 1});
  Input::QueueMouseButton(1, true, {0, 0});
  Input::BeginFrame();
  Input::QueueMouseButton(0, true, {0, 0});
  // Button 0 goes down while finger 7 is held, so the count has to stay at 1.
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_TRUE(Input::GetMouseButton(1));

  Input::Reset();
  // Turning the simulation off stops only the touch; the mouse button itself still reads as
  // pressed.
  Input::SetSimulateTouchWithMouse(false);
  Input::QueueMouseButton(0, true, {0, 0});
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, InstalledOncePerEngineAndResetForANewOne) {
  {
    Engine engine;
    engine.SetFixedFrameTime(1.f / 60.f);
    InstallInput(engine);
    InstallInput(engine);  // a second install must not age phases twice a frame
    Input::QueueTouch(1, K::Down, {0, 0});
    engine.Frame();
    // If the second install had added another BeginFrame per frame, the touch would already read
    // Stationary here.
    EXPECT_EQ(Input::GetTouch(0).phase, P::Began);
    engine.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, P::Stationary);
  }
  // The first engine has been destroyed with its finger still down, so the count below shows
  // whether that state carries over.
  Engine next;
  next.SetFixedFrameTime(1.f / 60.f);
  InstallInput(next);
  EXPECT_EQ(Input::touchCount(), 0);  // the old engine's finger is forgotten
  Input::QueueTouch(1, K::Down, {0, 0});
  next.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, P::Began);
}

}  // namespace
}  // namespace zr
