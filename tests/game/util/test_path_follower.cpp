/*
 * Moves an object along lists of points and checks where it stands, which point it heads for and
 * which events it raised. Most tests step the mover by hand with chosen times, so positions can be
 * worked out on paper; the last few run engine frames, with and without a physics body. The usual
 * order is to set the options and the speed, then SetPositions, which picks the first target and
 * may already report an empty ride as reached, then Play, and then the steps. Distance left over
 * at a point normally carries into the next segment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "game/util/MoveAlongPositionsController.h"
#include "support/EngineFixture.h"

namespace {

using MardleLib::MoveAlongPositionsController;
using V = zr::Vector3;
using kLoopMode = MoveAlongPositionsController::kLoopMode;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Compares each axis on its own with an absolute tolerance; the text names the case when a check
// fails.
void ExpectNear(const V& actual, const V& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// A mover on a bare object, stepped by hand so every position is exact.
class PathFollowerTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Spawn({0, 0, 0});
  }

  // A fresh mover (the direction of travel outlives a reset, so each case gets its own).
  void Spawn(const V& start) {
    // The mover of an earlier call stays in the scene with its handlers on the same counters. That
    // does no harm as long as a test that spawns again steps only the current mover by hand and
    // runs no frames.
    object = zr::SceneObject::Create("Mover");
    object->transform().SetPosition(start);
    mover = object->AddComponent<MoveAlongPositionsController>();
    mover->DelegateOnReached += [this] { ++reached; };
    // Records the direction after each turn: false at the far end, true back at point 0.
    mover->DelegateOnReverse += [this](bool flg) { reverses.push_back(flg); };
    reached = 0;
    reverses.clear();
  }

  V position() const { return object->transform().position(); }

  zr::SceneObject* object = nullptr;
  MoveAlongPositionsController* mover = nullptr;
  int reached = 0;
  std::vector<bool> reverses;
};

// Where the object stands after each step of a ride.
TEST_F(PathFollowerTest, TravelsAtConstantSpeedCarryingDistanceThroughPoints) {
  // The steps are times in seconds, the index is that of the point being headed for after the last
  // step, and the positions are in world space.
  struct Case {
    std::string name;
    V start;
    std::vector<V> path;
    kLoopMode loop;
    float speed;
    std::vector<float> steps;
    V expected;
    int expectedIndex;
    int expectedReached;
  };
  // Two of the rides traced: in the three-segment case, 3.5 units use up three segments of length
  // 1 to reach (2, 1, 0), and the remaining 0.5 leads to (2, 1.5, 0) with point 3 ahead. In the
  // huge loop step, 102.75 units are travelled in total; 1 leads to the first point, and the other
  // 101.75 go round a loop of length 2. That leaves 1.75: up by 1, then back by 0.75 to y = 0.25.
  const std::vector<Case> cases = {
      {"leading points on the start are skipped",
       {0, 0, 0},
       {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}},
       kLoopMode::None,
       2,
       {0.5f},
       {1, 0, 0},
       2,
       0},
      {"one long step crosses three short segments",
       {0, 0, 0},
       {{1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {10, 2, 0}},
       kLoopMode::None,
       1,
       {3.5f},
       {2, 1.5f, 0},
       3,
       0},
      {"the carried distance starts the next segment",
       {0, 0, 0},
       {{1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {10, 2, 0}},
       kLoopMode::None,
       1,
       {3.5f, 0.5f, 1.0f},
       {3, 2, 0},
       4,
       0},
      {"repeated points are passed through",
       {0, 0, 0},
       {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {3, 0, 0}},
       kLoopMode::None,
       1,
       {2.0f},
       {2, 0, 0},
       3,
       0},
      {"a None path ends exactly on its last point",
       {0, 0, 0},
       {{1, 0, 0}, {1, 2, 0}},
       kLoopMode::None,
       1,
       {1.0f, 1.5f, 4.0f},
       {1, 2, 0},
       1,
       1},
      {"Loop goes from the last point straight back to point 0",
       {0, 0, 0},
       {{1, 0, 0}, {1, 1, 0}},
       kLoopMode::Loop,
       1,
       {2.5f},
       {1, 0.5f, 0},
       0,
       0},
      {"Loop keeps going round over a huge step",
       {0, 0, 0},
       {{1, 0, 0}, {1, 1, 0}},
       kLoopMode::Loop,
       1,
       {2.5f, 100.25f},
       {1, 0.25f, 0},
       0,
       0},
      {"Reverse turns back at the last point",
       {0, 0, 0},
       {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
       kLoopMode::Reverse,
       1,
       {3.5f},
       {2.5f, 0, 0},
       1,
       0},
      {"Reverse turns forward again at point 0",
       {0, 0, 0},
       {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
       kLoopMode::Reverse,
       1,
       {3.5f, 2.0f},
       {1.5f, 0, 0},
       1,
       0},
  };
  for (const Case& c : cases) {
    Spawn(c.start);
    mover->_LoopMode = c.loop;
    // The speed is set before the path, because a later change would not affect the segment
    // already begun.
    mover->SetSpeed(c.speed);
    mover->SetPositions(c.path);
    mover->Play();
    for (float dt : c.steps) mover->MoveStep(dt);
    ExpectNear(position(), c.expected, c.name);
    EXPECT_EQ(mover->CurrentTargetPositionIndex(), c.expectedIndex) << c.name;
    EXPECT_EQ(reached, c.expectedReached) << c.name;
    // None of these rides is stopped by hand, so a mover that has not reached its end must still
    // be playing.
    EXPECT_EQ(mover->isPlaying(), c.expectedReached == 0) << c.name;
  }
}

TEST_F(PathFollowerTest, ReverseRaisesBothTurnsAndBouncesOnWithoutEverReaching) {
  mover->_LoopMode = kLoopMode::Reverse;
  mover->SetSpeed(1);
  mover->SetPositions({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  mover->Play();
  mover->MoveStep(3.5f);  // the far end at 3 s
  EXPECT_EQ(reverses, (std::vector<bool>{false}));
  mover->MoveStep(2.0f);  // point 0 at 5 s
  EXPECT_EQ(reverses, (std::vector<bool>{false, true}));
  EXPECT_TRUE(mover->isDirectionPlus());
  for (int i = 0; i < 8; ++i) mover->MoveStep(1.0f);  // two more full bounces
  // The path is 2 units long and first entered at 1 s, so turns come at 3, 5, 7, 9, 11 and 13 s.
  // The steps add up to 13.5 s, which leaves the object half a unit past point 0, at x = 1.5.
  EXPECT_EQ(reverses, (std::vector<bool>{false, true, false, true, false, true}));
  ExpectNear(position(), {1.5f, 0, 0}, "after two more bounces");
  EXPECT_EQ(reached, 0);
  EXPECT_TRUE(mover->isPlaying());
}

// What a turn's handler does takes effect at once: the step ends on the new path or stops.
TEST_F(PathFollowerTest, AReverseHandlerMayGiveANewPathOrStop) {
  mover->_LoopMode = kLoopMode::Reverse;
  mover->SetSpeed(1);
  // Runs in the middle of a step, at the turn. The 0.5 units still to go are dropped and not spent
  // on the new path, so the step ends on the turning point.
  mover->DelegateOnReverse += [this](bool) { mover->SetPositions({{2, 5, 0}}); };
  mover->SetPositions({{1, 0, 0}, {2, 0, 0}});
  mover->Play();
  mover->MoveStep(2.5f);  // turns at (2, 0, 0) with 0.5 to go
  ExpectNear(position(), {2, 0, 0}, "on the turning point, the new path ahead");
  EXPECT_EQ(mover->ReachPoint(), V(2, 5, 0));
  mover->MoveStep(5.0f);
  ExpectNear(position(), {2, 5, 0}, "the new path's end");
  // The mode is still Reverse, but a path of one point has nothing to turn back along, so arriving
  // there counts as reaching the end.
  EXPECT_EQ(reached, 1);

  Spawn({0, 0, 0});
  mover->_LoopMode = kLoopMode::Reverse;
  mover->SetSpeed(1);
  // Unlike a new path, Stop does not cut the current step short: the last 0.5 units are still
  // travelled back from x = 2, and only later steps do nothing.
  mover->DelegateOnReverse += [this](bool) { mover->Stop(); };
  mover->SetPositions({{1, 0, 0}, {2, 0, 0}});
  mover->Play();
  mover->MoveStep(2.5f);
  ExpectNear(position(), {1.5f, 0, 0}, "the step that turned still ends");
  EXPECT_FALSE(mover->isPlaying());
  EXPECT_EQ(reached, 0);  // stopping is not reaching
  mover->MoveStep(1.0f);
  ExpectNear(position(), {1.5f, 0, 0}, "stopped");
}

TEST_F(PathFollowerTest, ReverseStartRidesTheArrayBackwardsAndReportsInThatOrder) {
  object->transform().SetPosition({4, 0, 0});
  // Set before SetPositions, which picks the first target. The array is then ridden as 3, 2, 1, so
  // its first element becomes the reach point.
  mover->_ReverseStart = true;
  mover->SetSpeed(1);
  mover->SetPositions({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  ExpectNear(mover->ReachPoint(), {1, 0, 0}, "reach point");
  const std::vector<V> fresh = mover->GetRestPositions();
  // The rest list starts with the object's own position, followed by the points still ahead in
  // riding order: one plus three.
  ASSERT_EQ(fresh.size(), 4u);
  EXPECT_EQ(fresh, (std::vector<V>{{4, 0, 0}, {3, 0, 0}, {2, 0, 0}, {1, 0, 0}}));

  mover->Play();
  mover->MoveStep(1.5f);
  ExpectNear(position(), {2.5f, 0, 0}, "half way between the second and third");
  // After 1.5 units from x = 4 the point at 3 has been passed and drops out, and the object's
  // current position leads the list.
  EXPECT_EQ(mover->GetRestPositions(), (std::vector<V>{{2.5f, 0, 0}, {2, 0, 0}, {1, 0, 0}}));
  mover->MoveStep(2.0f);
  ExpectNear(position(), {1, 0, 0}, "the array's first point ends the ride");
  EXPECT_EQ(reached, 1);
}

// Point 0 lies on the object and is skipped, so the target is point 1. The leading (0, 0, 0) in
// the rest list is the object's position, not the skipped point, and so appears once.
TEST_F(PathFollowerTest, RestPositionsOfAFreshPathStartAtTheFirstTarget) {
  mover->SetPositions({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(mover->CurrentTargetPositionIndex(), 1);
  EXPECT_EQ(mover->GetRestPositions(), (std::vector<V>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
  EXPECT_FALSE(mover->isPlaying());  // SetPositions alone does not move
}

TEST_F(PathFollowerTest, ASpeedChangeTakesEffectFromTheNextPoint) {
  mover->SetSpeed(1);
  mover->SetPositions({{2, 0, 0}, {4, 0, 0}});
  mover->Play();
  mover->MoveStep(1.0f);
  ExpectNear(position(), {1, 0, 0}, "speed 1");
  // GetSpeed reports the new value at once, but the segment under way keeps the speed it began
  // with. Two half-second steps at speed 1 therefore go from 1 to 2, and the next one covers a
  // whole unit at speed 2.
  mover->SetSpeed(2);
  EXPECT_EQ(mover->GetSpeed(), 2);
  mover->MoveStep(0.5f);
  ExpectNear(position(), {1.5f, 0, 0}, "still speed 1 on the current segment");
  mover->MoveStep(0.5f);
  ExpectNear(position(), {2, 0, 0}, "the point");
  mover->MoveStep(0.5f);
  ExpectNear(position(), {3, 0, 0}, "speed 2 from the point on");
}

// Covers no points, one point on the object, and several on the object. The event is raised inside
// SetPositions, before any Play, so handlers must be attached before the path is given.
TEST_F(PathFollowerTest, APathWithNothingToTravelIsReachedAtOnceAndCannotPlay) {
  const std::vector<std::vector<V>> paths = {{}, {{0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}};
  for (const auto& path : paths) {
    reached = 0;
    mover->SetPositions(path);
    EXPECT_EQ(reached, 1) << path.size() << " points";
    EXPECT_FALSE(mover->hasPositions());
    mover->Play();
    EXPECT_FALSE(mover->isPlaying());
    mover->Restart();
    EXPECT_FALSE(mover->isPlaying());
  }
}

TEST_F(PathFollowerTest, StopAndPlayContinueWhereTheObjectStoppedAndRestartGoesBack) {
  mover->SetSpeed(1);
  mover->SetPositions({{0, 0, 4}});
  mover->Play();
  mover->MoveStep(1.0f);
  mover->Stop();
  mover->MoveStep(1.0f);
  ExpectNear(position(), {0, 0, 1}, "stopped");
  mover->Resume();
  mover->MoveStep(1.0f);
  ExpectNear(position(), {0, 0, 2}, "resumed");
  // A restart measures the first segment from where the object is now.
  mover->Restart();
  mover->MoveStep(1.0f);
  ExpectNear(position(), {0, 0, 3}, "restarted");
}

// Facing after a bend from +z to +x, by smoothing factor.
TEST_F(PathFollowerTest, FacingTurnsByTheSmoothingFactorOnEveryStep) {
  struct Case {
    float smooth;
    float angleFromZ;  // degrees after the first step past the bend
  };
  // The new heading is 90 degrees from the old one, and the factor is the share of that angle
  // turned in one step: 1 turns fully, 0.5 gives 45 degrees and 0 keeps the old facing.
  for (const Case c : {Case{1, 90}, Case{0.5f, 45}, Case{0, 0}}) {
    Spawn({0, 0, 0});
    mover->NeedForward = true;
    mover->_SmoothForward = c.smooth;
    mover->SetSpeed(1);
    mover->SetPositions({{0, 0, 1}, {0, 0, 2}, {10, 0, 2}});
    mover->Play();
    // Two units end exactly on the bend, so the facing still belongs to the +z segment and the
    // next step is the first along +x.
    mover->MoveStep(2.0f);  // on the bend, having come along +z
    EXPECT_NEAR(zr::Vector3::Angle(object->transform().forward(), V::forward), 0, 0.01f) << c.smooth;
    mover->MoveStep(0.5f);  // now going +x
    EXPECT_NEAR(zr::Vector3::Angle(object->transform().forward(), V::forward), c.angleFromZ, 0.01f)
        << c.smooth;
  }
}

TEST_F(PathFollowerTest, SetPositionsFacesTheSecondPointOnce) {
  mover->NeedForward = true;
  mover->_SmoothForward = 1;
  mover->SetPositions({{0, 0, 1}, {5, 0, 5}});
  // The direction is taken from the object to the second point, (5, 0, 5), which is 45 degrees.
  // Measured from the first point it would be (5, 0, 4), about 51 degrees, and fail.
  EXPECT_NEAR(zr::Vector3::Angle(object->transform().forward(), V(1, 0, 1)), 0, 0.01f);
  ExpectNear(position(), {0, 0, 0}, "not moved");
}

TEST_F(PathFollowerTest, IgnoreYKeepsTheHeightAndLocalPointsFollowTheParent) {
  auto* parent = zr::SceneObject::Create("Parent");
  parent->transform().SetPosition({100, 0, 0});
  object->transform().SetParent(&parent->transform(), false);
  object->transform().SetLocalPosition({0, 3, 0});
  // The points are now read in the parent's space. One unit towards (0, 3, 2) gives a local z of
  // 1, and the parent at x = 100 turns that into (100, 3, 1) in the world.
  mover->_UseWorld = false;
  mover->_IgnoreY = true;
  mover->SetSpeed(1);
  mover->SetPositions({{0, 3, 2}, {0, 10, 2}});
  mover->Play();
  mover->MoveStep(1.0f);
  ExpectNear(object->transform().localPosition(), {0, 3, 1}, "local, height kept");
  ExpectNear(position(), {100, 3, 1}, "world through the parent");
}

// A bad point must neither move the object off its last good position nor keep a step looping for
// ever. An infinite point ends the ride with the event, while a NaN point leaves the object
// waiting without one.
TEST_F(PathFollowerTest, RefusesPositionsThatAreNotFinite) {
  struct Case {
    std::string name;
    std::vector<V> path;
    kLoopMode loop;
    int expectedReached;
  };
  const std::vector<Case> cases = {
      {"not a number: skipped, nothing reported", {{1, 0, 0}, {kNaN, 0, 0}}, kLoopMode::None, 0},
      {"all positive infinity: refused and reached", {{1, 0, 0}, {kInf, kInf, kInf}}, kLoopMode::None, 1},
      {"all negative infinity: refused and reached", {{1, 0, 0}, {-kInf, -kInf, -kInf}}, kLoopMode::None, 1},
      {"one infinite axis: refused and reached", {{1, 0, 0}, {0, kInf, 0}}, kLoopMode::None, 1},
      {"a loop of no length ends instead of spinning", {{1, 0, 0}, {1, 0, 0}}, kLoopMode::Loop, 1},
      {"a one-point reverse path ends", {{1, 0, 0}}, kLoopMode::Reverse, 1},
  };
  for (const Case& c : cases) {
    Spawn({0, 0, 0});
    mover->_LoopMode = c.loop;
    mover->SetSpeed(1);
    mover->SetPositions(c.path);
    mover->Play();
    // 3.75 units are more than enough to arrive at x = 1. The steps after that show that the end
    // is reported once and not again on each step.
    for (int i = 0; i < 5; ++i) mover->MoveStep(0.75f);
    ExpectNear(position(), {1, 0, 0}, c.name);
    EXPECT_EQ(reached, c.expectedReached) << c.name;
  }
  // A broken frame time moves nothing.
  Spawn({0, 0, 0});
  mover->SetPositions({{4, 0, 0}});
  mover->Play();
  mover->MoveStep(kNaN);
  // A negative time must not run the ride backwards.
  mover->MoveStep(-1);
  mover->MoveStep(kInf);
  ExpectNear(position(), {0, 0, 0}, "bad frame times");
}

TEST_F(PathFollowerTest, MovesEveryFrameWithTheFrameTime) {
  mover->SetSpeed(6);
  mover->SetPositions({{0, 0, 100}});
  mover->Play();
  Frames(30);  // half a second of 1/60 s frames
  // 30 frames of 1/60 s at speed 6 make 3 units, with no step called by hand.
  ExpectNear(position(), {0, 0, 3}, "after 30 frames");
}

// With a kinematic body the mover runs in the fixed step only, moving the body.
TEST_F(PathFollowerTest, RigidbodyModeMovesTheBodyKinematicallyInTheFixedStep) {
  engine->SetFixedFrameTime(0.01f);  // a fixed step (0.02 s) every other frame
  auto* body = object->AddComponent<zr::Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  mover->_UseRigidbody = true;
  mover->SetSpeed(5);
  Frames(1);
  mover->SetPositions({{10, 0, 0}});
  mover->Play();

  // The position is noted after every frame, so frames without a fixed step show up as repeated
  // values.
  std::vector<float> xs;
  const float before = position().x;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    xs.push_back(position().x);
  }
  int moves = 0;
  float last = before;
  for (float x : xs) {
    // An exact comparison works because the body does not move at all between fixed steps.
    if (x != last) {
      ++moves;
      EXPECT_NEAR(x - last, 0.1f, 1e-4f);  // 5 units/s over one 0.02 s step
    }
    last = x;
  }
  // 20 frames of 0.01 s make 0.2 s, which holds ten steps of 0.02 s.
  EXPECT_EQ(moves, 10);  // once per fixed step, not per frame
  EXPECT_TRUE(body->isKinematic());
  ExpectNear(body->position(), position(), "the body carries the object");
}

// Local points on a body: the body is moved to where the point lies under the parent.
TEST_F(PathFollowerTest, RigidbodyModeTakesLocalPointsThroughTheParent) {
  auto* parent = zr::SceneObject::Create("Parent");
  // A quarter turn about y takes the parent's +z to the world's +x, so ignoring the parent's
  // rotation would put the body at (100, 0, 1) instead of (101, 0, 0).
  parent->transform().SetPositionAndRotation({100, 0, 0}, zr::Quaternion::Euler(0, 90, 0));
  object->transform().SetParent(&parent->transform(), false);
  auto* body = object->AddComponent<zr::Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  mover->_UseRigidbody = true;
  mover->_UseWorld = false;
  // At this speed one fixed step could cover 2 units, so the single unit is finished well within
  // the ten frames.
  mover->SetSpeed(100);
  Frames(1);
  mover->SetPositions({{0, 0, 1}});
  mover->Play();
  Frames(10);
  EXPECT_EQ(reached, 1);
  ExpectNear(object->transform().localPosition(), {0, 0, 1}, "local");
  ExpectNear(position(), {101, 0, 0}, "world: the parent turned the local +z onto +x");
}

}  // namespace
