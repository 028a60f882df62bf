// What the shipped trap templates do themselves over an attempt: the cannon's
// detection, cool-down and firing frame, stopped by a rewind; the bomb's blast
// outliving the hidden bomb; the stove's ignition and its put-out fire; the
// surfaces' sparks and splashes; the pendulum's swing; the moving traps'
// start and return; the bullet's push; spent effects removing themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/ingame/view/trap/CannonTrapViews.h"
#include "game/ingame/view/trap/MoveTrapViews.h"
#include "game/ingame/view/trap/SimpleTrapViews.h"
#include "game/ingame/view/trap/StoveTrapViews.h"
#include "game/ingame/view/trap/SurfaceViews.h"
#include "game/ingame/view/trap/TrapHelperViews.h"
#include "support/MathTestUtil.h"
#include "support/TrapRiderFixture.h"

namespace {

using namespace App::Game::View;
using App::Game::Const::kDeadType;
using ziprail::test::TrapRiderTest;

// Puts trap prefabs on the fixture's stage, calls their view methods by hand or lets physics
// contacts do it, and reads the result from launch counts, particle states, colliders and
// positions. Time passes by stepped frames, so the waits are picked to end just before or just
// after a delay. An attempt is played by calling PlayStart, Rewind and DidRewind directly. Bullets
// and loose sparks are looked for among the stage's direct children, where the traps leave them.
// Two tests also bring in the rider and check that he dies.
class TrapReactionTest : public TrapRiderTest {
 protected:
  // Hides the base fixture's Spawn, so a test that needs the rider has to call
  // TrapRiderTest::Spawn by its qualified name. The position is set in world space after parenting
  // to the stage.
  zr::SceneObject* Spawn(const std::string& name, const zr::Vector3& at = zr::Vector3::zero) {
    zr::SceneObject* trap = zr::Instantiate("Stage/Traps/" + name, &stage->transform());
    EXPECT_NE(trap, nullptr) << name;
    if (trap) trap->transform().SetPosition(at);
    return trap;
  }
  zr::SceneObject* Child(zr::SceneObject* root, const std::string& path) {
    auto* t = root->transform().Find(path);
    return t ? &t->sceneObject() : nullptr;
  }
  // Turns seconds into frames at 60 a second. Adding 0.5 makes the cast round instead of cut off:
  // 0.25 s gives 15 frames, and a product falling a hair under 18 still gives 18.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
  // Looks at direct children only, so an effect still nested inside its trap or bullet is not
  // counted until it has been moved up to the stage. The name comparison adds 0 or 1.
  int CountNamed(const std::string& name) const {
    int n = 0;
    for (int i = 0; i < stage->transform().childCount(); ++i)
      n += stage->transform().GetChild(i)->sceneObject().name() == name;
    return n;
  }
};

// Something to push into the cannon's zone: a small kinematic ball kept out
// of the way until moved in.
zr::Transform& Prober(zr::SceneObject* stage, const std::string& name) {
  auto* ball = zr::SceneObject::Create(name, &stage->transform());
  ball->transform().SetPosition(zr::Vector3(0, 20, 0));
  auto* body = ball->AddComponent<zr::Rigidbody>();
  // Kinematic and without gravity, the ball stays exactly where SetPosition puts it, so a test
  // alone decides when it enters or leaves a zone.
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  ball->AddComponent<zr::SphereCollider>()->SetRadius(0.1f);
  return ball->transform();
}

TEST_F(TrapReactionTest, CannonFiresOncePerEntryAfterItsCoolDownAndStopsOnRewind) {
  zr::SceneObject* root = Spawn("Cannon");
  auto* cannon = root->GetComponent<CannonTrapView>();
  ASSERT_NE(cannon, nullptr);
  const zr::Vector3 inZone(3, 0, 0), away(0, 20, 0);
  std::vector<zr::Transform*> balls;
  // One ball for each planned entry: a ball that is already inside would have to leave before it
  // could enter again.
  for (int i = 0; i < 6; ++i) balls.push_back(&Prober(stage, "Ball" + std::to_string(i)));
  Frames(2);

  // Before the ride starts, nothing fires; a rewind at rest leaves the next shot whole.
  balls[0]->SetPosition(inZone);
  // A full second is well past the firing frame, which comes 0.3 s into the clip, so a shot
  // wrongly started here would have shown up in the count.
  Seconds(1.0f);
  EXPECT_EQ(cannon->launchCount(), 0);
  balls[0]->SetPosition(away);
  cannon->Rewind(0.5f);
  Frames(2);

  // During the ride: entries 0.3 s apart make one shot, one 0.6 s after the first another.
  cannon->PlayStart();
  balls[1]->SetPosition(inZone);
  Seconds(0.3f);
  balls[2]->SetPosition(inZone);
  // Now 0.4 s after the first entry and 0.1 s after the second. The first shot is out; one started
  // by the second ball would not come before 0.6 s, so the later count has to rule it out.
  Seconds(0.1f);
  EXPECT_EQ(cannon->launchCount(), 1) << "the firing frame comes 0.3 s into the clip";
  zr::SceneObject* bullet = nullptr;
  for (int i = 0; i < stage->transform().childCount(); ++i)
    if (stage->transform().GetChild(i)->sceneObject().name() == "CannonBullet")
      bullet = &stage->transform().GetChild(i)->sceneObject();
  ASSERT_NE(bullet, nullptr) << "the bullet goes to the top of the hierarchy";
  EXPECT_TRUE(zr::test::Near(bullet->GetComponent<zr::Rigidbody>()->velocity(), zr::Vector3(10, 0, 0), 1e-3f))
      << "shot along the muzzle's forward axis at 10";
  // Brings the time since the first entry to 0.3 + 0.1 + 0.2 = 0.6 s. The second ball at 0.3 s
  // must be ignored and this one accepted, so the cool-down has to end between the two.
  Seconds(0.2f);
  balls[3]->SetPosition(inZone);
  // Long enough for this shot's own 0.3 s and for any late shot by the second ball, which would
  // make the count three.
  Seconds(0.6f);
  EXPECT_EQ(cannon->launchCount(), 2);
  EXPECT_EQ(CountNamed("CannonBullet"), 2);

  // A rewind between the aim and the firing frame: no shot, and none until the next ride.
  for (int i = 1; i <= 3; ++i) balls[i]->SetPosition(away);
  // Gives physics frames in which to see the balls leave before the next one enters.
  Frames(2);
  balls[4]->SetPosition(inZone);
  // Three frames are 0.05 s: the aim has begun, but the firing frame at 0.3 s is still far off.
  Frames(3);
  cannon->Rewind(0.5f);
  EXPECT_FALSE(cannon->canLaunch());
  // Outlasts both the 0.3 s to the firing frame and the cool-down, which is under 0.6 s, so a
  // timer that survived the rewind would show itself as a shot or as a re-armed cannon.
  Seconds(1.0f);
  EXPECT_EQ(cannon->launchCount(), 2) << "the rewind stopped the shot";
  EXPECT_TRUE(cannon->_animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
  EXPECT_FALSE(cannon->canLaunch()) << "the cool-down ended by the rewind never re-arms it";
  // A ball that has not been in the zone before, so the missing shot can only come from the cannon
  // being disarmed and not from a contact that was already there.
  balls[5]->SetPosition(inZone);
  Seconds(0.5f);
  EXPECT_EQ(cannon->launchCount(), 2);
  EXPECT_EQ(CountNamed("CannonBullet"), 2) << "bullets fired stay through the rewind";

  // The next ride arms it again.
  balls[5]->SetPosition(away);
  // The same ball is used again, so its exit must be noticed before moving it back can count as a
  // new entry.
  Frames(2);
  cannon->PlayStart();
  balls[5]->SetPosition(inZone);
  Seconds(0.5f);
  EXPECT_EQ(cannon->launchCount(), 3);
}

TEST_F(TrapReactionTest, BulletPushesAlongItsTravelInX) {
  struct Case {
    zr::Vector3 velocity, push;
  };
  // The push is a unit step with the sign of the x velocity, whatever the speed: -3 gives -1 and
  // 0.001 gives a full 1. A tiny 1e-6 gives nothing, so the cut-off lies between those two, and y
  // and z never contribute.
  const Case cases[] = {
      {{10, 0, 0}, {1, 0, 0}}, {{-3, 4, 0}, {-1, 0, 0}},   {{0, 10, 0}, {0, 0, 0}},
      {{0, 0, -7}, {0, 0, 0}}, {{1e-6f, 5, 0}, {0, 0, 0}}, {{0.001f, 0, 0}, {1, 0, 0}},
  };
  // Zero tolerance: the push must be exactly -1, 0 or 1, not a normalised value close to it.
  for (const auto& c : cases) EXPECT_TRUE(zr::test::Near(BulletTrapView::KnockBack(c.velocity), c.push, 0));
}

TEST_F(TrapReactionTest, BulletHittingTheRiderLeavesItsSparksAMomentAndGoes) {
  TrapRiderTest::Spawn(false, false);
  // Starts one unit to the left of the hips and flies towards +x, so it has to reach the rider
  // within the 12 frames that follow.
  zr::SceneObject* bullet = Spawn("CannonBullet", Hips() + zr::Vector3(-1, 0, 0));
  bullet->GetComponent<BulletTrapView>()->Launch(zr::Vector3(1, 0, 0));
  Seconds(0.2f);
  EXPECT_EQ(CountNamed("CannonBullet"), 0) << "the bullet is gone";
  EXPECT_EQ(dead, 1);
  zr::SceneObject* sparks = nullptr;
  // The sparks start out as part of the bullet and would vanish with it. Finding them as a direct
  // child of the stage shows that they were detached first.
  for (int i = 0; i < stage->transform().childCount(); ++i)
    if (stage->transform().GetChild(i)->sceneObject().name() == "Sparks")
      sparks = &stage->transform().GetChild(i)->sceneObject();
  ASSERT_NE(sparks, nullptr) << "the sparks moved to the top of the hierarchy";
  EXPECT_TRUE(sparks->GetComponent<zr::ParticleSystem>()->IsAlive());
  Seconds(1.0f);
  EXPECT_EQ(CountNamed("Sparks"), 0) << "and went a second later";
}

TEST_F(TrapReactionTest, BombHidesWhileItsBlastPlaysOnAndIsBackAfterTheRewind) {
  zr::SceneObject* root = Spawn("Bomb");
  auto* bomb = root->GetComponent<BombTrapView>();
  zr::SceneObject* container = Child(root, "Container");
  Frames(1);
  // The hit is reported by hand, with no collider and no rider, so the test sees the bomb's own
  // reaction alone.
  bomb->OnHitHuman(nullptr, zr::Vector3::zero);
  Seconds(0.3f);
  EXPECT_FALSE(container->activeSelf());
  ASSERT_EQ(bomb->_particles.size(), 2u);
  for (const auto& particle : bomb->_particles) {
    ASSERT_TRUE(particle);
    // The container is inactive by now, and anything below it would be inactive too. Hanging the
    // particles on the root keeps them running.
    EXPECT_EQ(particle->transform().parent(), &root->transform()) << "moved out of the hidden bomb";
    EXPECT_TRUE(particle->sceneObject().activeInHierarchy());
    EXPECT_TRUE(particle->IsAlive()) << "still playing after the bomb is hidden";
  }
  bomb->Rewind(0.5f);
  // Waits out the whole 0.5 s given to Rewind: time alone must not bring the bomb back, only the
  // DidRewind call below.
  Seconds(0.5f);
  EXPECT_FALSE(container->activeSelf()) << "hidden until the rewind is over";
  bomb->DidRewind();
  EXPECT_TRUE(container->activeSelf());
}

TEST_F(TrapReactionTest, StoveLightsFromItsIgnitionZoneBurnsAfterADelayAndGoesOutOnRewind) {
  TrapRiderTest::Spawn(false, false);
  // The rider in the ignition zone and where the fire will burn.
  zr::SceneObject* root = Spawn("Stove", Hips() - zr::Vector3(0, 1.72f, 0));  // the hob 0.72 up
  auto* stove = Child(root, "Fire")->GetComponent<StoveTrapView>();
  auto* fire = stove->_collider.get();
  ASSERT_NE(fire, nullptr);
  EXPECT_FALSE(fire->enabled()) << "the fire starts out";
  // Three frames, 0.05 s, are enough for the contact to light the stove but must be too short for
  // the burning collider to come on.
  Frames(3);
  EXPECT_TRUE(stove->isIgnition()) << "the rider's touch of the zone lit it";
  EXPECT_TRUE(stove->_particles[0]->isEmitting()) << "the flames at once";
  EXPECT_FALSE(fire->enabled()) << "the burning zone a moment later";
  EXPECT_EQ(dead, 0);
  // With the three frames before, this makes 18 frames or 0.3 s since the start, by which time the
  // delayed collider must be on and have touched the rider.
  Seconds(0.25f);
  EXPECT_TRUE(fire->enabled());
  EXPECT_EQ(dead, 1) << "the fire burns him";

  stove->Rewind(0.5f);
  EXPECT_FALSE(stove->isIgnition());
  EXPECT_FALSE(fire->enabled());
  EXPECT_FALSE(stove->_particles[0]->isEmitting()) << "the flames out";

  // Lit twice it lights once; rewound within the delay, the fire never burns.
  auto* ignition = root->GetComponent<StoveIgnitionTrapView>();
  // Ignition sits on the root and the fire on its child, so this call also checks that the one
  // passes the touch on to the other.
  ignition->OnHitHuman(nullptr, zr::Vector3::zero);
  // Emission is stopped by hand while the stove stays lit, so a second lighting would give itself
  // away by starting the flames again.
  stove->_particles[0]->Stop(true);
  ignition->OnHitHuman(nullptr, zr::Vector3::zero);
  EXPECT_FALSE(stove->_particles[0]->isEmitting()) << "the second touch lit nothing";
  Seconds(0.1f);
  stove->Rewind(0.5f);
  // Longer than the ignition delay, seen above to be at most 0.3 s, so a pending switch-on that
  // the rewind failed to cancel would have happened by now.
  Seconds(0.5f);
  EXPECT_FALSE(fire->enabled());
}

TEST_F(TrapReactionTest, ElectricFloorSparksOncePerAttemptWaterSplashesEveryTime) {
  zr::SceneObject* electro = Spawn("ElectricFloor", zr::Vector3(0, 0.3f, 0));
  zr::SceneObject* water = Spawn("WaterFloor", zr::Vector3(0, 0.3f, 10));
  Frames(1);
  auto* sparksView = electro->GetComponent<ElectroSurfaceView>();
  auto* splashView = water->GetComponent<WaterSurfaceView>();
  zr::ParticleSystem* sparks = sparksView->_particles[0].get();
  zr::ParticleSystem* splash = splashView->_particles[0].get();
  // Each call says whether the effect played, and where.
  auto touch = [](auto* view, zr::ParticleSystem* effect, const zr::Vector3& at) {
    // Stopping the effect first makes isPlaying tell about this touch alone, not about one still
    // running from before.
    effect->Stop(true);
    view->OnHitHuman(nullptr, at);
    return effect->isPlaying();
  };
  EXPECT_TRUE(touch(sparksView, sparks, zr::Vector3(1, 0.45f, 0.2f)));
  // The effect takes x and z from the touch but its height from the floor: a touch at 0.45 shows
  // its sparks at 0.3.
  EXPECT_TRUE(zr::test::Near(sparks->transform().position(), zr::Vector3(1, 0.3f, 0.2f), 1e-5f))
      << "on the surface";
  EXPECT_FALSE(touch(sparksView, sparks, zr::Vector3(2, 0.3f, 0))) << "once per attempt";
  sparksView->Rewind(0.5f);
  // The touch is 0.5 above a floor at 0.3 and is refused, while the first one, 0.15 above, was
  // accepted.
  EXPECT_FALSE(touch(sparksView, sparks, zr::Vector3(2, 0.8f, 0))) << "too high above the surface";
  EXPECT_FALSE(touch(sparksView, sparks, zr::Vector3(2, 0.3f, 0)))
      << "the far touch used the attempt's sparks up";
  sparksView->Rewind(0.5f);
  // A touch 0.1 below the surface still counts, and the rewind has given the floor its sparks
  // back.
  EXPECT_TRUE(touch(sparksView, sparks, zr::Vector3(-1, 0.2f, 0)));

  for (int i = 0; i < 3; ++i) EXPECT_TRUE(touch(splashView, splash, zr::Vector3(i, 0.35f, 10))) << i;
  // The effect stands where the last of the three touches was, at x = 2, brought down from 0.35 to
  // the water's height of 0.3.
  EXPECT_TRUE(zr::test::Near(splash->transform().position(), zr::Vector3(2, 0.3f, 10), 1e-5f));
  EXPECT_FALSE(touch(splashView, splash, zr::Vector3(0, 0.55f, 10))) << "too high above the surface";
}

TEST_F(TrapReactionTest, PendulumSwingsBetweenItsLimitsOrSpins) {
  struct Case {
    bool infinity;
    float speed, min, max;
  };
  const Case cases[] = {{false, 90, -30, 30}, {false, 200, -60, 20}, {true, 120, -30, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "infinity " << c.infinity << " limits " << c.min << ".." << c.max);
    auto* object = zr::SceneObject::Create("Pendulum", &stage->transform());
    auto* pendulum = object->AddComponent<PendulumView>();
    // The component is built bare, without a template, so its settings must all be in place before
    // the first frame runs.
    pendulum->_IsInfinity = c.infinity;
    pendulum->_Speed = c.speed;
    pendulum->_Min = c.min;
    pendulum->_Max = c.max;
    float low = 0, high = 0;
    int reversals = 0;
    bool reverse = false, nearHalfTurn = false;
    // 600 frames are ten seconds. At 120 degrees a second the spinning case turns 1200 degrees,
    // over three full turns, so it must come close to a half turn.
    for (int frame = 0; frame < 600; ++frame) {
      Frames(1);
      const float a = pendulum->Angle();
      low = std::min(low, a);
      high = std::max(high, a);
      nearHalfTurn = nearHalfTurn || std::fabs(a) > 170.f;
      // Counts changes of direction from the flag, not from the angle, starting from a pendulum
      // that is not in reverse.
      if (pendulum->isReverse() != reverse) ++reversals;
      reverse = pendulum->isReverse();
    }
    // The angle moves in whole frame steps, so a limit may be passed or missed by one of them: at
    // speed 90 a step is 1.5 degrees, which allows -31.5 to 31.5 for limits of -30 and 30.
    const float step = c.speed / 60.f;
    if (c.infinity) {
      EXPECT_EQ(reversals, 0);
      EXPECT_TRUE(nearHalfTurn) << "it keeps turning";
    } else {
      EXPECT_GE(low, c.min - step - 1e-3f);
      EXPECT_LE(high, c.max + step + 1e-3f);
      EXPECT_LE(low, c.min + step) << "it reaches the lower limit";
      EXPECT_GE(high, c.max - step) << "and the upper one";
      EXPECT_GE(reversals, 4) << "back and forth";
    }
    zr::Destroy(object);
    Frames(1);
  }
}

TEST_F(TrapReactionTest, MovingTrapsSetOffWithTheRideOrAlwaysAndComeBackOnRewind) {
  struct Case {
    const char* trap;
    const char* mover;
    bool alwaysMove;
  };
  const Case cases[] = {{"MoveBlock", "Block", false}, {"MoveTrap", "Saw", false}, {"MoveTrap", "Saw", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.trap << " always " << c.alwaysMove);
    zr::SceneObject* root = Spawn(c.trap, zr::Vector3(0, 3, 0));
    zr::SceneObject* mover = Child(root, c.mover);
    // The cast gives null when the mover has no MoveBlockTrapView. The MoveTrap cases then get
    // their view from the block below, which also sets the flag before any frame has run.
    auto* objectView =
        dynamic_cast<App::Game::View::IStageObjectView*>(mover->GetComponent<MoveBlockTrapView>());
    if (auto* trap = mover->GetComponent<MoveTrapView>()) {
      trap->_AlwaysMove = c.alwaysMove;
      objectView = trap;
    }
    ASSERT_NE(objectView, nullptr);
    const zr::Vector3 first = Child(root, "Path/Point0")->transform().position();
    const zr::Vector3 start = mover->transform().position();
    EXPECT_TRUE(zr::test::Near(start, first, 1e-4f));
    Seconds(0.5f);
    // Compares two truths: having moved more than 0.3 must match the flag exactly, so both a
    // waiting trap that moves and an always-moving one that waits fail.
    EXPECT_EQ((mover->transform().position() - start).magnitude() > 0.3f, c.alwaysMove)
        << "only an always-moving trap sets off before the ride";
    objectView->PlayStart();
    Seconds(0.5f);
    const zr::Vector3 riding = mover->transform().position();
    EXPECT_GT((riding - start).magnitude(), 0.3f) << "moving during the ride";
    objectView->Rewind(0.5f);
    // A tenth of a second more than the rewind was given, so the way back is finished when the
    // position is checked.
    Seconds(0.6f);
    if (c.alwaysMove) {
      EXPECT_GT((mover->transform().position() - riding).magnitude(), 0.3f) << "the rewind does not stop it";
    } else {
      EXPECT_TRUE(zr::test::Near(mover->transform().position(), first, 1e-3f)) << "back on the first point";
      // Watches a little longer, because a trap that set off again by itself after the rewind
      // would pass the first check.
      Seconds(0.3f);
      EXPECT_TRUE(zr::test::Near(mover->transform().position(), first, 1e-3f)) << "and waiting there";
    }
    zr::Destroy(root);
    Frames(1);
  }
}

TEST_F(TrapReactionTest, SpentEffectsGoAfterTheirLifetime) {
  auto* object = zr::SceneObject::Create("Spent", &stage->transform());
  object->AddComponent<AutoDestoryView>()->_LifeTime = 0.5f;
  // The reference does not keep the object alive: it turns false once the object is destroyed,
  // which is what the checks read.
  zr::Ref<zr::SceneObject> ref = object->ref();
  Seconds(0.4f);
  EXPECT_TRUE(ref);
  Seconds(0.2f);
  EXPECT_FALSE(ref);
}

}  // namespace
