// The touch input on a real engine: raw pointer events go through the
// engine's input queue and frames, and the streams are read as the in-game
// controller reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"
#include "game/ingame/view/UserInput.h"
#include "support/EngineFixture.h"

namespace {

using App::Game::Const::FlickData;
using App::Game::Const::FlickStatus;
using App::Game::Const::TouchData;
using MardleLib::View::UserInput;
using Status = UserInput::kTouchStatus;
using zr::PointerEventKind;
using zr::Vector2;

// Feeds pointer and mouse events into the input queue, runs frames, and compares what the
// UserInput streams deliver with an expected list. The fixture subscribes to began, moved, ended
// and flick, and flattens each touch to a letter, a position and an over-the-interface flag, so
// order and content are checked together. Since streams are filled as frames run, the number of
// frames between events is part of every expectation. The last test builds its own engine to leave
// the interface out.
struct Event {
  char kind;  // 'B'egan, 'M'oved, 'E'nded
  float x, y;
  bool over;
  friend bool operator==(const Event&, const Event&) = default;
};

// The test library finds this function through its argument's namespace and uses it in failure
// messages, so a touch prints as B(270,200,ui) and not as raw bytes.
void PrintTo(const Event& e, std::ostream* os) {
  *os << e.kind << "(" << e.x << "," << e.y << (e.over ? ",ui)" : ")");
}

class UserInputTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    zr::InstallUi(*engine);
    input = zr::SceneObject::Create("UserInput")->AddComponent<UserInput>();
    // Makes one handler for each letter. The letter is captured by value because the inner handler
    // outlives the call that made it.
    auto record = [this](char kind) {
      return [this, kind](const TouchData& t) {
        events.push_back({kind, t.Position.x, t.Position.y, t.OnInterface});
      };
    };
    input->OnTouchBegan().Subscribe(record('B')).AddTo(subscriptions);
    input->OnTouchMoved().Subscribe(record('M')).AddTo(subscriptions);
    input->OnTouchEnd().Subscribe(record('E')).AddTo(subscriptions);
    input->OnFlick().Subscribe([this](const FlickData& f) { flicks.push_back(f); }).AddTo(subscriptions);
  }
  void TearDown() override {
    // The handlers write into this fixture's vectors, so they are cut off before the base class
    // takes the engine down.
    subscriptions.Dispose();
    EngineTest::TearDown();
  }

  // One event and one frame at a time, so that two events never share a frame by accident and each
  // gets its own report.
  void Touch(PointerEventKind kind, Vector2 p, int finger = 0) {
    zr::Input::QueueTouch(finger, kind, p);
    Frames(1);
  }

  UserInput* input = nullptr;
  zr::CompositeDisposable subscriptions;
  std::vector<Event> events;
  std::vector<FlickData> flicks;
};

TEST_F(UserInputTest, ADragReportsBeganThenAMoveEveryFrameThenTheEnd) {
  Touch(PointerEventKind::Down, {100, 100});
  EXPECT_EQ(input->touchStatus(), Status::Began);
  Frames(2);  // the finger rests: still a move each frame
  Touch(PointerEventKind::Move, {150, 120});
  EXPECT_EQ(input->touchStatus(), Status::Moved);
  // The frame of the release reports only the end, at the release point, with no move to it
  // beforehand.
  Touch(PointerEventKind::Up, {160, 130});
  EXPECT_EQ(input->touchStatus(), Status::None);
  Frames(2);  // nothing after the end

  const std::vector<Event> expected{{'B', 100, 100, false},
                                    {'M', 100, 100, false},
                                    {'M', 100, 100, false},
                                    {'M', 150, 120, false},
                                    {'E', 160, 130, false}};
  EXPECT_EQ(events, expected);
  ASSERT_EQ(flicks.size(), 1u);
  // From (100, 100) to (160, 130) the offset is (60, 30); x is the larger part and positive, so
  // the flick goes right.
  EXPECT_EQ(flicks[0].Status, FlickStatus::Right);
}

