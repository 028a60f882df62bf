// Every trap in the shipped in-game scene: its showcase stage opened by the
// stand-alone scene, a line drawn through it, and the rider meeting it as he
// rides, as the trace tells it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/log/Trace.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "support/GameRunFixture.h"

namespace {

// Runs the in-game scene once for each trap, with a setting naming the stage to open, and draws a
// rail across it with simulated touches. World points are turned into screen points through the
// main camera, so the drawing goes in by the same input path as a finger. What happened is then
// read from the trace, which a sink collects as text in the fixture. For each case the setting
// must be written before the scene loads, and the trace emptied before the drawing starts.
class TrapShowcaseTest : public ziprail::test::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    // The sink holds a pointer to this fixture, so TearDown has to switch tracing off and replace
    // the sink before the fixture goes away.
    zr::Trace::SetSink([this](std::string_view line) { trace += std::string(line) + "\n"; });
    zr::Trace::SetEnabled(true);
  }
  void TearDown() override {
    zr::Trace::SetEnabled(false);
    zr::Trace::SetSink({});
    GameRunTest::TearDown();
  }

  static zr::Vector2 ScreenOf(const zr::Vector3& world) {
    const zr::Vector3 p = zr::Camera::main()->WorldToScreenPoint(world);
    return zr::Vector2(p.x, p.y);
  }
  // A finger through the points, a move a frame, lifted at the last.
  void Draw(const std::vector<zr::Vector3>& points) {
    zr::Input::QueueTouch(0, zr::PointerEventKind::Down, ScreenOf(points.front()));
    engine->RunFrames(1);
    // The first point was sent as the press, so moves begin at the second. The last point is sent
    // twice, as a move and then as the lift: five points take 1 + 4 + 1 = 6 frames.
    for (size_t i = 1; i < points.size(); ++i) {
      zr::Input::QueueTouch(0, zr::PointerEventKind::Move, ScreenOf(points[i]));
      engine->RunFrames(1);
    }
    zr::Input::QueueTouch(0, zr::PointerEventKind::Up, ScreenOf(points.back()));
    engine->RunFrames(1);
  }

  std::string trace;
};

TEST_F(TrapShowcaseTest, TheRiderMeetsEveryTrapOnItsShowcaseStage) {
  struct Case {
    const char* trap;
    std::vector<zr::Vector3> rail;
    const char* trapEvent;   // what the trap traces when it acts ("" for none)
    const char* riderEvent;  // what happens to the rider
  };
  using V = zr::Vector3;
  const std::vector<V> past = {V(-2.4f, 5.6f, 0), V(-1.2f, 4.3f, 0), V(0.2f, 3.45f, 0), V(1.5f, 2.9f, 0),
                               V(2.4f, 2.8f, 0)};
  // Ends at x = 0 instead of running on to 2.4, for the traps that lie below the rail's end.
  const std::vector<V> drop = {V(-2.4f, 5.6f, 0), V(-1.2f, 4.0f, 0), V(0, 3.0f, 0)};
  const std::vector<Case> cases = {
      {"Cannon",
       {V(-2.4f, 5.6f, 0), V(-1.5f, 3.8f, 0), V(-0.5f, 2.6f, 0), V(0.8f, 2.5f, 0), V(2.4f, 2.2f, 0)},
       "\"what\":\"bullet hit\"",
       "\"kind\":\"Explosion\""},
      {"Bomb", past, "\"what\":\"bomb\"", "\"kind\":\"Explosion\""},
      {"Explosion", past, "\"what\":\"explosion\"", "\"kind\":\"Explosion\""},
      {"SimpleTrap", past, "", "\"kind\":\"Poison\""},
      {"Spikes", past, "", "\"kind\":\"Blood\""},
      {"MoveTrap", past, "", "\"kind\":\"Blood\""},
      {"Fan", past, "\"what\":\"blow away\"", "\"what\":\"fall\""},
      {"Pendulum",
       {V(-2.4f, 5.6f, 0), V(-1.2f, 4.4f, 0), V(0.2f, 4.2f, 0), V(1.5f, 3.2f, 0), V(2.4f, 2.8f, 0)},
       "",
       "\"kind\":\"Blood\""},
      {"Stove",
       {V(-2.4f, 5.6f, 0), V(-1.5f, 3.3f, 0), V(0, 3.2f, 0), V(1.5f, 3.0f, 0), V(2.4f, 2.8f, 0)},
       "\"what\":\"stove ignition\"",
       "\"kind\":\"Explosion\""},
      {"Shark", drop, "\"what\":\"water splash\"", "\"what\":\"dead\""},
      {"ElectricFloor", drop, "\"what\":\"electro spark\"", "\"kind\":\"None\""},
      {"WaterFloor", drop, "\"what\":\"water splash\"", "\"kind\":\"None\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trap);
    // Loading reads this choice, so setting it after LoadScene would play the previous case's
    // stage.
    ASSERT_TRUE(
        zr::Settings::Set("standalone_stage_template", std::string("Examples/TrapShowcase/") + c.trap));
    engine->scenes().LoadScene("InGame");
    engine->RunFrames(3);
    auto* container = zr::FindSceneObject("StageContainer");
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->transform().childCount(), 1);
    ASSERT_NE(container->transform().GetChild(0)->Find(c.trap), nullptr) << "the showcase stage is played";
    // Drops the lines of the load and of the case before, so that an event found below belongs to
    // this ride.
    trace.clear();
    Draw(c.rail);
    engine->RunFrames(150);
    EXPECT_NE(trace.find("\"what\":\"ride start\""), std::string::npos) << trace;
    // An empty string marks a trap with no trace event of its own; its effect is judged by the
    // rider's event alone.
    if (*c.trapEvent) {
      EXPECT_NE(trace.find(c.trapEvent), std::string::npos) << trace;
    }
    EXPECT_NE(trace.find(c.riderEvent), std::string::npos) << trace;
  }
}

}  // namespace
