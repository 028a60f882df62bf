/*
 * Runs 2D physics through whole engine frames and checks the transforms, velocities and callbacks
 * that come out. Tests build their scene with Ground and Ball, advance it with Frames, and read
 * the result from the objects. ContactLog2D is added to an object as a component and counts the
 * enter and exit calls that reach it. SetUp fixes the frame time at 0.02 s, and the expected
 * numbers are worked out from that step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "support/EngineFixture.h"

namespace zr {
namespace {

// Counts what the 2D physics delivers to one object.
class ContactLog2D : public Component, public ICollisionHandler2D, public ITriggerHandler2D {
 public:
  int enters = 0, exits = 0, triggerEnters = 0, triggerExits = 0;
  // Copies of the hits, so a test can look at them after the callback has returned.
  std::vector<Collision2D> entered;
  void OnCollisionEnter2D(const Collision2D& c) override {
    ++enters;
    entered.push_back(c);
  }
  void OnCollisionExit2D(const Collision2D&) override { ++exits; }
  void OnTriggerEnter2D(Collider2D&) override { ++triggerEnters; }
  void OnTriggerExit2D(Collider2D&) override { ++triggerExits; }
};

// One physics step per frame, so every step is counted.
class Physics2DTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine->SetFixedFrameTime(0.02f);
  }

  // The box is 1 high and centred at y -0.5, so its top lies at y 0 and it reaches from x -10 to
  // 10. It gets no Rigidbody2D, which makes it a static collider.
  SceneObject* Ground() {
    auto* ground = SceneObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider2D>()->SetSize({20, 1});
    return ground;
  }
  // With radius 0.5 the ball rests on Ground at y 0.5. The body keeps its default settings, so
  // gravity pulls it unless a test turns that off.
  SceneObject* Ball(const Vector3& at) {
    auto* ball = SceneObject::Create("Ball");
    ball->transform().SetPosition(at);
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    return ball;
  }
};

TEST_F(Physics2DTest, ABallFallsOntoTheGroundComesToRestAndBothSidesHearTheHitOnce) {
  SceneObject* ground = Ground();
  SceneObject* ball = Ball({1, 3, 7});
  auto* groundLog = ground->AddComponent<ContactLog2D>();
  auto* ballLog = ball->AddComponent<ContactLog2D>();
  // 150 steps are 3 s. The ball falls 2.5 units, from y 3 to 0.5, in about 0.7 s, which leaves the
  // rest of the time to settle.
  Frames(150);
  const Vector3 p = ball->transform().position();
  EXPECT_NEAR(p.x, 1, 1e-3f);
  EXPECT_NEAR(p.y, 0.5f, 0.02f);  // resting on top of the ground
  EXPECT_EQ(p.z, 7) << "2D physics leaves z alone";
  EXPECT_EQ(ballLog->enters, 1);
  EXPECT_EQ(groundLog->enters, 1);
  ASSERT_FALSE(ballLog->entered.empty());
  const Collision2D& hit = ballLog->entered[0];
  EXPECT_EQ(hit.sceneObject(), ground);
  EXPECT_FALSE(hit.rigidbody) << "the ground has no body";
  ASSERT_GT(hit.contactCount(), 0);
  EXPECT_GT(hit.contacts[0].normal.y, 0.9f) << "from the ground towards the ball";
  EXPECT_GT(hit.relativeVelocity.y, 1.f) << "the ground seen from the falling ball comes up";
  // The same contact is reported with the normal turned round for the other side: it points
  // towards the object that receives the call.
  EXPECT_LT(groundLog->entered[0].contacts[0].normal.y, -0.9f);
}

TEST_F(Physics2DTest, KinematicMovesLandExactlyAndPushDynamicBodies) {
  auto* pusher = SceneObject::Create("Pusher");
  auto* rb = pusher->AddComponent<Rigidbody2D>();
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  pusher->AddComponent<BoxCollider2D>();
  SceneObject* ball = Ball({1.2f, 0, 0});
  // There is no ground here, so gravity is switched off to keep the ball in the pusher's path.
  ball->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  for (int i = 1; i <= 10; ++i) {
    // The target is absolute and grows by 0.05 a step, ending at 0.5. The position is compared
    // after each frame, so a lag of even one step would show.
    rb->MovePosition({0.05f * i, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(pusher->transform().position().x, 0.05f * i) << "step " << i;
  }
  EXPECT_GT(ball->transform().position().x, 1.2f) << "pushed along";
  EXPECT_GT(ball->GetComponent<Rigidbody2D>()->velocity().x, 0.f);
}

TEST_F(Physics2DTest, DragMassForcesAndCentreOfMassFollowTheEngineRules) {
  SceneObject* ball = Ball({0, 0, 0});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetVelocity({10, 0});
  rb->SetDrag(5);
  Frames(1);
  // Drag divides the velocity once per step by 1 + dt * drag: 10 / (1 + 0.02 * 5) is about 9.09.
  EXPECT_NEAR(rb->velocity().x, 10.f / (1 + 0.02f * 5), 1e-3f);

  rb->SetDrag(0);
  rb->SetVelocity({0, 0});
  rb->SetMass(2);
  rb->AddForce({4, 0});  // 2 units/s^2 for one step
  Frames(1);
  // Force over mass times the step: 4 / 2 * 0.02 = 0.04.
  EXPECT_NEAR(rb->velocity().x, 0.04f, 1e-4f);

  rb->SetMass(-3);
  EXPECT_EQ(rb->mass(), Rigidbody2D::kMinMass);
  rb->SetMass(NAN);
  // NaN equals nothing, itself included, so this comparison also proves that no NaN was stored.
  EXPECT_EQ(rb->mass(), Rigidbody2D::kMinMass);

  EXPECT_NEAR(rb->centerOfMass().x, 0, 1e-5f) << "the circle's own centre";
  rb->SetCenterOfMass({0.25f, -0.5f});
  // The step in between shows that the world keeps the centre that was set and does not go back to
  // the circle's own.
  Frames(1);
  EXPECT_NEAR(rb->centerOfMass().x, 0.25f, 1e-5f);
  EXPECT_NEAR(rb->centerOfMass().y, -0.5f, 1e-5f);
}

TEST_F(Physics2DTest, ATransformMovedFromOutsideTakesItsBodyAndStaticCollidersAlong) {
  SceneObject* ground = Ground();
  SceneObject* ball = Ball({0, 0.5f, 0});
  Frames(20);
  // The ground moves away: the ball falls.
  ground->transform().SetPosition({0, -10, 0});
  // Twenty steps are 0.4 s, enough to fall about 0.8 units: from y 0.5 to roughly -0.3, below the
  // old surface.
  Frames(20);
  EXPECT_LT(ball->transform().position().y, 0.f);
  // The ball is put back up on a ground put back too.
  ground->transform().SetPosition({0, -0.5f, 0});
  ball->transform().SetPosition({3, 2, 0});
  // Clears the speed gained in the first fall, so the second one starts from rest.
  ball->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
  Frames(100);
  EXPECT_NEAR(ball->transform().position().x, 3, 1e-3f);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
}

TEST_F(Physics2DTest, TriggersReportEnterAndExitWithoutPushing) {
  auto* zone = SceneObject::Create("Zone");
  zone->transform().SetPosition({0, -2, 0});
  auto* box = zone->AddComponent<BoxCollider2D>();
  box->SetSize({4, 1});
  // The zone covers y -2.5 to -1.5. The ball, of radius 0.5, touches it with its centre at about
  // -1 and has left it by about -3, which gives one enter and one exit.
  box->SetIsTrigger(true);
  auto* log = zone->AddComponent<ContactLog2D>();
  SceneObject* ball = Ball({0, 0, 0});
  Frames(80);
  EXPECT_EQ(log->triggerEnters, 1);
  EXPECT_EQ(log->triggerExits, 1);
  EXPECT_EQ(log->enters, 0);
  EXPECT_LT(ball->transform().position().y, -3.f) << "fell through";
}

TEST_F(Physics2DTest, BodiesAndCollidersLeaveTheWorldWithTheirObjects) {
  SceneObject* ground = Ground();
  SceneObject* ball = Ball({0, 3, 0});
  auto* log = ball->AddComponent<ContactLog2D>();
  Frames(2);
  // The ground counts although it has no Rigidbody2D, because its collider needs a body in the
  // world too.
  EXPECT_EQ(Physics2D::bodyCount(), 2);
  ball->GetComponent<Rigidbody2D>()->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(Physics2D::bodyCount(), 2) << "the circle stays as a static collider of its own";
  ball->GetComponent<Rigidbody2D>()->SetEnabled(true);
  engine->DestroyImmediate(ground);
  // With the ground destroyed the ball has nothing to land on, so any logged hit would come from a
  // collider left behind.
  Frames(150);
  EXPECT_EQ(log->enters, 0);
  EXPECT_EQ(Physics2D::bodyCount(), 1);
}

TEST_F(Physics2DTest, RefusesBadSettingsAndKeepsTheLastGoodOnes) {
  SceneObject* ball = Ball({0, 0, 0});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  rb->SetDrag(-1);
  EXPECT_EQ(rb->drag(), 0);
  // Two kinds of bad input: a negative drag is clamped to 0, while a NaN is dropped and the
  // earlier value, here the default 1, stays.
  rb->SetGravityScale(NAN);
  EXPECT_EQ(rb->gravityScale(), 1);
  rb->MovePosition({INFINITY, 0});
  rb->SetVelocity({NAN, 1});
  auto* circle = ball->GetComponent<CircleCollider2D>();
  circle->SetRadius(-2);
  EXPECT_EQ(circle->radius(), 2);
  // Stepping after the infinite move and the NaN velocity shows that neither reached the
  // simulation, where it would have spread into the position.
  Frames(5);
  EXPECT_TRUE(std::isfinite(ball->transform().position().x));
  EXPECT_TRUE(std::isfinite(ball->transform().position().y));
}

// Both worlds step in the engine's fixed step: whatever the frame time, a 2D
// and a 3D body dropped together have fallen alike after every frame.
TEST_F(Physics2DTest, TheTwoWorldsStepTogetherInTheFixedStep) {
  // Replaces the 0.02 from SetUp. A frame of about 0.0167 s is shorter than the step, so some
  // frames run no step at all, and the two worlds must skip the same ones.
  engine->SetFixedFrameTime(1.f / 60.f);
  SceneObject* flat = Ball({0, 10, 0});
  auto* solid = SceneObject::Create("Solid");
  solid->transform().SetPosition({5, 10, 0});
  solid->AddComponent<Rigidbody>();
  solid->AddComponent<SphereCollider>();
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    ASSERT_NEAR(flat->transform().position().y, solid->transform().position().y, 1e-3f) << "frame " << i;
  }
  // Half a second of falling is about 1.2 units, so this rules out two bodies that agree because
  // neither moved.
  EXPECT_LT(flat->transform().position().y, 9.f);
}

TEST_F(Physics2DTest, GravityIsTheWorldsAndStartsFreshInEachEngine) {
  EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
  Physics2D::SetGravity({0, 0});
  SceneObject* ball = Ball({0, 0, 0});
  Frames(10);
  EXPECT_EQ(ball->transform().position().y, 0);
  // The old engine is destroyed before the new one is built. Assigning straight away would
  // construct the second while the first still existed.
  engine.reset();
  engine = std::make_unique<Engine>(StateContext::Current());
  EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
}

}  // namespace
}  // namespace zr