TEST_F(UserInputTest, TheReleaseOffsetDecidesTheFlick) {
  // The larger part of the offset picks the axis and its sign picks the direction. An offset of 2
  // on one axis is enough, while 1 on both is not, and without enough travel no flick is sent at
  // all.
  const struct {
    Vector2 offset;
    bool flick;
    FlickStatus status;
  } cases[] = {
      {{-30, 5}, true, FlickStatus::Left},
      {{30, -5}, true, FlickStatus::Right},
      {{5, 30}, true, FlickStatus::Up},
      {{-5, -30}, true, FlickStatus::Down},
      {{2, 0}, true, FlickStatus::Right},
      {{0, -2}, true, FlickStatus::Down},
      {{20, 20}, true, FlickStatus::Up},  // a diagonal counts as vertical
      {{-20, -20}, true, FlickStatus::Down},
      {{1, -1}, false, {}},
      {{-1, 1}, false, {}},
      {{0, 0}, false, {}},
  };
  const Vector2 start{200, 300};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "offset " << c.offset.x << "," << c.offset.y);
    flicks.clear();
    events.clear();
    Touch(PointerEventKind::Down, start);
    // Press and lift come in neighbouring frames with no move between, so the offset is measured
    // from the press to the release alone.
    Touch(PointerEventKind::Up, start + c.offset);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, 'E');
    ASSERT_EQ(flicks.size(), c.flick ? 1u : 0u);
    if (c.flick) {
      EXPECT_EQ(flicks[0].Status, c.status);
      EXPECT_FALSE(flicks[0].OnInterface);
    }
  }
}

TEST_F(UserInputTest, ACancelledTouchEndsSilentlyAfterAMove) {
  Touch(PointerEventKind::Down, {100, 100});
  // The cancelling frame still counts as a move to the given point. Only the following frame drops
  // the status to None, and it does so without an end event or a flick, although the finger
  // travelled 200 to the right.
  Touch(PointerEventKind::Cancel, {300, 100});
  EXPECT_EQ(input->touchStatus(), Status::Moved);
  Frames(1);
  EXPECT_EQ(input->touchStatus(), Status::None);
  Frames(1);
  const std::vector<Event> expected{{'B', 100, 100, false}, {'M', 300, 100, false}};
  EXPECT_EQ(events, expected);
  EXPECT_TRUE(flicks.empty());

  // The next touch starts afresh.
  Touch(PointerEventKind::Down, {50, 60});
  // Exactly one event more than the two before, so nothing of the cancelled touch was reported
  // late.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events.back(), (Event{'B', 50, 60, false}));
}

TEST_F(UserInputTest, ASecondBeganWhileJustBeganIsAMove) {
  // The mouse acts as a finger; a real finger coming down next frame takes
  // the first place in the touch list with a fresh Began.
  zr::Input::QueueMouseButton(0, true, {100, 100});
  Frames(1);
  Touch(PointerEventKind::Down, {400, 500}, 3);
  // The status was still Began from the mouse, so the finger's own Began is reported as a move to
  // its position instead of starting a second touch.
  EXPECT_EQ(input->touchStatus(), Status::Moved);
  const std::vector<Event> expected{{'B', 100, 100, false}, {'M', 400, 500, false}};
  EXPECT_EQ(events, expected);
}

