/*
 * Runs small scenes through the physics world and checks what comes back: contact and trigger
 * events, query hits, bounds, velocities and joint behaviour. The fixture fixes the step at 1/60
 * s; tests build objects with Box and Body, advance them with Frames or Seconds, then read
 * transforms, a ContactLog on the object or the result of a Physics query. Some tests step before
 * they look, others change a transform or field and query at once, to show that no step is needed.
 * Loops that build objects destroy them at the end of the pass, because the whole test shares one
 * world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "support/Ragdoll.h"

namespace zr {
namespace {

// Counts what the physics delivers to one object.
class ContactLog : public Component, public ICollisionHandler, public ITriggerHandler {
 public:
  // Running totals that are not reset, so a test that makes a pair touch twice expects 2 after the
  // second enter.
  int enters = 0, stays = 0, exits = 0;
  int triggerEnters = 0, triggerExits = 0;
  // Stored by value, in order of arrival, so a test can read the contacts after the run has ended.
  std::vector<Collision> entered;
  std::vector<std::string> triggeredBy;
  void OnCollisionEnter(const Collision& c) override {
    ++enters;
    entered.push_back(c);
  }
  void OnCollisionStay(const Collision&) override { ++stays; }
  void OnCollisionExit(const Collision&) override { ++exits; }
  void OnTriggerEnter(Collider& other) override {
    ++triggerEnters;
    triggeredBy.push_back(other.sceneObject().name());
  }
  void OnTriggerExit(Collider&) override { ++triggerExits; }
};

class PhysicsTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // One physics step per frame keeps step counts easy to reason about.
    Time::SetFixedDeltaTime(1.f / 60.f);
  }

  // Without a Body the result is a static collider. pos is the centre and size the full edge
  // lengths, so a box of height 1 at y 0 has its top at 0.5.
  static SceneObject* Box(const std::string& name, const Vector3& pos, const Vector3& size, int layer = 0) {
    SceneObject* o = SceneObject::Create(name);
    o->SetLayer(layer);
    o->transform().SetPosition(pos);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }
  // Works before or after the colliders are added: a box object gets its body last, while the cart
  // gets its body first and its wheels later.
  static Rigidbody* Body(SceneObject* o, float mass = 1.f, bool kinematic = false) {
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    rb->SetIsKinematic(kinematic);
    return rb;
  }
  // Rounds to whole frames, so 1.5 s is 90 frames; truncating could lose a frame when the product
  // lands just below a whole number.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }
};

// The crate's underside starts at 2.5 and the floor's top is at 0.5, so it drops 2 units in about
// 0.64 s. That leaves more than two seconds of resting contact to count stays in.
TEST_F(PhysicsTest, DroppedBodyRestsOnStaticBoxWithOneEnterOnItsTopFace) {
  SceneObject* floor = Box("Floor", {0, 0, 0}, {10, 1, 10});
  auto* floorLog = floor->AddComponent<ContactLog>();
  SceneObject* crate = Box("Crate", {1, 3, 0}, {1, 1, 1});
  Rigidbody* rb = Body(crate, 2.f);
  auto* log = crate->AddComponent<ContactLog>();

  Seconds(3);

  EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.05f);  // floor top 0.5 + half size
  EXPECT_LT(rb->velocity().magnitude(), 0.05f);
  ASSERT_EQ(log->enters, 1);
  EXPECT_EQ(floorLog->enters, 1);
  EXPECT_EQ(log->exits, 0);
  EXPECT_GT(log->stays, 10);
  const Collision& hit = log->entered[0];
  EXPECT_EQ(hit.sceneObject(), floor);
  // The floor has a collider but no body, so the crate's collision carries no rigidbody.
  EXPECT_EQ(hit.rigidbody.get(), nullptr);
  // A drop of 2 units ends at about 6.3 units/s. The bound checks the sign, and that the speed is
  // the one before the contact stopped the crate.
  EXPECT_GT(hit.relativeVelocity.y, 1.f) << "seen from the falling crate the floor comes up";
  ASSERT_GT(hit.contactCount(), 0);
  ContactPoint p = hit.GetContact(0);
  EXPECT_NEAR(p.point.y, 0.5f, 0.05f);
  // The crate spans x 0.5 to 1.5, so a contact point lies at most 0.5 from its centre; the rest is
  // tolerance.
  EXPECT_LE(std::fabs(p.point.x - 1), 0.55f);
  EXPECT_NEAR(p.normal.y, 1.f, 1e-3f) << "points from the floor towards the crate";
  EXPECT_EQ(p.thisCollider.get(), crate->GetComponent<Collider>());
  // The floor's log holds the same contact from the other side, so the normal is turned round.
  EXPECT_NEAR(floorLog->entered[0].GetContact(0).normal.y, -1.f, 1e-3f);
}

// The zone spans y -0.5 to 0.5 and the ball starts at 4, so in three seconds it goes right
// through; free fall without drag would cover about 44 units.
TEST_F(PhysicsTest, BodyFallingThroughTriggerEntersAndExitsOnceOnBothSides) {
  SceneObject* zone = Box("Zone", {0, 0, 0}, {4, 1, 4});
  zone->GetComponent<Collider>()->SetIsTrigger(true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  SceneObject* ball = SceneObject::Create("Ball");
  ball->transform().SetPosition({0, 4, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
  Body(ball);
  auto* ballLog = ball->AddComponent<ContactLog>();
  int streamed = 0;
  // Listens to the same event as a stream: the subscriber and the handler's callback must both see
  // the one enter.
  OnTriggerEnterAsObservable(*ballLog)
      .Subscribe([&](Collider* other) {
        EXPECT_EQ(&other->sceneObject(), zone);
        // From a point straight above, the nearest point of the zone's bounds is the middle of its
        // top face, at y 0.5.
        EXPECT_EQ(other->ClosestPointOnBounds({0, 10, 0}), Vector3(0, 0.5f, 0));
        ++streamed;
      })
      .AddTo(*ballLog);

  Seconds(3);

  EXPECT_LT(ball->transform().position().y, -5.f) << "a trigger does not hold the body";
  EXPECT_EQ(ballLog->triggerEnters, 1);
  EXPECT_EQ(ballLog->triggerExits, 1);
  EXPECT_EQ(zoneLog->triggerEnters, 1);
  EXPECT_EQ(zoneLog->triggerExits, 1);
  EXPECT_EQ(streamed, 1);
  EXPECT_EQ(ballLog->enters + zoneLog->enters, 0) << "no collision events for trigger pairs";
}

// A pair that turns from a collision into a trigger overlap (or back) while
// touching ends the old kind and starts the new one.
TEST_F(PhysicsTest, SwitchingIsTriggerWhileTouchingEndsOneKindAndEntersTheOther) {
  // Ball and box share the origin, so they overlap from the first step and no later exit can come
  // from movement.
  SceneObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
  auto* log = zone->AddComponent<ContactLog>();
  SceneObject* ball = SceneObject::Create("Ball");
  ball->AddComponent<SphereCollider>();
  Rigidbody* rb = Body(ball);
  rb->SetUseGravity(false);
  rb->SetConstraints(RigidbodyConstraints::FreezeAll);  // stays inside the box
  Frames(3);
  ASSERT_EQ(log->enters, 1);
  // Only the flag changes here, not the poses, so the exit and the trigger enter that follow can
  // come from nothing else.
  zone->GetComponent<Collider>()->SetIsTrigger(true);
  Frames(3);
  EXPECT_EQ(log->exits, 1);
  EXPECT_EQ(log->triggerEnters, 1);
  zone->GetComponent<Collider>()->SetIsTrigger(false);
  Frames(3);
  EXPECT_EQ(log->triggerExits, 1);
  // The total is 2 because turning the trigger off starts a new collision instead of resuming the
  // old one.
  EXPECT_EQ(log->enters, 2);
}

// Which kinds of pair raise events at all.
TEST_F(PhysicsTest, PairRulesFollowBodyKinds) {
  // Static kinds have a collider and no body. The trigger kinds set the flag on the collider, and
  // KinematicTrigger also has a kinematic body.
  enum Kind { Static, StaticTrigger, Dynamic, Kinematic, KinematicTrigger };
  // A true flag means both sides get exactly one enter of that kind, a false one that neither side
  // gets any.
  struct Case {
    Kind a, b;
    bool collision, trigger;
  } cases[] = {
      {Dynamic, Static, true, false},         {Dynamic, Kinematic, true, false},
      {Kinematic, Static, false, false},      {Kinematic, Kinematic, false, false},
      {StaticTrigger, Static, false, false},  {StaticTrigger, Kinematic, false, true},
      {KinematicTrigger, Static, false, true}, {StaticTrigger, Dynamic, false, true},
  };
  for (const Case& c : cases) {
    auto make = [&](Kind k, const Vector3& pos) {
      SceneObject* o = Box("o", pos, {1, 1, 1});
      if (k == StaticTrigger || k == KinematicTrigger) o->GetComponent<Collider>()->SetIsTrigger(true);
      if (k == Dynamic || k == Kinematic || k == KinematicTrigger) {
        // Of the three kinds that get a body, only Dynamic is not kinematic.
        Rigidbody* rb = Body(o, 1, k != Dynamic);
        rb->SetUseGravity(false);
      }
      return o->AddComponent<ContactLog>();
    };
    ContactLog* a = make(c.a, {0, 0, 0});
    // Unit boxes 0.9 apart overlap by 0.1 in y, so the pair touches from the first step.
    ContactLog* b = make(c.b, {0, 0.9f, 0});
    Frames(2);
    // The row's index, taken from its address in the table; this needs c to be a reference, not a
    // copy.
    SCOPED_TRACE("case " + std::to_string(&c - cases));
    // The checks come in twos so that an event delivered to one side only fails in either case:
    // with an expected collision the first check catches it, without one the second does.
    EXPECT_EQ(a->enters == 1 && b->enters == 1, c.collision);
    EXPECT_EQ(a->enters + b->enters == 0, !c.collision);
    EXPECT_EQ(a->triggerEnters == 1 && b->triggerEnters == 1, c.trigger);
    EXPECT_EQ(a->triggerEnters + b->triggerEnters == 0, !c.trigger);
    // Both objects go before the next case, whose boxes are placed at the same spots and would
    // otherwise touch these.
    DestroyImmediate(&a->sceneObject());
    DestroyImmediate(&b->sceneObject());
  }
}

// Seen from the origin along +z, the front faces come in the order Zone 0.75, Ignored 1.5, Near
// 4.5, Touch 9.5. A row's result follows from which of them its mask, range and trigger setting
// leave in.
TEST_F(PhysicsTest, RaycastHonoursMaskDistanceAndTriggers) {
  Box("Near", {0, 0, 5}, {2, 2, 1});
  Box("Touch", {0, 0, 10}, {2, 2, 1}, Layers::Touchable);
  Box("Ignored", {0, 0, 2}, {2, 2, 1}, Layers::IgnoreRaycast);
  Box("Zone", {0, 0, 1}, {2, 2, 0.5f})->GetComponent<Collider>()->SetIsTrigger(true);
  // Masks hold one bit per layer, so the layer's index has to be shifted before it can be passed
  // as a mask.
  const uint32_t touchable = 1u << Layers::Touchable;
  // The two rows without a hit stop just short of a face: range 9 against Touch at 9.5, and range
  // 4 against Near at 4.5. UseGlobal expects the same as Collide, so the global setting counts
  // triggers in.
  struct Case {
    uint32_t mask;
    float maxDistance;
    QueryTriggerInteraction triggers;
    const char* expect;  // name of the first hit, "" for none
    float distance;
  } cases[] = {
      {LayerMask::DefaultRaycastLayers, 100, QueryTriggerInteraction::Ignore, "Near", 4.5f},
      {LayerMask::DefaultRaycastLayers, 100, QueryTriggerInteraction::Collide, "Zone", 0.75f},
      {LayerMask::DefaultRaycastLayers, 100, QueryTriggerInteraction::UseGlobal, "Zone", 0.75f},
      {touchable, 100, QueryTriggerInteraction::Collide, "Touch", 9.5f},
      {touchable, 9, QueryTriggerInteraction::Collide, "", 0},
      {LayerMask::DefaultRaycastLayers, 4, QueryTriggerInteraction::Ignore, "", 0},
      {LayerMask::Everything, 100, QueryTriggerInteraction::Ignore, "Ignored", 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expect);
    RaycastHit hit;
    bool found = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, c.maxDistance, c.mask, c.triggers);
    ASSERT_EQ(found, c.expect[0] != 0);
    // A miss leaves no hit worth reading, so the checks below are for found rows only.
    if (!found) continue;
    EXPECT_EQ(hit.sceneObject()->name(), c.expect);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_EQ(hit.point, Vector3(0, 0, c.distance));
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
  }
  // Called without a mask or trigger setting, to pin the defaults: the trigger zone and the
  // Touchable layer count, the ignore-raycast layer does not.
  std::vector<RaycastHit> all = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 100);
  std::vector<std::string> names;
  for (auto& h : all) names.push_back(h.sceneObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Zone", "Near", "Touch"})) << "nearest first, ignore-raycast skipped";
}

// In z, Near spans 4.5 to 5.5 and Touch 9.5 to 10.5, which leaves a gap of 4 units between them.
TEST_F(PhysicsTest, OverlapSphereFindsWhatItTouches) {
  Box("Near", {0, 0, 5}, {2, 2, 1});
  Box("Touch", {0, 0, 10}, {2, 2, 1}, Layers::Touchable);
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->sceneObject().name());
    // Sorted because the order of overlap results is not what is being tested.
    std::sort(out.begin(), out.end());
    return out;
  };
  // The sphere reaches back to z 5.4 and so just 0.1 into Near, although its centre lies outside
  // the box.
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 6}, 0.6f)), (std::vector<std::string>{"Near"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7.5f}, 3)), (std::vector<std::string>{"Near", "Touch"}));
  // This sphere covers z 6.5 to 8.5, which lies wholly in the gap.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 7.5f}, 1).empty());
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7.5f}, 3, 1u << Layers::Touchable)),
            (std::vector<std::string>{"Touch"}));
}

// Shape sizes follow the fields, the centre, the capsule's axis and the lossy scale.
TEST_F(PhysicsTest, ColliderBoundsFollowShapeAndScale) {
  // A capsule scales its length and its radius separately: in the capsuleX row the x scale of 2
  // turns height 3 into 6, while the thickness stays 1 because the scale across it is 1. A sphere
  // has one radius, so the y scale of 3 makes it 3 wide in each direction.
  struct Case {
    const char* name;
    Vector3 scale;
    Vector3 center, size;  // expected bounds
  } cases[] = {
      {"box", {2, 1, 1}, {2, 1, 0}, {4, 2, 1}},        // size (2,2,1), centre (1,1,0), scaled in x
      {"sphere", {1, 3, 1}, {0, 0, 0}, {3, 3, 3}},     // radius 0.5 by the largest axis
      {"capsuleX", {2, 1, 1}, {0, 0, 0}, {6, 1, 1}},   // height 3 along x, radius 0.5
      {"capsuleTiny", {1, 1, 1}, {0, 0, 0}, {1, 1, 1}},  // height below 2 r: a sphere
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* o = SceneObject::Create(c.name);
    o->transform().SetLocalScale(c.scale);
    Collider* col = nullptr;
    std::string n = c.name;
    if (n == "box") {
      auto* b = o->AddComponent<BoxCollider>();
      b->SetSize({2, 2, 1});
      b->SetCenter({1, 1, 0});
      col = b;
    } else if (n == "sphere") {
      col = o->AddComponent<SphereCollider>();
    } else {
      auto* k = o->AddComponent<CapsuleCollider>();
      // Direction 0 lays the capsule along x. The tiny one has height 0.5, less than its diameter
      // of 1, so its bounds are those of a sphere.
      k->SetDirection(n == "capsuleX" ? 0 : 1);
      k->SetHeight(n == "capsuleX" ? 3.f : 0.5f);
      col = k;
    }
    Physics::SyncTransforms();
    Bounds b = col->bounds();
    EXPECT_LT((b.center - c.center).magnitude(), 1e-3f);
    EXPECT_LT((b.size() - c.size).magnitude(), 1e-3f);
    DestroyImmediate(o);
  }
}

// bounds() sees the transforms as they are now, like the queries: a child
// just added to a body and a static collider moved since the last step.
TEST_F(PhysicsTest, BoundsSeeTransformsWithoutAStep) {
  SceneObject* cart = SceneObject::Create("Cart");
  cart->transform().SetPosition({0, 3, 0});
  Body(cart);
  SceneObject* wall = Box("Wall", {0, 0, 0}, {1, 1, 1});
  // Brings the world up to date here, so that the new wheel and the wall's move are the changes
  // bounds() has to notice by itself.
  Physics::SyncTransforms();
  SceneObject* wheel = SceneObject::Create("Wheel", &cart->transform());
  wheel->transform().SetLocalPosition({2, 0, 0});
  Collider* wheelBox = wheel->AddComponent<BoxCollider>();
  wall->transform().SetPosition({5, 0, 0});
  struct Case {
    // The wheel's centre is the cart's (0, 3, 0) plus its local offset of 2 in x. Its collider
    // keeps the default size of one unit.
    Collider* collider;
    Vector3 center;
  } cases[] = {{wheelBox, {2, 3, 0}}, {wall->GetComponent<Collider>(), {5, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.collider->sceneObject().name());
    Bounds b = c.collider->bounds();
    EXPECT_LT((b.center - c.center).magnitude(), 1e-3f);
    EXPECT_LT((b.size() - Vector3::one).magnitude(), 1e-3f);
  }
}

TEST_F(PhysicsTest, MeshCollidersHoldBodiesAndTakeRays) {
  SceneObject* ground = SceneObject::Create("Ground");
  ground->AddComponent<MeshCollider>()->SetPrimitive("Plane");
  SceneObject* ball = SceneObject::Create("Ball");
  ball->transform().SetPosition({1, 2, 1});
  ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
  Body(ball);
  SceneObject* dice = SceneObject::Create("Dice");
  dice->transform().SetPosition({-2, 2, -2});
  auto* hull = dice->AddComponent<MeshCollider>();
  hull->SetPrimitive("Cube");
  // The dice has a body, so its mesh is used as a convex hull; the ground has none and keeps the
  // plain mesh.
  hull->SetConvex(true);
  Body(dice);
  RaycastHit hit;
  // At x 3, z 3 the ray passes clear of the ball and the dice, so the plane at y 0 is the first
  // thing it meets.
  ASSERT_TRUE(Physics::Raycast(Vector3(3, 5, 3), Vector3::down, hit));
  EXPECT_EQ(hit.sceneObject(), ground);
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);
  Seconds(3);
  // At rest the ball's centre is its radius above the plane, and the dice's centre half an edge.
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.03f);
  EXPECT_NEAR(dice->transform().position().y, 0.5f, 0.04f);
}

TEST_F(PhysicsTest, MovedStaticColliderIsHitAtItsNewPlace) {
  SceneObject* wall = Box("Wall", {0, 0, 5}, {1, 1, 1});
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  // The wall now spans x 2.5 to 3.5, so a ray along x 0 misses it and one along x 3 meets the face
  // at 4.5.
  wall->transform().SetPosition({3, 0, 5});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1})) << "no step needed: queries see the transform now";
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(3, 0, 0), Vector3(0, 0, 1), hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  // Four units deep around z 5, the wall now starts at z 3.
  wall->transform().SetLocalScale({1, 1, 4});
  ASSERT_TRUE(Physics::Raycast(Vector3(3, 0, 0), Vector3(0, 0, 1), hit));
  EXPECT_NEAR(hit.distance, 3.f, 1e-3f) << "scale follows the transform";
  wall->GetComponent<Collider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({3, 0, 0}, {0, 0, 1}));
  wall->GetComponent<Collider>()->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}));
}

// A query right after another finds the stage as it is now, whatever changed
// in between: the collider's own pose, an ancestor's, its shape, its layer,
// its trigger flag, or a new object.
TEST_F(PhysicsTest, EachQuerySeesWhatChangedSinceTheLastOne) {
  // Every row starts from a unit wall at z 5, whose face is 4.5 away, and changes one thing.
  // Moving the holder by 2 gives 2 + 5 - 0.5 = 6.5, and a depth of 3 gives 5 - 1.5 = 3.5.
  struct Case {
    const char* change;
    // A plain function pointer, so the lambdas must not capture anything. A returned object is not
    // under the holder and has to be destroyed on its own.
    SceneObject* (*apply)(SceneObject& holder, SceneObject& wall);  // returns an object it made
    float distance;  // of the nearest hit along +z from the origin, 0 for none
    size_t hits;
  } cases[] = {
      {"nothing", [](SceneObject&, SceneObject&) -> SceneObject* { return nullptr; }, 4.5f, 1},
      {"own pose",
       [](SceneObject&, SceneObject& w) -> SceneObject* {
         // The holder is at the origin, so this local position is also the world position.
         w.transform().SetLocalPosition({0, 0, 3});
         return nullptr;
       },
       2.5f, 1},
      {"ancestor moved",
       [](SceneObject& h, SceneObject&) -> SceneObject* {
         h.transform().SetPosition({0, 0, 2});
         return nullptr;
       },
       6.5f, 1},
      {"ancestor moved away",
       [](SceneObject& h, SceneObject&) -> SceneObject* {
         h.transform().SetPosition({5, 0, 0});
         return nullptr;
       },
       0, 0},
      {"shape",
       [](SceneObject&, SceneObject& w) -> SceneObject* {
         w.GetComponent<BoxCollider>()->SetSize({1, 1, 3});
         return nullptr;
       },
       3.5f, 1},
      {"layer",
       [](SceneObject&, SceneObject& w) -> SceneObject* {
         // The query's mask is the default one, which leaves this layer out.
         w.SetLayer(Layers::IgnoreRaycast);
         return nullptr;
       },
       0, 0},
      {"trigger",
       [](SceneObject&, SceneObject& w) -> SceneObject* {
         // The query ignores triggers, so the wall drops out although it has not moved.
         w.GetComponent<Collider>()->SetIsTrigger(true);
         return nullptr;
       },
       0, 0},
      {"new object in front",
       [](SceneObject&, SceneObject&) {
         // Callable without a capture because Box is a static member of the fixture.
         return Box("Front", {0, 0, 2}, {1, 1, 1});
       },
       1.5f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    SceneObject* holder = SceneObject::Create("Holder");
    SceneObject* wall = Box("Wall", {0, 0, 0}, {1, 1, 1});
    wall->transform().SetParent(&holder->transform(), false);
    wall->transform().SetLocalPosition({0, 0, 5});
    Frames(1);
    const Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    // This first query has to come before the change: it leaves the world up to date, so the
    // second one is right only if it notices what changed since.
    ASSERT_TRUE(
        Physics::Raycast(ray, hit, 100, LayerMask::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    SceneObject* made = c.apply(*holder, *wall);
    const bool found =
        Physics::Raycast(ray, hit, 100, LayerMask::DefaultRaycastLayers, QueryTriggerInteraction::Ignore);
    EXPECT_EQ(found, c.distance > 0);
    // The first query already filled hit, so its distance says nothing about this query unless
    // something was found.
    if (found) {
      EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
    // Counts every collider on the ray: the wall stays behind the new front box, which makes 2,
    // and a stale copy at an old place would show up as one too many.
    EXPECT_EQ(Physics::RaycastAll(ray, 100, LayerMask::DefaultRaycastLayers, QueryTriggerInteraction::Ignore)
                  .size(),
              c.hits);
    // The wall is the holder's child and goes with it.
    DestroyImmediate(holder);
    if (made) DestroyImmediate(made);
  }
}

// Like static colliders, bodies are hit where their transforms are now: a
// body moved by its transform and a child collider moved on its body.
TEST_F(PhysicsTest, MovedBodiesAreHitAtTheirNewPlaceWithoutAStep) {
  enum Move { Kinematic, Dynamic, ChildOfBody };
  for (Move move : {Kinematic, Dynamic, ChildOfBody}) {
    SCOPED_TRACE(move);
    SceneObject* root = Box("Root", {0, 0, 0}, {1, 1, 1});
    Rigidbody* rb = Body(root, 1, move == Kinematic);
    rb->SetUseGravity(false);
    // Part has a collider but no body of its own, so once parented it belongs to Root's body.
    SceneObject* part = Box("Part", {0, 0, 0}, {1, 1, 1});
    part->transform().SetParent(&root->transform(), false);
    part->transform().SetLocalPosition({0, 0, 2});
    Frames(2);
    // Either way the part ends at world z 6: as 0 + 6 when it moves itself, or as 4 + 2 when the
    // root carries it. One ray therefore serves the three cases; it starts at y 10 and meets the
    // top at 0.5, a distance of 9.5.
    if (move == ChildOfBody) part->transform().SetLocalPosition({0, 0, 6});
    else root->transform().SetPosition({0, 0, 4});
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 10, 6), Vector3::down, hit));
    EXPECT_EQ(hit.sceneObject(), part);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    DestroyImmediate(root);
  }
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsExpected) {
  // With a mass of 2, an impulse of 4 gives 4 / 2 = 2 at once, and a force of 120 gives 120 / 2 /
  // 60 = 1 after a step. VelocityChange and Acceleration leave the mass out, so 60 / 60 = 1. The
  // two continuous modes do not show in the velocity until a step has run.
  struct Case {
    ForceMode mode;
    Vector3 input;
    Vector3 atOnce;     // velocity right after the call
    Vector3 afterStep;  // after one 1/60 s step
  } cases[] = {
      {ForceMode::Impulse, {4, 0, 0}, {2, 0, 0}, {2, 0, 0}},
      {ForceMode::VelocityChange, {4, 0, 0}, {4, 0, 0}, {4, 0, 0}},
      {ForceMode::Force, {120, 0, 0}, {0, 0, 0}, {1, 0, 0}},
      {ForceMode::Acceleration, {60, 0, 0}, {0, 0, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    SceneObject* o = SceneObject::Create("Body");
    o->AddComponent<SphereCollider>();
    Rigidbody* rb = Body(o, 2.f);
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    rb->AddForce(c.input, c.mode);
    EXPECT_EQ(rb->velocity(), c.atOnce);
    Frames(1);
    EXPECT_NEAR((rb->velocity() - c.afterStep).magnitude(), 0.f, 1e-4f);
    DestroyImmediate(o);
  }
  // Gravity was switched off per body above, so the world's own value must still be the default.
  EXPECT_FLOAT_EQ(Physics::gravity().y, -9.81f);
}

TEST_F(PhysicsTest, ChildColliderJoinsItsBodyAsOneCompound) {
  Box("Floor", {0, 0, 0}, {10, 1, 10});
  SceneObject* cart = SceneObject::Create("Cart");
  cart->transform().SetPosition({0, 3, 0});
  // The cart has no collider itself; the shapes of its body come from the two wheels.
  Rigidbody* rb = Body(cart);
  auto* cartLog = cart->AddComponent<ContactLog>();
  SceneObject* wheelL = Box("WheelL", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  // Parented without keeping the world pose, then placed by local position, so the wheel ends up
  // beside the cart at y 3 and not at the origin where it was made.
  wheelL->transform().SetParent(&cart->transform(), false);
  wheelL->transform().SetLocalPosition({-1, 0, 0});
  SceneObject* wheelR = Box("WheelR", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  wheelR->transform().SetParent(&cart->transform(), false);
  wheelR->transform().SetLocalPosition({1, 0, 0});

  EXPECT_EQ(wheelL->GetComponent<Collider>()->attachedRigidbody(), rb);
  RaycastHit hit;
  // No step has run since the wheels joined, so this also shows that the query picks up new child
  // colliders.
  ASSERT_TRUE(Physics::Raycast(Vector3(1, 10, 0), Vector3::down, hit));
  EXPECT_EQ(hit.sceneObject(), wheelR);
  EXPECT_EQ(hit.rigidbody(), rb);
  // The hit names two objects: sceneObject() is the collider's own, the wheel, while transform()
  // is that of the body it belongs to.
  EXPECT_EQ(hit.transform(), &cart->transform());
  EXPECT_EQ(rb->centerOfMass(), Vector3::zero) << "between the two wheels";

  Seconds(3);
  // The floor's top at 0.5 plus half a wheel, 0.25.
  EXPECT_NEAR(cart->transform().position().y, 0.75f, 0.05f) << "rests on both wheels, level";
  EXPECT_NEAR(wheelL->transform().position().y, wheelR->transform().position().y, 0.02f);
  EXPECT_EQ(cartLog->enters, 2) << "each wheel's contact reaches the body's object";
}

TEST_F(PhysicsTest, LayerMatrixStopsContacts) {
  Box("Floor", {0, 0, 0}, {10, 1, 10});
  SceneObject* ghost = Box("Ghost", {0, 2, 0}, {1, 1, 1}, Layers::Hittable);
  Body(ghost);
  auto* log = ghost->AddComponent<ContactLog>();
  Physics::IgnoreLayerCollision(Layers::Default, Layers::Hittable);
  // Asked with the layers the other way round from the call above, because the rule holds for the
  // pair, not for an order.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::Hittable, Layers::Default));
  Seconds(1.5f);
  // Without contacts, 1.5 s of free fall covers about 11 units, from 2 down to about -9.
  EXPECT_LT(ghost->transform().position().y, -2.f);
  EXPECT_EQ(log->enters, 0);
}

// A layer outside 0..31 (NameToLayer's -1 for an unknown name, passed on to
// SetLayer) counts as Default instead of shifting bits out of range.
TEST_F(PhysicsTest, LayerOutsideTheTableCountsAsDefault) {
  // The nearest values outside the range at either end.
  for (int layer : {-1, 32}) {
    SCOPED_TRACE(layer);
    SceneObject* floor = Box("Floor", {0, 0, 0}, {10, 1, 10}, layer);
    SceneObject* crate = Box("Crate", {0, 2, 0}, {1, 1, 1});
    Body(crate);
    Seconds(1);
    EXPECT_NEAR(crate->transform().position().y, 1.f, 0.05f);
    // The crate spans x -0.5 to 0.5, so at x 3 the ray can only meet the floor, and it does so
    // through Default's bit in the mask.
    EXPECT_TRUE(Physics::Raycast({3, 5, 0}, Vector3::down, 10.f, 1u << Layers::Default));
    DestroyImmediate(floor);
    DestroyImmediate(crate);
  }
}

TEST_F(PhysicsTest, FixedJointChainFollowsKinematicMoverAndFallsWhenFreed) {
  SceneObject* handle = SceneObject::Create("Handle");
  handle->transform().SetPosition({0, 5, 0});
  Rigidbody* mover = Body(handle, 1, true);
  std::vector<SceneObject*> links;
  Rigidbody* previous = mover;
  for (int i = 0; i < 3; ++i) {
    // Links hang at y 4.4, 3.8 and 3.2; each is 0.5 tall, which leaves gaps of 0.1, so neighbours
    // do not touch and only the joints connect them.
    SceneObject* link = Box("Link" + std::to_string(i), {0, 4.4f - 0.6f * static_cast<float>(i), 0}, {0.3f, 0.5f, 0.3f});
    Body(link, 1);
    // The first link is joined to the mover and each later one to the link above it, so a pull has
    // to travel down the whole chain.
    link->AddComponent<FixedJoint>()->SetConnectedBody(previous);
    previous = link->GetComponent<Rigidbody>();
    links.push_back(link);
  }
  for (int f = 1; f <= 60; ++f) {
    // Counting from 1 makes the last target exactly x 2, in steps of 1/30 unit.
    mover->MovePosition({2.f * static_cast<float>(f) / 60.f, 5, 0});
    Frames(1);
  }
  EXPECT_NEAR(handle->transform().position().x, 2.f, 1e-4f);
  for (int i = 0; i < 3; ++i) {
    Vector3 p = links[size_t(i)]->transform().position();
    EXPECT_NEAR(p.x, 2.f, 0.15f) << i;
    EXPECT_NEAR(p.y, 4.4f - 0.6f * static_cast<float>(i), 0.15f) << i;
  }
  // Cuts every joint, so each link falls by itself. In one second that is about 4.9 units, which
  // takes the top link from 4.4 to about -0.5, not far below the bound.
  for (SceneObject* link : links) Destroy(link->GetComponent<FixedJoint>());
  Seconds(1);
  for (int i = 0; i < 3; ++i) EXPECT_LT(links[size_t(i)]->transform().position().y, 0.f) << i;
  EXPECT_NEAR(handle->transform().position().y, 5.f, 1e-4f);
}

// A pendulum on a character joint to the world: swing1 limits turns about
// the swing axis (x here), swing2 about the axis across it (z), twist about
// the joint's axis (the pendulum's length).
TEST_F(PhysicsTest, CharacterJointLimitsHoldTheirAxes) {
  // A push along z swings the pendulum about x and meets the 20 degree limit; a push along x
  // swings it about z and meets 55. The two spins run into opposite ends of the twist range.
  struct Case {
    Vector3 push;  // velocity change
    Vector3 spin;  // angular velocity change
    float limit;   // the one that applies
  } cases[] = {{{0, 0, 3}, {}, 20}, {{3, 0, 0}, {}, 55}, {{}, {0, -8, 0}, 50}, {{}, {0, 8, 0}, -10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    SceneObject* o = SceneObject::Create("Pendulum");
    o->transform().SetPosition({0, 5, 0});
    auto* shape = o->AddComponent<CapsuleCollider>();
    shape->SetRadius(0.05f);
    shape->SetHeight(0.6f);
    // Half the height below the origin, so the capsule's upper end is at the object's position,
    // the point the joint holds.
    shape->SetCenter({0, -0.3f, 0});
    Rigidbody* rb = Body(o, 1);
    auto* joint = o->AddComponent<CharacterJoint>();
    joint->SetAxis({0, -1, 0});
    joint->SetSwingAxis({1, 0, 0});
    joint->SetSwingLimits(20, 55);
    joint->SetTwistLimits(-10, 50);  // about the axis (down): -8 about up turns +8 about it
    rb->AddForce(c.push, ForceMode::VelocityChange);
    rb->AddTorque(c.spin, ForceMode::VelocityChange);
    const bool twist = c.spin.sqrMagnitude() > 0;
    float maxAngle = 0;
    for (int f = 0; f < 120; ++f) {
      Frames(1);
      if (twist) {
        // Signed, about the joint's axis: the first limit met is the one in the spin's direction.
        float a = Vector3::SignedAngle(Vector3::right, o->transform().right(), Vector3::down);
        // Ten frames at 8 rad/s would turn about 76 degrees unhindered, enough to reach either
        // limit. The spin towards -10 needs the minimum, since its angles are negative.
        if (f < 10) maxAngle = c.spin.y < 0 ? std::max(maxAngle, a) : std::min(maxAngle, a);
      } else {
        // A swing has no sign here: this keeps the widest angle between the pendulum and straight
        // down over the two seconds.
        maxAngle = std::max(maxAngle, Vector3::Angle(o->transform().TransformDirection(Vector3::down), Vector3::down));
      }
    }
    // The tolerance allows for overshoot at the limit, yet still tells 20 from 55 for the swings
    // and 50 from -10 for the twists.
    EXPECT_NEAR(maxAngle, c.limit, 8.f);
    EXPECT_NEAR(o->transform().position().y, 5.f, 0.02f) << "the anchor holds";
    DestroyImmediate(o);
  }
}

TEST_F(PhysicsTest, JointBreaksAboveItsBreakForce) {
  for (float breakForce : {5.f, 500.f}) {
    SCOPED_TRACE(breakForce);
    SceneObject* o = Box("Weight", {0, 5, 0}, {0.5f, 0.5f, 0.5f});
    Body(o, 2);  // 2 kg: about 20 N on the joint
    auto* joint = o->AddComponent<FixedJoint>();
    joint->SetBreakForce(breakForce);
    // Turns false once the joint is destroyed, which the raw pointer cannot show.
    Ref<FixedJoint> ref(joint);
    Seconds(1);
    EXPECT_EQ(static_cast<bool>(ref), breakForce > 20) << "a broken joint is destroyed";
    // A freed weight falls about 4.9 units in the second and a held one stays at 5, so a height of
    // 4 separates the two.
    EXPECT_EQ(o->transform().position().y < 4, breakForce < 20);
    DestroyImmediate(o);
  }
}

// A joint past its breakForce lets go for good, also while it waits for its
// destroy at the end of the frame (a query in between must not join it again).
TEST_F(PhysicsTest, BrokenJointNeverTakesHoldAgain) {
  SceneObject* anchor = SceneObject::Create("Anchor");
  anchor->transform().SetPosition({0, 5, 0});
  Rigidbody* fixed = Body(anchor, 1, true);
  SceneObject* weight = Box("Weight", {0, 4, 0}, {0.5f, 0.5f, 0.5f});
  Body(weight, 2);
  auto* joint = weight->AddComponent<FixedJoint>();
  joint->SetConnectedBody(fixed);
  // Far below the roughly 20 N the hanging weight puts on the joint, so it gives way early in the
  // run.
  joint->SetBreakForce(1);
  Ref<FixedJoint> ref(joint);
  bool broke = false, heldAgain = false;
  engine->AddHook(FramePhase::Update, [&] {
    // The order matters: ref is tested before it is used, as the joint may already be gone. What
    // gets past this check is a joint that has broken but still waits to be destroyed.
    if (!ref || ref->isHolding()) return;
    broke = true;
    // Does the update a query would do, the moment at which a broken joint could be joined again.
    Physics::SyncTransforms();
    heldAgain = heldAgain || ref->isHolding();
  });
  Seconds(1);
  // Shows that the hook did meet the broken joint while it still existed; otherwise heldAgain
  // would be false without having tested anything.
  EXPECT_TRUE(broke);
  EXPECT_FALSE(heldAgain);
  EXPECT_FALSE(ref) << "destroyed at the end of the frame it broke in";
  EXPECT_LT(weight->transform().position().y, 0.f);
}

// Destroys objects from inside its own contact callback.
class Destroyer : public Component, public ICollisionHandler {
 public:
  // Picks the target and the timing: true destroys its own object with Destroy, false destroys the
  // other side at once, while the contact is still being delivered.
  bool self = true;
  int* calls = nullptr;  // outlives the component
  void OnCollisionEnter(const Collision& c) override {
    ++*calls;
    if (self) Destroy(&sceneObject());
    else DestroyImmediate(c.sceneObject());
  }
};

TEST_F(PhysicsTest, DestroyingObjectsInsideContactCallbacksIsSafe) {
  for (bool self : {true, false}) {
    SCOPED_TRACE(self ? "itself" : "the other");
    SceneObject* floor = Box("Floor", {0, 0, 0}, {10, 1, 10});
    auto* floorLog = floor->AddComponent<ContactLog>();
    // The crate's underside is 0.2 above the floor, so contact comes early in the one-second run.
    SceneObject* crate = Box("Crate", {0, 1.2f, 0}, {1, 1, 1});
    Body(crate);
    int calls = 0;
    auto* d = crate->AddComponent<Destroyer>();
    d->self = self;
    d->calls = &calls;
    // A second handler on the same object, after the destroyer.
    auto* crateLog = crate->AddComponent<ContactLog>();
    // The raw pointers may dangle after the run, so survival is checked through these references.
    Ref<SceneObject> floorRef(floor), crateRef(crate);
    Seconds(1);
    EXPECT_EQ(calls, 1);
    if (self) {
      EXPECT_FALSE(crateRef);
      // The crate's end does not raise an exit on the floor.
      EXPECT_EQ(floorLog->exits, 0);
      DestroyImmediate(floor);
    } else {
      EXPECT_FALSE(floorRef);
      EXPECT_EQ(crateLog->enters, 0) << "skipped: the other side died first";
      EXPECT_EQ(crateLog->exits, 0);
      DestroyImmediate(crate);
    }
  }
}

TEST_F(PhysicsTest, EachEngineGetsAFreshWorld) {
  // These three changes belong to the first engine's world; the second engine must show none of
  // them.
  Physics::SetGravity({0, -1, 0});
  Physics::IgnoreLayerCollision(3, 4);
  Box("Wall", {0, 0, 5}, {1, 1, 1});
  // From here the static Physics calls reach the new engine's world, without any handle being
  // passed.
  auto second = std::make_unique<Engine>();
  second->scenes().CreateScene("Other");
  EXPECT_FLOAT_EQ(Physics::gravity().y, -9.81f);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  second.reset();
  // With the second engine gone, the calls reach the first world again, and its wall is still
  // there.
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

// Diagonal of the box around the bodies' positions, not their shapes. It starts from the first
// body, so the world origin is not included by accident; the list must not be empty.
float Spread(const test::Ragdoll& r) {
  Bounds b(r.bodies[0]->transform().position(), Vector3::zero);
  for (Rigidbody* rb : r.bodies) b.Encapsulate(rb->transform().position());
  return b.size().magnitude();
}

TEST_F(PhysicsTest, RagdollSettlesOnTheFloorWithoutExplodingOrJittering) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  test::Ragdoll r = test::BuildRagdoll({0, 1.5f, 0});
  ASSERT_EQ(r.bodies.size(), 11u);
  // A twist about z, so the ragdoll has to come to rest from a tumble and not just from a straight
  // drop.
  r.root->GetComponent<Rigidbody>()->AddTorque({0, 0, 20}, ForceMode::Impulse);
  Seconds(8);
  std::vector<Vector3> before;
  for (Rigidbody* rb : r.bodies) before.push_back(rb->transform().position());
  Seconds(1);
  // The speed sum looks at one moment only; the comparison with the positions a second earlier
  // also catches slow creeping.
  EXPECT_LT(Physics::SumSqrSpeed(std::span<Rigidbody* const>(r.bodies)), 0.01f);
  for (size_t i = 0; i < r.bodies.size(); ++i) {
    Vector3 p = r.bodies[i]->transform().position();
    EXPECT_LT(Vector3::Distance(p, before[i]), 0.01f) << r.bodies[i]->sceneObject().name();
    EXPECT_GT(p.y, -0.05f) << r.bodies[i]->sceneObject().name();
  }
  EXPECT_LT(Spread(r), 2.5f);
}

TEST_F(PhysicsTest, RagdollHangsFromMovingHandleAndDropsWhenLetGo) {
  test::Ragdoll r = test::BuildRagdoll({0, 3, 0});
  SceneObject* handle = SceneObject::Create("Handle");
  handle->transform().SetPosition({0, 3.8f, 0});
  // A kinematic handle without a collider: it carries the hands through the joints alone and
  // cannot push the ragdoll.
  Rigidbody* mover = Body(handle, 1, true);
  std::vector<FixedJoint*> grips;
  for (Rigidbody* hand : {r.leftHand, r.rightHand}) {
    auto* j = hand->sceneObject().AddComponent<FixedJoint>();
    j->SetConnectedBody(mover);
    grips.push_back(j);
  }
  std::vector<Ref<Rigidbody>> bodies(r.bodies.begin(), r.bodies.end());
  for (int f = 1; f <= 120; ++f) {
    // Three units in two seconds, ending exactly at x 3.
    mover->MovePosition({3.f * static_cast<float>(f) / 120.f, 3.8f, 0});
    Frames(1);
    for (Rigidbody* rb : r.bodies) {
      Vector3 p = rb->transform().position();
      // Checked for each body in each frame, so a failure stops the test at the first bad frame
      // and names the body.
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << rb->sceneObject().name();
      ASSERT_LT(Vector3::Distance(p, handle->transform().position()), 2.f) << rb->sceneObject().name();
    }
  }
  // Must come before the grips are destroyed; it shows that the carried weight did not break the
  // left hand's joint.
  EXPECT_TRUE(grips[0]->isHolding());
  for (FixedJoint* j : grips) Destroy(j);
  Seconds(1);
  EXPECT_LT(r.root->transform().position().y, 0.f);
  // Shows that the bodies are really falling: after one second of free fall a single body alone
  // has a squared speed of about 96.
  EXPECT_GT(Physics::SumSqrSpeed(bodies), 10.f);
  EXPECT_LT(Spread(r), 2.5f);
}

}  // namespace
}  // namespace zr
