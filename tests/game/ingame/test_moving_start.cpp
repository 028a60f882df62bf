// A start that travels its path while the rider waits, halts for the drawing
// and the ride, travels on after a rewind, and stays put (saying why) when its
// path is missing or too short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/GameComponents.h"
#include "game/ingame/view/MovingStartView.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

using App::Game::View::MovingStartView;
using V = zr::Vector3;

class MovingStartTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    zr::RegisterEngineComponents(zr::ComponentRegistry::Instance());
    ziprail::RegisterGameComponents(zr::ComponentRegistry::Instance());
  }

  // A stage part holding a start on a mover and, beside it, a path of the given markers.
  MovingStartView* Spawn(const std::string& markers, const std::string& pathField = R"("_path": "Path", )") {
    const std::string json = R"({"name": "Part", "children": [
        {"name": "Path", "components": [{"type": "PathGenerator"}, {"type": "MardlePathGeneratorWrapper"}],
         "children": [)" + markers +
                             R"(]},
        {"name": "Start", "position": [0, 1, 0],
         "components": [{"type": "MoveAlongPositionsController", "Speed": 1.2, "_LoopMode": "Reverse"},
                        {"type": "MovingStartView", )" +
                             pathField + R"("_mover": "Start"}]}]})";
    auto t = zr::Template::Parse(json, "part.json");
    EXPECT_TRUE(t);
    auto* part = t ? zr::Instantiate(*t) : nullptr;
    auto* start = part ? part->transform().Find("Start") : nullptr;
    return start ? start->sceneObject().GetComponent<MovingStartView>() : nullptr;
  }

  static V At(const MovingStartView& view) { return view.transform().position(); }
};

constexpr const char* kUpAndDown =
    R"({"name": "Low", "position": [0, 1, 0]}, {"name": "High", "position": [0, 4, 0]})";

TEST_F(MovingStartTest, TravelsWhileWaitingHaltsForTheLineAndTravelsOnAfterARewind) {
  auto* view = Spawn(kUpAndDown);
  ASSERT_NE(view, nullptr);
  Frames(31);  // its first frame starts it, then half a second at 1.2 a second
  EXPECT_TRUE(view->IsMoving());
  EXPECT_NEAR(At(*view).y, 1.6f, 0.05f);

  // Drawing halts it where it is; the ride and its rewind leave it there.
  view->DrawStart();
  const V halted = At(*view);
  view->PlayStart();
  Frames(30);
  view->Rewind(0.5f);
  Frames(30);
  EXPECT_FALSE(view->IsMoving());
  EXPECT_LT(V::Distance(At(*view), halted), 1e-5f);

  // A fresh rider waits: it travels on from there, turning back at the top.
  view->DidRewind();
  Frames(150);
  EXPECT_TRUE(view->IsMoving());
  EXPECT_LT(At(*view).y, 4.0f);
  EXPECT_GT(At(*view).y, halted.y + 0.5f);

  // A clear ends its travels.
  view->Clear();
  const V cleared = At(*view);
  Frames(30);
  EXPECT_LT(V::Distance(At(*view), cleared), 1e-5f);
}

TEST_F(MovingStartTest, WithoutAUsablePathItStaysPutAndSaysWhy) {
  struct Case {
    const char* name;
    std::string markers, pathField, message;
  };
  const std::vector<Case> cases = {
      {"no path", kUpAndDown, "", "needs '_path' and '_mover'"},
      {"one point", R"({"name": "Only", "position": [0, 3, 0]})", R"("_path": "Path", )",
       "fewer than two points"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zr::test::LogCapture log(true);
    auto* view = Spawn(c.markers, c.pathField);
    ASSERT_NE(view, nullptr);
    Frames(30);
    EXPECT_FALSE(view->IsMoving());
    EXPECT_LT(V::Distance(At(*view), V(0, 1, 0)), 1e-5f);
    view->DidRewind();  // a rewind does not set a pathless start going
    Frames(10);
    EXPECT_LT(V::Distance(At(*view), V(0, 1, 0)), 1e-5f);
    EXPECT_NE(log.Text().find(c.message), std::string::npos) << log.Text();
  }
}

}  // namespace