TEST_F(UserInputTest, EveryEventSaysWhetherThePointerIsOverTheInterface) {
  // An invisible tap area over the lower half of the screen.
  zr::SceneObject* canvas = zr::SceneObject::Create("Canvas");
  canvas->AddComponent<zr::Canvas>();
  zr::SceneObject* area = zr::SceneObject::Create("Area", &canvas->transform());
  zr::RectTransform& rect = zr::EnsureRectTransform(*area);
  // Anchors from (0, 0) to (1, 0.5) with no extra size stretch the area over the full width and
  // the lower half, whatever the screen's size.
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 0.5f});
  rect.SetSizeDelta({0, 0});
  rect.SetAnchoredPosition({0, 0});
  area->AddComponent<zr::ClickDetector>();
  Frames(1);

  Touch(PointerEventKind::Down, {270, 200});
  Touch(PointerEventKind::Move, {270, 700});
  Touch(PointerEventKind::Up, {270, 100});
  // The flag is worked out anew for each event and not kept from the press: the move to y = 700
  // leaves the area and the release at 100 is back inside it.
  const std::vector<Event> expected{{'B', 270, 200, true}, {'M', 270, 700, false}, {'E', 270, 100, true}};
  EXPECT_EQ(events, expected);
  ASSERT_EQ(flicks.size(), 1u);
  // The release lies 100 below the press, and the detour up to 700 has no say in it.
  EXPECT_EQ(flicks[0].Status, FlickStatus::Down);
  EXPECT_TRUE(flicks[0].OnInterface);
}

TEST_F(UserInputTest, TheMacEditorReadsTheMouseButtonNotTheTouches) {
  zr::ApplicationOptions options;
  options.platformCode = "osx-editor";
  // The platform is switched while the input already exists, so UserInput has to look it up as
  // frames run for this to take effect.
  zr::Application::Configure(options);
  ASSERT_EQ(zr::Application::platform(), zr::RuntimePlatform::OSXEditor);

  // A real finger alone does nothing there.
  Touch(PointerEventKind::Down, {10, 10}, 2);
  Touch(PointerEventKind::Up, {10, 10}, 2);
  EXPECT_TRUE(events.empty());

  zr::Input::QueueMouseButton(0, true, {100, 200});
  Frames(1);
  EXPECT_EQ(input->touchStatus(), Status::Began);
  // The position changes while the button stays down, which must come out as a move just as a
  // finger's would.
  zr::Input::QueueMouseMove({90, 260});
  Frames(1);
  zr::Input::QueueMouseButton(0, false, {80, 300});
  Frames(1);
  EXPECT_EQ(input->touchStatus(), Status::None);

  const std::vector<Event> expected{{'B', 100, 200, false}, {'M', 90, 260, false}, {'E', 80, 300, false}};
  EXPECT_EQ(events, expected);
  ASSERT_EQ(flicks.size(), 1u);
  // From (100, 200) to (80, 300) the offset is (-20, 100), mostly upwards, so the mouse yields
  // flicks by the same rule as a finger.
  EXPECT_EQ(flicks[0].Status, FlickStatus::Up);
}

// Does without the fixture because that one installs the interface, and with it the event system
// whose absence is tested here.
TEST(UserInputWithoutInterface, TheMacEditorWaitsForAnEventSystem) {
  zr::Engine engine;
  engine.SetFixedFrameTime(1.f / 60.f);
  engine.scenes().CreateScene("Test");
  zr::InstallInput(engine);  // input, but no interface routing
  zr::ApplicationOptions options;
  options.platformCode = "osx-editor";
  zr::Application::Configure(options);
  auto* input = zr::SceneObject::Create("UserInput")->AddComponent<UserInput>();
  int events = 0;
  zr::CompositeDisposable subscriptions;
  input->OnTouchBegan().Subscribe([&](const TouchData&) { ++events; }).AddTo(subscriptions);
  input->OnTouchMoved().Subscribe([&](const TouchData&) { ++events; }).AddTo(subscriptions);

  zr::Input::QueueMouseButton(0, true, {100, 200});
  // Two frames with the button held would give a began and then a move if the input were read, so
  // both streams feed the one counter.
  engine.RunFrames(2);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(input->touchStatus(), Status::None);
  // The handlers refer to the local counter, so they are released while it and the engine still
  // exist.
  subscriptions.Dispose();
}

}  // namespace
