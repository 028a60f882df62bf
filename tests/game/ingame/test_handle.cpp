/*
 * Rides a handle built from a template through a running test engine and checks where it ends up,
 * what it reports and how its body looks. Spawn builds the handle and hooks its two signals to
 * counters, PlayStart hands it a list of points, Frames steps time at 60 frames to the second, and
 * Rewind ends the ride and glides it back. The speed level and the handle type reach the handle
 * through the PlayingDataManager singleton, not through a call on the handle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/log/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameComponents.h"
#include "game/data/PlayingDataManager.h"
#include "game/ingame/const/GameKinds.h"
#include "game/ingame/view/HandleBodyViews.h"
#include "game/ingame/view/HandleUtil.h"
#include "game/ingame/view/HandleView.h"
#include "game/ingame/view/MemoryObject.h"
#include "game/util/MoveAlongPositionsController.h"
#include "game/util/RotationController.h"
#include "support/EngineFixture.h"

namespace {

using App::Core::Manager::PlayingDataManager;
using App::Game::Const::kHandleSpeed;
using App::Game::Const::kHandleType;
using App::Game::View::HandleBarView;
using App::Game::View::HandleSimpleView;
using App::Game::View::HandleUtil;
using App::Game::View::HandleView;
using V = zr::Vector3;

// The bar handle template, spawned in an empty stage and riding along +x.
class HandleTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    zr::RegisterEngineComponents(zr::ComponentRegistry::Instance());
    ziprail::RegisterGameComponents(zr::ComponentRegistry::Instance());
  }

  // The checks here are EXPECTs because an ASSERT cannot be used in a function that returns a
  // value. A failure comes back as null, so callers ASSERT on the result before they use it.
  HandleView* Spawn(const char* path = "Stage/Player/Handle") {
    zr::SceneObject* object = zr::Instantiate(path);
    EXPECT_NE(object, nullptr) << path;
    if (!object) return nullptr;
    auto* handle = object->GetComponent<HandleView>();
    EXPECT_NE(handle, nullptr);
    if (!handle) return nullptr;
    // Both subscriptions are made before the caller can start a ride, since a path that ends on
    // the handle reports its end from inside PlayStart.
    handle->ObservableOnReached().Subscribe([this] { ++reached; }).AddTo(*handle);
    handle->ObservableOnImpossibleRoute().Subscribe([this] { ++impossible; }).AddTo(*handle);
    return handle;
  }

  static zr::SceneObject* Block(const std::string& tag, const V& position) {
    zr::SceneObject* block = zr::SceneObject::Create("Block");
    block->SetTag(tag);
    block->transform().SetPosition(position);
    block->AddComponent<zr::BoxCollider>();
    return block;
  }

  // GoogleTest builds a new fixture for each test, so both counts start at zero there. Within one
  // test they add up over the handles spawned, so a loop over cases has to reset them.
  int reached = 0;
  int impossible = 0;
};

TEST(HandleUtil, SpeedLevelsMultiplyTheTemplateSpeed) {
  EXPECT_EQ(HandleUtil::GetSpeed(kHandleSpeed::Normal), 1.0f);
  EXPECT_EQ(HandleUtil::GetSpeed(kHandleSpeed::Fast), 1.5f);
  EXPECT_EQ(HandleUtil::GetSpeed(kHandleSpeed::VeryFast), 2.0f);
  // A value outside the three levels falls back to a factor of 1, not 0, which would leave the
  // handle standing.
  EXPECT_EQ(HandleUtil::GetSpeed(static_cast<kHandleSpeed>(7)), 1.0f);
}

TEST_F(HandleTest, TheTemplateRidesAtFiveTimesTheSpeedLevel) {
  struct Case {
    kHandleSpeed level;
    float speed;
  };
  for (const Case c :
       {Case{kHandleSpeed::Normal, 5}, Case{kHandleSpeed::Fast, 7.5f}, Case{kHandleSpeed::VeryFast, 10}}) {
    PlayingDataManager::I().SetHandleSpeed(c.level);
    HandleView* handle = Spawn();
    ASSERT_NE(handle, nullptr);
    // The template's own speed stays at 5 whatever the level, so the factor does not compound:
    // Fast is 5 * 1.5 = 7.5.
    EXPECT_EQ(handle->orgSpeed(), 5);
    EXPECT_EQ(handle->moveController()->GetSpeed(), c.speed) << static_cast<int>(c.level);
    zr::Destroy(&handle->sceneObject());
    Frames(1);
  }
}

TEST_F(HandleTest, ASpeedChangeMidRideTakesEffectFromTheNextPoint) {
  PlayingDataManager::I().SetHandleSpeed(kHandleSpeed::Fast);
  HandleView* handle = Spawn();
  ASSERT_NE(handle, nullptr);
  handle->PlayStart({{3, 0, 0}, {30, 0, 0}});
  Frames(12);  // 0.2 s at 7.5 units/s, on the way to the first point
  PlayingDataManager::I().SetHandleSpeed(kHandleSpeed::VeryFast);
  EXPECT_EQ(handle->moveController()->GetSpeed(), 10);
  // The controller already shows 10, but the hop under way is finished at the old speed: 3 / 7.5 =
  // 0.4 s. The remaining 0.6 s at 10 adds 6 units, which makes 9.
  Frames(48);  // 1 s in all: the first point at 0.4 s, then 0.6 s at 10
  // 7.5 throughout would give 7.5; 10 from the change on 9.5. One fixed step is 0.2 at most.
  EXPECT_NEAR(handle->transform().position().x, 9.0f, 0.21f);
}

TEST_F(HandleTest, TheEndOfTheLineIsReportedOnce) {
  HandleView* handle = Spawn();
  ASSERT_NE(handle, nullptr);
  // The line is 1 + 1.41 units long, about 0.48 s at 5 units a second. The handle then rests for
  // the remaining frames, which would show up a report repeated on each frame.
  handle->PlayStart({{1, 0, 0}, {2, 1, 0}});
  Frames(60);
  EXPECT_EQ(reached, 1);
  EXPECT_LT(V::Distance(handle->transform().position(), {2, 1, 0}), 1e-4f);
  EXPECT_EQ(impossible, 0);
}

// What the rider is given to set off with: the speed along the way ahead, past a short first hop.
TEST_F(HandleTest, TheRideVelocityHeadsWhereTheHandleGoesOverTheNextMoment) {
  HandleView* handle = Spawn();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->RideVelocity(), V::zero) << "not riding";
  // A hop of 0.1 up onto the surface, then along +x; 0.2 s at 5 is 1 unit ahead.
  handle->PlayStart({{0, 0, 0}, {0, 0.1f, 0}, {4, 0.1f, 0}, {4, -4, 0}});
  // One unit along the line is 0.1 up and 0.9 across, the point (0.9, 0.1). Scaled to length 5
  // that gives x = 4.97, while aiming at the top of the first hop would send the rider straight
  // up.
  const V velocity = handle->RideVelocity();
  EXPECT_NEAR(velocity.magnitude(), 5.f, 1e-4f);
  EXPECT_GT(velocity.x, 4.9f) << velocity.x << " " << velocity.y;
  // Short of the lookahead the last point sets the way.
  Frames(54);  // 0.9 s: 4.5 units along, 0.5 before the corner... then down
  // The corner lies 4.1 units along the line, 0.1 up plus 4 across, and what follows is the drop
  // to y = -4, so the heading has a negative y.
  const V down = handle->RideVelocity();
  EXPECT_NEAR(down.magnitude(), 5.f, 1e-4f);
  EXPECT_LT(down.y, 0.f) << "past the corner the way ahead bends down";
  handle->Rewind(0.5f);
  EXPECT_EQ(handle->RideVelocity(), V::zero) << "rewinding";
}

TEST_F(HandleTest, APathOnTheHandleItselfIsReachedDuringPlayStart) {
  HandleView* handle = Spawn();
  ASSERT_NE(handle, nullptr);
  // The only point is where the handle already stands, so there is no distance to cover and the
  // report comes before a single frame has run.
  handle->PlayStart({{0, 0, 0}});
  EXPECT_EQ(reached, 1);
}

// What the handle's trigger meets on the way.
TEST_F(HandleTest, TheGoalAndStageObjectsMakeTheRouteImpossible) {
  struct Case {
    std::vector<std::string> tags;
    int expected;
  };
  // Two stage objects give 2 because the report is made per object met, unlike the end of the
  // line.
  const std::vector<Case> cases = {
      {{"Goal"}, 1},  {{"GoalBottom"}, 1}, {{"StageObject"}, 1}, {{"StageObject", "StageObject"}, 2},
      {{"Floor"}, 0}, {{"Obstacle"}, 0},   {{"Untagged"}, 0},
  };
  for (const Case& c : cases) {
    impossible = 0;
    reached = 0;
    HandleView* handle = Spawn();
    ASSERT_NE(handle, nullptr);
    std::vector<zr::SceneObject*> blocks;
    for (size_t i = 0; i < c.tags.size(); ++i)
      blocks.push_back(Block(c.tags[i], {2.0f + 2.0f * static_cast<float>(i), 0, 0}));
    Frames(1);
    handle->PlayStart({{8, 0, 0}});
    Frames(120);
    EXPECT_EQ(impossible, c.expected) << c.tags.front() << " x" << c.tags.size();
    // The handle slides on to the end of the line regardless.
    EXPECT_EQ(reached, 1) << c.tags.front();
    EXPECT_NEAR(handle->transform().position().x, 8, 1e-4f);
    zr::Destroy(&handle->sceneObject());
    // Blocks left standing would be met again by the next case's handle and add to its count.
    for (auto* b : blocks) zr::Destroy(b);
    Frames(1);
  }
}

TEST_F(HandleTest, TheRideIsTracedFromStartToRewind) {
  std::vector<std::string> lines;
  zr::Trace::SetEnabled(true);
  zr::Trace::SetSink([&](std::string_view line) {
    if (line.find("\"handle_") != std::string_view::npos) lines.emplace_back(line);
  });
  HandleView* handle = Spawn();
  ASSERT_NE(handle, nullptr);
  // The goal stands halfway to the end point, so its line comes between the start and the arrival.
  // The 2 units take 0.4 s, or 24 of the 40 frames.
  zr::SceneObject* goal = Block("Goal", {1, 0, 0});
  goal->SetName("GoalPost");
  Frames(1);
  handle->PlayStart({{2, 0, 0}});
  Frames(40);
  handle->Rewind(0.5f);
  // The sink writes into a local vector by reference, so it is removed before the ASSERT below can
  // end the test.
  zr::Trace::SetSink(nullptr);
  zr::Trace::SetEnabled(false);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[0].find(R"("event":"handle_ride_start","points":1,"speed":5)"), std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find(R"("event":"handle_impossible_route","other":"GoalPost","tag":"Goal")"),
            std::string::npos)
      << lines[1];
  EXPECT_NE(lines[2].find(R"("event":"handle_reached","object":"Handle")"), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find(R"("event":"handle_rewind","duration":0.5)"), std::string::npos) << lines[3];
}

TEST_F(HandleTest, RewindStopsTheRideAndGlidesBackWithTheSkinEffectsOff) {
  HandleView* handle = Spawn();
  ASSERT_NE(handle, nullptr);
  // A start away from the origin shows that Rewind goes back to where the ride began and not to
  // zero.
  handle->transform().SetPosition({1, 2, 0});
  Frames(1);
  auto* bar = dynamic_cast<HandleBarView*>(handle->handleBodyView());
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->_rotationControllers.size(), 1u);
  MardleLib::RotationController* wheel = bar->_rotationControllers[0].get();
  ASSERT_NE(wheel, nullptr);
  EXPECT_FALSE(wheel->_canMove);

  handle->PlayStart({{4, 2, 0}, {4, -1, 0}});
  EXPECT_TRUE(wheel->_canMove);
  const zr::Quaternion wheelBefore = wheel->transform().localRotation();
  Frames(20);  // 240 degrees at 720 per second: 120 the short way round
  EXPECT_NEAR(zr::Quaternion::Angle(wheel->transform().localRotation(), wheelBefore), 120.0f, 1.0f);
  // It rolls about its own axle (the model's x), and on past the half turn.
  EXPECT_NEAR(std::abs(zr::Vector3::Dot(wheel->transform().right(), V::right)), 1.0f, 1e-4f);
  // A wheel at 360 degrees a second would also have read 120 after 20 frames, but it would read
  // 150 now, so the second reading settles the speed.
  Frames(5);  // 300 degrees in all
  EXPECT_NEAR(zr::Quaternion::Angle(wheel->transform().localRotation(), wheelBefore), 60.0f, 1.0f);
  EXPECT_GT(handle->transform().position().x, 2.0f);

  handle->Rewind(0.5f);
  EXPECT_FALSE(handle->moveController()->isPlaying());
  EXPECT_FALSE(wheel->_canMove);
  Frames(31);
  EXPECT_LT(V::Distance(handle->transform().position(), {1, 2, 0}), 1e-3f);
  Frames(10);
  EXPECT_LT(V::Distance(handle->transform().position(), {1, 2, 0}), 1e-3f);  // nothing moves it on
}

// A handle of three skins, the middle one with a particle trail.
constexpr const char* kThreeSkins = R"({
  "name": "Handle",
  "components": [
    {"type": "MoveAlongPositionsController", "Speed": 4},
    {"type": "MemoryObject"},
    {"type": "HandleView", "_moveController": "", "_memoryObject": "",
     "_BodyObjects": ["Bodies/Zero", "Bodies/One", "Bodies/Two"]}
  ],
  "children": [{"name": "Bodies", "children": [
    {"name": "Zero", "components": [{"type": "HandleBarView"}]},
    {"name": "One", "active": false, "components": [{"type": "HandleSimpleView", "_particleSystems": ["Bodies/One/Trail"]}],
     "children": [{"name": "Trail", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]},
    {"name": "Two", "components": [{"type": "HandleBarView"}]}
  ]}]
})";

TEST_F(HandleTest, TheSkinIsTheBodyAtTheHandleTypeModuloTheBodyCount) {
  // Body One starts inactive and the other two active, so the handle has to switch bodies both on
  // and off to leave just one showing.
  auto skins = zr::Template::Parse(kThreeSkins, "three_skins.json");
  ASSERT_TRUE(skins);
  struct Case {
    int type;
    int shown;
  };
  // Types past the last body wrap round: 4 % 3 = 1 and 11 % 3 = 2.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{4, 1}, Case{11, 2}}) {
    PlayingDataManager::I().SetHandleType(static_cast<kHandleType>(c.type));
    zr::SceneObject* object = zr::Instantiate(*skins);
    ASSERT_NE(object, nullptr);
    auto* handle = object->GetComponent<HandleView>();
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(handle->_BodyObjects[static_cast<size_t>(i)]->activeSelf(), i == c.shown)
          << c.type << " body " << i;
    auto* shownBody = handle->_BodyObjects[static_cast<size_t>(c.shown)].get();
    // The body view is handed out as an interface, so a cast across to Component is needed to
    // learn which scene object it sits on.
    EXPECT_EQ(dynamic_cast<zr::Component*>(handle->handleBodyView())->sceneObject().name(),
              shownBody->name());
    zr::Destroy(object);
    Frames(1);
  }
}

TEST_F(HandleTest, TheSkinFollowsThePlayingStateLiveAndItsEffectsRunWhileRiding) {
  PlayingDataManager::I().SetHandleType(kHandleType::Bar);
  auto skins = zr::Template::Parse(kThreeSkins, "three_skins.json");
  ASSERT_TRUE(skins);
  zr::SceneObject* object = zr::Instantiate(*skins);
  ASSERT_NE(object, nullptr);
  auto* handle = object->GetComponent<HandleView>();
  EXPECT_NE(dynamic_cast<HandleBarView*>(handle->handleBodyView()), nullptr);

  // The handle swaps bodies within this call, as the checks on both bodies run before the next
  // frame.
  PlayingDataManager::I().SetHandleType(kHandleType::Fude);  // 1: the trail
  auto* simple = dynamic_cast<HandleSimpleView*>(handle->handleBodyView());
  ASSERT_NE(simple, nullptr);
  EXPECT_TRUE(handle->_BodyObjects[1]->activeSelf());
  EXPECT_FALSE(handle->_BodyObjects[0]->activeSelf());
  Frames(1);

  zr::ParticleSystem* trail = simple->_particleSystems.at(0).get();
  ASSERT_NE(trail, nullptr);
  EXPECT_FALSE(trail->isEmitting());
  handle->PlayStart({{0, 0, 5}});
  EXPECT_TRUE(trail->isEmitting());
  EXPECT_TRUE(handle->GetComponent<App::Game::View::MemoryObject>()->isRecording());
  Frames(10);
  handle->Rewind(0.5f);
  EXPECT_FALSE(trail->isEmitting());  // live particles may still fade out
}

}  // namespace
