/*
 * Runs the components that move or set up physics bodies and checks where the bodies are after a
 * counted number of steps. One frame is one step of 0.02 s, so a distance is speed times 0.02
 * times frames, and most expected positions follow from that. The usual order is to create the
 * object with its body and collider, add the mover, hand it points or a target, call Play and run
 * frames. Tests that loop over moving cases destroy their objects at the end of a round, so that
 * leftovers can't collide with the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/util/Follow.h"
#include "game/util/MoveRigidbodyAlongPositionsController.h"
#include "game/util/NavMeshMover3D.h"
#include "game/util/RegisterUtilComponents.h"
#include "game/util/RigidbodyAddForceMover.h"
#include "game/util/RigidbodyMover2D.h"
#include "game/util/RigidbodyPivot.h"
#include "game/util/VelocityHelper.h"
#include "support/EngineFixture.h"

namespace {

using namespace MardleLib;
using V2 = zr::Vector2;
using V3 = zr::Vector3;
using kLoopMode = RigidbodyMover2D::kLoopMode;

// One physics step (0.02 s) per frame, so positions can be counted in steps.
class PhysicsMoverTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine->SetFixedFrameTime(0.02f);
  }
  // Leaves out z, which the 2D movers are not meant to touch.
  V2 XY(zr::SceneObject* o) const {
    const V3 p = o->transform().position();
    return {p.x, p.y};
  }
};

// ---------------------------------------------------------------- RigidbodyMover2D

class Mover2DTest : public PhysicsMoverTest {
 protected:
  // The default depth of 3 lets a test notice a mover that resets z. The handlers write into the
  // fixture's own members, so counts carry over from one Spawn to the next unless the test clears
  // them, and object and mover refer to the latest spawn.
  void Spawn(kLoopMode mode, V3 start = {0, 0, 3}) {
    object = zr::SceneObject::Create("Mover2D");
    object->transform().SetPosition(start);
    auto* body = object->AddComponent<zr::Rigidbody2D>();
    body->SetBodyType(zr::RigidbodyType2D::Kinematic);
    object->AddComponent<zr::BoxCollider2D>()->SetSize({0.5f, 0.5f});
    mover = object->AddComponent<RigidbodyMover2D>();
    mover->_LoopMode = mode;
    mover->DelegateOnReached += [this] { ++reached; };
    mover->DelegateOnReverse += [this](bool flg) { reverses.push_back(flg); };
  }
  zr::SceneObject* object = nullptr;
  RigidbodyMover2D* mover = nullptr;
  int reached = 0;
  // One entry for a turn, in order: false for turning at the last point, true for turning at the
  // first.
  std::vector<bool> reverses;
};

// At speed 5 every step goes 0.1 along the path (0,0) -> (1,0) -> (1,1):
// ten steps per side, carrying through the corners.
TEST_F(Mover2DTest, TravelsTheBodyExactlyAlongThePathInEachLoopMode) {
  struct Case {
    kLoopMode mode;
    int steps;
    V2 at;
    bool playing;
    int reached;
    std::vector<bool> reverses;
  };
  // Distance is steps times 0.1. Step 13 is 1.3 units: the whole first side and 0.3 up the second.
  // The path is 2 units long, so step 21 leaves one step to spare for the arrival, and step 30
  // shows that the body stays put and reports it once. In Reverse, 45 steps are 4.5 units: 2 out,
  // 2 back and 0.5 out again.
  const Case cases[] = {
      {kLoopMode::None, 5, {0.5f, 0}, true, 0, {}},
      {kLoopMode::None, 13, {1, 0.3f}, true, 0, {}},
      {kLoopMode::None, 21, {1, 1}, false, 1, {}},
      {kLoopMode::None, 30, {1, 1}, false, 1, {}},
      // Loop: the last point goes straight back to the first (a diagonal of length sqrt 2).
      {kLoopMode::Loop, 25, {1 - 0.5f / std::sqrt(2.f), 1 - 0.5f / std::sqrt(2.f)}, true, 0, {}},
      // 4 units in 40 steps: one round of 2 + sqrt 2, and on along the first side.
      {kLoopMode::Loop, 40, {4 - (2 + std::sqrt(2.f)), 0}, true, 0, {}},
      // Reverse: back down the same path, turning at each end.
      {kLoopMode::Reverse, 25, {1, 0.5f}, true, 0, {false}},
      {kLoopMode::Reverse, 45, {0.5f, 0}, true, 0, {false, true}},
  };
  for (const Case& c : cases) {
    const std::string what =
        "mode " + std::to_string(static_cast<int>(c.mode)) + ", step " + std::to_string(c.steps);
    Spawn(c.mode);
    // Both are shared between rounds, so they have to be emptied before this round's mover starts
    // to report.
    reached = 0;
    reverses.clear();
    mover->SetPositions({{0, 0}, {1, 0}, {1, 1}});
    mover->Play();
    Frames(c.steps);
    EXPECT_NEAR(XY(object).x, c.at.x, 1e-4f) << what;
    EXPECT_NEAR(XY(object).y, c.at.y, 1e-4f) << what;
    EXPECT_EQ(object->transform().position().z, 3) << what;
    EXPECT_EQ(mover->isPlaying(), c.playing) << what;
    EXPECT_EQ(reached, c.reached) << what;
    EXPECT_EQ(reverses, c.reverses) << what;
    engine->DestroyImmediate(object);
  }
}

// What a turn's handler does takes effect within the step that turned.
TEST_F(Mover2DTest, AReverseHandlerMayGiveANewPathOrANewSpeed) {
  // A new path: the turning step moves no further, and the body rides the new path to its end.
  Spawn(kLoopMode::Reverse);
  // This replaces the list from inside the mover's own step. After the call the mover must not go
  // on with an index or a leftover distance that belongs to the old points.
  mover->DelegateOnReverse += [this](bool) { mover->SetPositions({{0, 2}}); };
  // A length of 1.05 is not a whole number of 0.1 steps, so the turn falls inside step 11, with
  // 0.05 used up to the end and 0.05 left over.
  mover->SetPositions({{0, 0}, {1.05f, 0}});
  mover->Play();
  Frames(11);  // turns in step 11, from (1, 0)
  EXPECT_NEAR(XY(object).x, 1, 1e-4f);
  EXPECT_NEAR(XY(object).y, 0, 1e-4f);
  ASSERT_TRUE(mover->targetPositions());
  EXPECT_EQ(*mover->targetPositions(), (std::vector<V2>{{0, 2}}));
  // From (1, 0) to (0, 2) is about 2.24 units, which takes 23 steps, so 30 are enough. A path of
  // one point has nowhere to turn back to: even in Reverse mode it ends with DelegateOnReached,
  // and no second turn is recorded.
  Frames(30);  // sqrt 5 at 0.1 a step
  EXPECT_NEAR(XY(object).x, 0, 1e-4f);
  EXPECT_NEAR(XY(object).y, 2, 1e-4f);
  EXPECT_EQ(reached, 1);
  EXPECT_EQ(reverses, std::vector<bool>{false});
  engine->DestroyImmediate(object);
  reverses.clear();

  // A new speed: the distance carried past the turn stays 0.05, the way back goes at 10.
  Spawn(kLoopMode::Reverse);
  mover->DelegateOnReverse += [this](bool) { mover->SetSpeed(10); };
  mover->SetPositions({{0, 0}, {1.05f, 0}});
  mover->Play();
  Frames(13);  // at (1, 0) after the turn, then two steps of 0.2
  EXPECT_NEAR(XY(object).x, 0.6f, 1e-4f);
  EXPECT_NEAR(XY(object).y, 0, 1e-4f);
  EXPECT_TRUE(mover->isPlaying());
  EXPECT_EQ(reverses, std::vector<bool>{false});
}

TEST_F(Mover2DTest, FixedAxesTakeTheObjectsPositionAndReverseStartRunsBackwards) {
  Spawn(kLoopMode::None, {0, 2, 0});
  mover->_Fix.Y = true;
  mover->_ReverseStart = true;
  // Fix and ReverseStart are set first because SetPositions applies them as it stores the list.
  // The object's y of 2 replaces 7 and -4, and the order is swapped, so (3, 7), (1, -4) becomes
  // (1, 2), (3, 2).
  mover->SetPositions({{3, 7}, {1, -4}});
  ASSERT_TRUE(mover->targetPositions());
  EXPECT_EQ((*mover->targetPositions())[0], V2(1, 2));
  EXPECT_EQ((*mover->targetPositions())[1], V2(3, 2));
  mover->Play();
  Frames(10 + 20 + 1);  // 1 to the first point, 2 more, and a step to spare
  EXPECT_NEAR(XY(object).x, 3, 1e-4f);
  EXPECT_NEAR(XY(object).y, 2, 1e-4f);
  EXPECT_EQ(reached, 1);
}

TEST_F(Mover2DTest, StopResumeRestartAndSpeedBehaveLikeThePathFollower) {
  Spawn(kLoopMode::None);
  mover->SetPositions({{0, 0}, {2, 0}});
  EXPECT_EQ(mover->CurrentTargetPositionIndex(), 1) << "the point it stands on is skipped";
  mover->Play();
  Frames(5);
  mover->Pause();
  // Paused steps must not count: five before and five after the pause add up to 1.0.
  Frames(5);
  EXPECT_NEAR(XY(object).x, 0.5f, 1e-4f);
  mover->Resume();
  Frames(5);
  EXPECT_NEAR(XY(object).x, 1.0f, 1e-4f);
  mover->SetSpeed(10);
  EXPECT_EQ(mover->GetSpeed(), 10);
  // The body is in the middle of a segment when the speed changes, so these five steps still go
  // 0.1 each, from 1.0 to 1.5.
  Frames(5);
  EXPECT_NEAR(XY(object).x, 1.5f, 1e-4f) << "the new speed from the next segment on";
  // The first point is the target again, but the body is not put back there. It runs from 1.5
  // towards 0, and five steps of 0.2 bring it to 0.5.
  mover->Restart();
  Frames(5);
  EXPECT_NEAR(XY(object).x, 0.5f, 1e-4f) << "back towards the first point, at the new speed";
}

TEST_F(Mover2DTest, PointsThatCannotBeReachedNeverMoveTheBodyOffTheNumbers) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    V2 bad;
    int reached;
  };
  // An infinitely far point ends the path; a NaN one is skipped for the step.
  for (const Case& c : {Case{{inf, inf}, 1}, Case{{nan, 0}, 0}}) {
    Spawn(kLoopMode::None);
    reached = 0;
    // The good point takes ten steps. The other ten are spent on the bad one, where a single
    // careless division or addition would leave an infinite or NaN position in the body.
    mover->SetPositions({{1, 0}, c.bad});
    mover->Play();
    Frames(20);
    EXPECT_NEAR(XY(object).x, 1, 1e-4f);
    EXPECT_NEAR(XY(object).y, 0, 1e-4f);
    EXPECT_EQ(reached, c.reached);
    engine->DestroyImmediate(object);
  }
}

TEST_F(Mover2DTest, FacesTheBodyTransformTheWayItGoes) {
  Spawn(kLoopMode::None);
  auto* model = zr::SceneObject::Create("Model");
  model->transform().SetParent(&object->transform(), false);
  mover->_NeedForward = true;
  // At 1 the turn is expected to be complete within the two steps run below, so the forward axis
  // can be compared with the path direction (0, 1) directly.
  mover->_SmoothForward = 1;
  mover->_bodyTransform = model;
  mover->SetPositions({{0, 0}, {0, 1}});
  EXPECT_EQ(model->transform().rotation(), zr::Quaternion::identity) << "setting points turns nothing";
  mover->Play();
  Frames(2);
  const V3 forward = model->transform().forward();
  EXPECT_NEAR(forward.y, 1, 1e-4f);
}

TEST_F(Mover2DTest, TheMovingBodyPushesDynamicBodies) {
  Spawn(kLoopMode::None);
  auto* ball = zr::SceneObject::Create("Ball");
  ball->transform().SetPosition({1.5f, 0, 0});
  ball->AddComponent<zr::Rigidbody2D>()->SetGravityScale(0);
  ball->AddComponent<zr::CircleCollider2D>()->SetRadius(0.25f);
  mover->SetPositions({{0, 0}, {3, 0}});
  mover->Play();
  Frames(30);
  // The mover ends at x = 3 after 30 steps. Half its width and the ball's radius are 0.25 each, so
  // a ball that was pushed all the way has its centre near 3.5 or beyond; one that was passed
  // through would still be at 1.5.
  EXPECT_GT(XY(ball).x, 3.f);
}

// ---------------------------------------------------------------- force movers

TEST_F(PhysicsMoverTest, TheForceMover2DBrakesAtItsLastPointAndRestartsFromTheFirst) {
  // Without gravity the body's motion comes from the mover's force and the drag alone.
  zr::Physics2D::SetGravity({0, 0});
  auto* object = zr::SceneObject::Create("Force2D");
  auto* body = object->AddComponent<zr::Rigidbody2D>();
  object->AddComponent<zr::CircleCollider2D>();
  auto* mover = object->AddComponent<RigidbodyAddForceMover2D>();
  mover->SetPositions({{0, 0}, {3, 0}, {3, 3}});
  EXPECT_EQ(mover->CurrentTargetPositionIndex(), 1) << "the point it stands on is skipped";
  mover->Play();
  Frames(15);
  EXPECT_NEAR(body->velocity().x, 8, 1.f) << "pulled up to the target velocity";
  int frames = 0;
  // The limit of 300 frames, 6 s, turns a mover that never arrives into a failed assertion instead
  // of an endless loop.
  while (mover->isPlaying() && frames < 300) {
    Frames(1);
    ++frames;
  }
  ASSERT_FALSE(mover->isPlaying());
  // Arrival is noticed once a step, and at speed 8 a step covers 0.16, so the allowance is 0.1 +
  // 0.16 = 0.26.
  EXPECT_LT(V2::Distance(XY(object), {3, 3}), 0.1f + 8 * 0.02f);
  EXPECT_EQ(mover->CurrentTargetPositionIndex(), 0);
  EXPECT_EQ(body->drag(), 5);
  const V2 arrived = XY(object);
  Frames(50);
  EXPECT_LT(body->velocity().magnitude(), 0.5f) << "braking";
  // With a drag of 5 a body at speed 8 coasts roughly 8 / 5 = 1.6 units before it stops, which is
  // why the bound is 2 and not zero.
  EXPECT_LT(V2::Distance(XY(object), arrived), 2.f);

  mover->Restart();
  EXPECT_TRUE(mover->isPlaying());
  EXPECT_EQ(mover->CurrentTargetPositionIndex(), 0);
  // The body passes the first point without stopping there, so the visit can be seen only by
  // keeping the smallest distance on the way.
  float closest = 1e9f;
  for (int i = 0; i < 300 && mover->isPlaying(); ++i) {
    Frames(1);
    closest = std::min(closest, V2::Distance(XY(object), {0, 0}));
  }
  EXPECT_LT(closest, 0.1f + 8 * 0.02f) << "back by the first point";
  EXPECT_FALSE(mover->isPlaying()) << "and on to the last one again";
  EXPECT_LT(V2::Distance(XY(object), {3, 3}), 0.1f + 8 * 0.02f);
}

TEST_F(PhysicsMoverTest, TheForceMover3DHeadsAlongItsForwardAxisUntilItFirstNearsTheTarget) {
  struct Case {
    V3 target;
    bool reaches;
  };
  // Ahead and a little aside: straight on until within sqrt 2, then onto it.
  // Behind: it never turns round.
  for (const Case& c : {Case{{1, 0, 5}, true}, Case{{0.5f, 0, -4}, false}}) {
    auto* target = zr::SceneObject::Create("Target");
    target->transform().SetPosition(c.target);
    auto* object = zr::SceneObject::Create("Force3D");
    auto* body = object->AddComponent<zr::Rigidbody>();
    body->SetUseGravity(false);
    object->AddComponent<zr::SphereCollider>()->SetRadius(0.2f);
    auto* mover = object->AddComponent<RigidbodyAddForceMover3D>();
    mover->SetTarget(target);
    // Made kinematic on purpose: Play has to release the body so that forces can act on it, and
    // Stop has to put it back.
    body->SetIsKinematic(true);
    mover->Play();
    EXPECT_FALSE(body->isKinematic());
    float closest = 1e9f;
    for (int i = 0; i < 150; ++i) {
      Frames(1);
      const V3 p = object->transform().position();
      // Until the approach begins the push is along z alone, so x must stay 0. The first target is
      // 1 to the side of that line, which is inside sqrt 2, so the approach will start. The second
      // is behind, about 4 units away at the start, and the distance just grows.
      if (!mover->isApproachTarget()) {
        ASSERT_NEAR(p.x, 0, 1e-4f) << "straight ahead at step " << i;
      }
      closest = std::min(closest, V3::Distance(p, c.target));
    }
    EXPECT_EQ(mover->isApproachTarget(), c.reaches);
    if (c.reaches) {
      EXPECT_LT(closest, 0.3f);
      EXPECT_LT(V3::Distance(object->transform().position(), c.target), 1.5f) << "it stays about the target";
    } else {
      EXPECT_GT(object->transform().position().z, 7.f);
    }
    mover->Stop();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->velocity(), V3::zero);
    engine->DestroyImmediate(object);
    engine->DestroyImmediate(target);
  }
}

TEST_F(PhysicsMoverTest, TheForceMoverRoundPointsLoopsOrBrakesAtTheWrapAround) {
  for (bool loop : {true, false}) {
    auto* object = zr::SceneObject::Create("Round");
    object->transform().SetPosition({0, 0, 2});
    auto* body = object->AddComponent<zr::Rigidbody>();
    body->SetUseGravity(false);
    object->AddComponent<zr::SphereCollider>();
    auto* mover = object->AddComponent<MoveRigidbodyAlongPositionsController>();
    const std::vector<V3> square{{0, 0, 2}, {6, 0, 2}, {6, 6, 2}, {0, 6, 2}};
    // The third argument asks for the body to be placed on the start point. Index 5 goes past the
    // four points and comes round to 1, so the body stands on (6, 0, 2) and faces (6, 6, 2),
    // straight up y.
    mover->SetPositions(square, loop, true, 5);  // 5 is index 1 of 4
    EXPECT_EQ(mover->CurrentTargetPositionIndex(), 1);
    EXPECT_EQ(object->transform().position(), V3(6, 0, 2)) << "placed on the start point";
    EXPECT_NEAR(object->transform().forward().y, 1, 1e-4f) << "facing the next point";
    mover->Play();
    int wraps = 0, last = mover->CurrentTargetPositionIndex();
    for (int i = 0; i < 60 * 10; ++i) {
      Frames(1);
      // The index rises 1, 2, 3 and then falls to 0, so a fall marks one time round. Without
      // looping the mover still steps to 0 but brakes there, which gives exactly one.
      if (mover->CurrentTargetPositionIndex() < last) ++wraps;
      last = mover->CurrentTargetPositionIndex();
      ASSERT_NEAR(object->transform().position().z, 2, 1e-3f) << "kept in its plane";
    }
    if (loop) {
      EXPECT_TRUE(mover->isPlaying());
      EXPECT_GE(wraps, 2);
    } else {
      EXPECT_FALSE(mover->isPlaying());
      EXPECT_EQ(body->drag(), 5);
      EXPECT_EQ(wraps, 1);
    }
    mover->Stop();
    EXPECT_EQ(body->velocity(), V3::zero);
    engine->DestroyImmediate(object);
  }
}

TEST_F(PhysicsMoverTest, AHitReachesDelegateOnHitAndLetsTheBodyBounceForAMoment) {
  auto* object = zr::SceneObject::Create("Round");
  auto* body = object->AddComponent<zr::Rigidbody>();
  body->SetUseGravity(false);
  // The body is 3D while the collider is 2D: the 3D body does the moving, and the hit comes from
  // the 2D physics where the stone lives.
  object->AddComponent<zr::BoxCollider2D>()->SetSize({20, 0.5f});
  auto* mover = object->AddComponent<MoveRigidbodyAlongPositionsController>();
  int hits = 0;
  mover->DelegateOnHit += [&hits](const zr::Collision2D& c) {
    EXPECT_EQ(c.sceneObject()->name(), "Stone");
    ++hits;
  };
  // This time the third argument is false, and the test counts on the body starting at the origin.
  // There the 20 wide box spans x from -10 to 10, under the stone; placed on (20, 0, 0) it would
  // span 10 to 30 and the stone would miss it.
  mover->SetPositions({{-20, 0, 0}, {20, 0, 0}}, true, false, 1);
  mover->Play();
  auto* stone = zr::SceneObject::Create("Stone");
  stone->transform().SetPosition({0, 1.5f, 0});
  // Gravity is left on so that the stone falls. Contact comes when its centre is 0.25 + 0.25 = 0.5
  // above the box's centre, after a drop of 1 unit.
  stone->AddComponent<zr::Rigidbody2D>();
  stone->AddComponent<zr::CircleCollider2D>()->SetRadius(0.25f);
  bool bound = false;
  // Stops at the first step that reports the bounce, so the 15 steps below, 0.3 s, are counted
  // from there and outlast the 0.2 s.
  for (int i = 0; i < 50 && !bound; ++i) {
    Frames(1);
    bound = mover->isBound();
  }
  EXPECT_EQ(hits, 1);
  ASSERT_TRUE(bound);
  Frames(15);
  EXPECT_FALSE(mover->isBound()) << "0.2 s later the steering takes hold again";
}

// ---------------------------------------------------------------- NavMeshMover3D

TEST_F(PhysicsMoverTest, TheNavMeshMoverChasesItsTargetRoundObstaclesAndStopsWhenTold) {
  auto box = [](const char* name, const V3& at, const V3& size) {
    auto* o = zr::SceneObject::Create(name);
    o->transform().SetPosition(at);
    o->AddComponent<zr::BoxCollider>()->SetSize(size);
  };
  // The centre is at -0.5 and the height is 1, so the top of the floor is y = 0. The wall spans z
  // from -5 to 5 on a floor that reaches 8, which leaves a gap of 3 at either end to walk through.
  box("Floor", {0, -0.5f, 0}, {16, 1, 16});
  box("Wall", {0, 1, 0}, {1, 2, 10});
  zr::SceneObject::Create("Surface")->AddComponent<zr::NavMeshSurface>();
  auto* target = zr::SceneObject::Create("Target");
  target->transform().SetPosition({4, 3, 1});  // its height does not matter
  struct Case {
    bool fixX;
    V3 end;
  };
  // A fixed X here aims at x = 0. It does not keep the chaser's own x of -4, unlike the fixed axes
  // of RigidbodyMover2D, which take the object's coordinate.
  for (const Case& c : {Case{false, {4, 0, 1}}, Case{true, {0, 0, 7}}}) {
    auto* chaser = zr::SceneObject::Create("Chaser");
    chaser->transform().SetPosition({-4, 0, 1});
    chaser->AddComponent<zr::NavMeshAgent>()->speed = 5;
    auto* mover = chaser->AddComponent<NavMeshMover3D>();
    mover->_Fix.X = c.fixX;
    if (c.fixX) target->transform().SetPosition({4, 3, 7});  // x = 0 is the wall's: its end
    // Without a target Play has no effect and is not remembered, so it must be called again after
    // SetTarget.
    mover->Play();
    EXPECT_FALSE(mover->isPlaying()) << "no target yet";
    mover->SetTarget(target);
    mover->Play();
    // Six seconds at speed 5 allow up to 30 units, while the way round the end of the wall is
    // roughly 12.
    Frames(50 * 6);
    const V3 p = chaser->transform().position();
    EXPECT_NEAR(p.x, c.end.x, 0.6f) << c.fixX;
    EXPECT_NEAR(p.z, c.end.z, 0.6f) << c.fixX;
    EXPECT_NEAR(p.y, 0, 0.15f);
    mover->Stop();
    // The target is moved away after Stop. A chaser still following would cover several units in
    // this one second, far more than the 0.5 allowed.
    target->transform().SetPosition({-5, 0, -5});
    Frames(50);
    EXPECT_LT(V3::Distance(chaser->transform().position(), p), 0.5f) << "stopped";
    engine->DestroyImmediate(chaser);
  }
}

// ---------------------------------------------------------------- Follow, pivots

TEST_F(PhysicsMoverTest, FollowKeepsItsOffsetAndTheStartingValueOfFixedAxes) {
  struct Case {
    bool x, y, z;
    V3 expected;
  };
  // Target starts at (1, 1, 1), follower at (0, 5, 0); the target moves to (4, -2, 7).
  const Case cases[] = {
      {false, false, false, {3, 2, 6}},
      {false, true, false, {3, 5, 6}},
      {true, false, true, {0, 2, 0}},
  };
  for (const Case& c : cases) {
    auto* target = zr::SceneObject::Create("Target");
    target->transform().SetPosition({1, 1, 1});
    auto* object = zr::SceneObject::Create("Follower");
    object->transform().SetPosition({0, 5, 0});
    auto* follow = object->AddComponent<Follow>();
    follow->_target = target;
    follow->_FixX = c.x;
    follow->_FixY = c.y;
    follow->_FixZ = c.z;
    // Follow needs this frame to take its offset before the target moves. The follower must not
    // jump while it does so.
    Frames(1);
    EXPECT_EQ(object->transform().position(), V3(0, 5, 0));
    target->transform().SetPosition({4, -2, 7});
    Frames(1);
    EXPECT_EQ(object->transform().position(), c.expected) << c.x << c.y << c.z;
    engine->DestroyImmediate(object);
    engine->DestroyImmediate(target);
  }
}

TEST_F(PhysicsMoverTest, PivotsSetTheCentreOfMassOfTheirBodies) {
  auto* object = zr::SceneObject::Create("Pivot3D");
  object->AddComponent<zr::BoxCollider>();
  auto* body = object->AddComponent<zr::Rigidbody>();
  object->AddComponent<RigidbodyPivot>();
  // Read with no frame in between, so the pivot has to act as soon as it is added.
  EXPECT_EQ(body->centerOfMass(), V3(0, -0.2f, 0));

  auto* flat = zr::SceneObject::Create("Pivot2D");
  // Kept inactive until center is set, so that the 2D pivot starts with the value given here and
  // not with its default. The z of 9 has no counterpart in a 2D body and is dropped.
  flat->SetActive(false);
  flat->AddComponent<zr::BoxCollider2D>();
  auto* body2 = flat->AddComponent<zr::Rigidbody2D>();
  flat->AddComponent<Rigidbody2DPivot>()->center = {0.3f, -0.4f, 9};
  flat->SetActive(true);
  Frames(1);
  EXPECT_NEAR(body2->centerOfMass().x, 0.3f, 1e-5f);
  EXPECT_NEAR(body2->centerOfMass().y, -0.4f, 1e-5f);
}

// ---------------------------------------------------------------- templates

// A moving block as stage content writes it: the 2D body, its shape and the
// mover with its settings, turning the model under it.
constexpr const char* kMovingBlock = R"({
  "name": "MovingBlock",
  "components": [
    {"type": "Rigidbody2D", "bodyType": "Kinematic"},
    {"type": "BoxCollider2D", "size": [2, 0.5], "offset": [0, 0.25]},
    {"type": "RigidbodyMover2D", "_Speed": 2, "_LoopMode": "Reverse", "_NeedForward": true,
     "_bodyTransform": "Model", "_SmoothForward": 1, "_Fix": {"Y": true}}
  ],
  "children": [{"name": "Model"}]
})";

TEST_F(PhysicsMoverTest, AMovingBlockTemplateLoadsWithItsSettingsAndRides) {
  zr::RegisterEngineComponents(zr::ComponentRegistry::Instance());
  MardleLib::RegisterUtilComponents(zr::ComponentRegistry::Instance());
  zr::TemplateError error;
  auto block = zr::Template::Parse(kMovingBlock, "block.json", &error);
  ASSERT_TRUE(block) << error.ToString();
  // Spawned at y = 1 with Y fixed, so the 5 in the points given below is replaced by 1.
  zr::SceneObject* object = zr::Instantiate(*block, V3(0, 1, 0), zr::Quaternion::identity);
  ASSERT_NE(object, nullptr);
  auto* mover = object->GetComponent<RigidbodyMover2D>();
  ASSERT_NE(mover, nullptr);
  EXPECT_EQ(mover->_LoopMode, kLoopMode::Reverse);
  EXPECT_TRUE(mover->_Fix.Y);
  EXPECT_EQ(object->GetComponent<zr::Rigidbody2D>()->bodyType(), zr::RigidbodyType2D::Kinematic);
  Frames(1);
  mover->SetPositions({{0, 5}, {2, 5}});
  mover->Play();
  // Speed 2 is 0.04 a step: 50 steps to x = 2 and 10 back, which leaves x = 1.6 with the model
  // facing -x.
  Frames(60);  // 2 units out at 0.04 a step, and 10 steps back
  EXPECT_NEAR(XY(object).x, 2 - 0.04f * 10, 1e-4f);
  EXPECT_NEAR(XY(object).y, 1, 1e-4f) << "y kept";
  EXPECT_NEAR(object->transform().Find("Model")->forward().x, -1, 1e-4f) << "faces the way back";
}

// ---------------------------------------------------------------- VelocityHelper

TEST_F(PhysicsMoverTest, LaunchVelocitiesReachTheirTargetUnderTheWorldsGravity) {
  // Covering 4 units in 2 s needs 2 along x. To land at the same height the upward speed must
  // cancel the fall: 0.5 * 9.81 * 2 = 9.81.
  const V3 v = VelocityHelper::CalcInitialVelocityWithTime(2, {4, 0, 0});
  EXPECT_NEAR(v.x, 2, 1e-5f);
  EXPECT_NEAR(v.y, 9.81f, 1e-4f);
  EXPECT_NEAR(v.z, 0, 1e-5f);

  struct Case {
    float degree;
    V3 delta;
    V3 gravity;
  };
  const Case cases[] = {
      {45, {4, 0, 0}, {0, -9.81f, 0}},
      {30, {6, 1, 2}, {0, -9.81f, 0}},
      {60, {-3, -2, 5}, {0, -20, 0}},
  };
  for (const Case& c : cases) {
    // Set before the launch is computed, because the helper takes gravity from the world and not
    // as an argument. The last case would miss its target if 9.81 were built in.
    zr::Physics::SetGravity(c.gravity);
    const V3 launch = VelocityHelper::CalcInitialVelocity(c.degree, c.delta);
    const float horizontal = std::sqrt(launch.x * launch.x + launch.z * launch.z);
    EXPECT_NEAR(std::atan2(launch.y, horizontal) * zr::Mathf::Rad2Deg, c.degree, 1e-2f) << c.degree;
    // Where the parabola is once it has covered the horizontal distance.
    const float h = std::sqrt(c.delta.x * c.delta.x + c.delta.z * c.delta.z);
    const float t = h / horizontal;
    // Checks the launch against the equation of motion, not against the helper's own formula. The
    // division by horizontal above is valid because the cases have a sideways distance and angles
    // below 90.
    const V3 at = launch * t + V3(0, 0.5f * c.gravity.y * t * t, 0);
    EXPECT_NEAR(V3::Distance(at, c.delta), 0, 1e-3f) << c.degree;
  }
  // A time of zero, and below it a distance of zero, would divide by zero in the plain formulas.
  // The result has to be exactly zero, not NaN or infinity.
  EXPECT_EQ(VelocityHelper::CalcInitialVelocityWithTime(0, {1, 1, 1}), V3::zero) << "no time, no throw";
  EXPECT_EQ(VelocityHelper::CalcInitialVelocity(0, {0, 0, 0}), V3::zero);
}

}  // namespace
