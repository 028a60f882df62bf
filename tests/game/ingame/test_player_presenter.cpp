/*
 * Tests how the player presenter turns contacts, ride commands and stillness into events,
 * vibrations, particles and looks. The fixture prepares the engine and managers; Spawn then
 * dispatches a rider, subscribes to the presenter's events and lets two frames pass. A test puts a
 * tagged block against a body part, runs frames so that physics reports the touch, and reads the
 * event counts, the recorded vibrations and the particles under the shared root object. Table
 * tests do this once per row, so Clean has to end each row by disposing the presenter, emptying
 * the root and zeroing the event counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/GameComponents.h"
#include "game/ingame/dispatcher/PlayerDispatcher.h"
#include "game/ingame/presenter/PlayerPresenter.h"
#include "game/ingame/view/ClearCounterView.h"
#include "game/ingame/view/IHumanViews.h"
#include "game/ingame/view/IStageObjectView.h"
#include "game/ingame/view/IStageTrapView.h"
#include "game/util/HumanAnimatorIK.h"
#include "game/util/feedback/VibeHelper.h"
#include "support/EngineFixture.h"
#include "support/MathTestUtil.h"
#include "support/RecordingHaptics.h"
#include "support/SoundManagerFixture.h"

namespace {

using namespace App::Game;
using Const::kDeadType;
using Presenter::PlayerPresenter;

// Stands in for a trap: says how it hurts and counts the rider's touches.
class TrapSubstitute : public zr::Component, public View::IStageObjectView, public View::IStageTrapView {
  ZR_COMPONENT(TrapSubstitute)

 public:
  // Trap() sets these right after adding the component and before the next frame runs, so the
  // first contact already sees the row's values.
  bool forceFall = false, forceDead = false;
  kDeadType deadType = kDeadType::None;
  int hits = 0;
  // Borrowed from the last contact and null until one happens; the tests only compare it with
  // null.
  View::IHumanBlowAwayView* blowAway = nullptr;

  bool ForceFall() const override { return forceFall; }
  bool ForceDead() const override { return forceDead; }
  kDeadType DeadType() const override { return deadType; }
  // One block on the hips can be touched by several body parts, so hits may pass 1 for a single
  // trap. Tests therefore ask for at least one hit, not exactly one.
  void OnHitHuman(View::IHumanBlowAwayView* view, const zr::Vector3&) override {
    ++hits;
    blowAway = view;
  }
  void DrawStart() override {}
  void PlayStart() override {}
  void Rewind(float) override {}
  void DidRewind() override {}
  void Clear() override {}
  void GameOver() override {}
};

// A stage object without a trap, counting the rider's touches.
class PlainStageObject : public zr::Component, public View::IStageObjectView {
  ZR_COMPONENT(PlainStageObject)

 public:
  int hits = 0;
  void OnHitHuman(View::IHumanBlowAwayView*, const zr::Vector3&) override { ++hits; }
  void DrawStart() override {}
  void PlayStart() override {}
  void Rewind(float) override {}
  void DidRewind() override {}
  void Clear() override {}
  void GameOver() override {}
};

// The default rider spawned by the dispatcher, hanging from a handle that
// stays where it is; touched by solid blocks put against his hips.
class PlayerPresenterTest : public zr::test::EngineTest {
 protected:
  // The base fixture comes first because the rest needs its engine. Component types are registered
  // before the dispatcher instantiates a player from them, and the sound and vibration managers
  // are set up before a contact can call on them.
  void SetUp() override {
    EngineTest::SetUp();
    zr::RegisterEngineComponents(zr::ComponentRegistry::Instance());
    ziprail::RegisterGameComponents(zr::ComponentRegistry::Instance());
    zr::test::MakeSoundManager()->Setup(true);
    MardleLib::Helper::VibeHelper::I().Setup(true);
    root = zr::SceneObject::Create("InGame");
    dispatcher = root->AddComponent<Dispatcher::PlayerDispatcher>();
  }

  // Replaces the presenter and adds four subscriptions that feed the fixture's counters. It does
  // not zero those counters, so a second Spawn within one test needs a Clean before it. The cast
  // is needed because the tests use members of the concrete presenter.
  void Spawn(bool needWallFall = false, bool isImmortal = false) {
    auto p = dispatcher->Dispatch(Const::kPlayerType::Male, zr::Vector3(0, 5, 0), zr::Vector3(0, 0, 1),
                                  needWallFall, isImmortal, false);
    presenter = std::dynamic_pointer_cast<PlayerPresenter>(p);
    ASSERT_TRUE(presenter);
    subs.push_back(presenter->ObservableOnDead().Subscribe([this] { ++dead; }));
    subs.push_back(presenter->ObservableOnLanding().Subscribe([this] { ++landing; }));
    subs.push_back(presenter->ObservableOnLandingCancel().Subscribe([this] { ++landingCancel; }));
    subs.push_back(presenter->ObservableOnClear().Subscribe([this] { ++clear; }));
    Frames(2);  // the body view has collected its parts
    // Drops whatever was played while spawning, so Vibrations() counts only what the test itself
    // causes.
    haptics.played().clear();
  }

  // Looks the path up from the player's root object and gives null when it is missing. Block,
  // SetSpeed and HoldsTheHandle use the result unchecked, so their paths must match the prefab's
  // hierarchy.
  zr::SceneObject* Part(const std::string& path) const {
    auto* t = presenter->viewObject()->transform().Find(path);
    return t ? &t->sceneObject() : nullptr;
  }

  // A solid block on the hips (several parts touch it) or in the head (the
  // head alone touches it), so the body touches it in the next step.
  zr::SceneObject* Block(const std::string& tag, bool headOnly = false) {
    // The running number is not reset by Clean, so block names stay distinct through a whole test.
    // Being a child of the root is what lets Clean find and destroy the block.
    auto* block = zr::SceneObject::Create("Block" + std::to_string(++blocks), &root->transform());
    if (!tag.empty()) block->SetTag(tag);
    zr::Transform& at = Part(headOnly ? "Rider/Hips/Chest/Head" : "Rider/Hips")->transform();
    // The head offset is given in the head's own space, so the block follows its pose and scale;
    // the hips block sits right on the hips' origin.
    block->transform().SetPosition(headOnly ? at.TransformPoint(zr::Vector3(0, 0.15f, 0)) : at.position());
    const float size = headOnly ? 0.1f : 0.2f;
    block->AddComponent<zr::BoxCollider>()->SetSize({size, size, size});
    return block;
  }

  // The default kind is Clash because the decision table looks for the HitClash particle on every
  // row, including those where the rider survives.
  TrapSubstitute* Trap(bool forceDead, bool forceFall, kDeadType deadType = kDeadType::Clash) {
    auto* trap = Block("StageObject")->AddComponent<TrapSubstitute>();
    trap->forceDead = forceDead;
    trap->forceFall = forceFall;
    trap->deadType = deadType;
    return trap;
  }

  // Each matching entry adds 1, since the comparison converts to 0 or 1. The count runs from the
  // latest Spawn.
  int Vibrations(zr::services::HapticFeedback kind) {
    int n = 0;
    for (auto f : haptics.played()) n += f == kind;
    return n;
  }
  // Looks only at the root's direct children and compares whole names, so HitBlood and
  // HitBloodSplash are counted apart.
  int Particles(const std::string& name) const {
    int n = 0;
    for (int i = 0; i < root->transform().childCount(); ++i)
      n += root->transform().GetChild(i)->sceneObject().name() == name;
    return n;
  }
  // The head touches the goal (he lets go), the goal goes, and the body
  // floats still without gravity, so a test sets its speed alone.
  void LetGoAndFloat() {
    // Only the head touches this goal, so he lets go without landing. With the goal left in place,
    // a later contact could land him and disturb the countdown tests.
    auto* goal = Block("Goal", true);
    Frames(2);
    ASSERT_TRUE(presenter->isFall());
    zr::Destroy(goal);
    Frames(1);
    for (auto* body : presenter->viewObject()->GetComponentsInChildren<zr::Rigidbody>())
      body->SetUseGravity(false);
    // Speeds are zeroed both before and after a frame: the first call stops the fall, the second
    // wipes whatever speed that frame's physics step gave the bodies.
    SetSpeed(zr::Vector3::zero);
    Frames(1);
    SetSpeed(zr::Vector3::zero);
  }
  // Every body of the rider at one velocity, not turning.
  void SetSpeed(const zr::Vector3& v) {
    // Covers only the bodies under Rider, while the gravity loop in LetGoAndFloat covers the whole
    // player object.
    for (auto* body : Part("Rider")->GetComponentsInChildren<zr::Rigidbody>()) {
      body->SetVelocity(v);
      body->SetAngularVelocity(zr::Vector3::zero);
    }
  }

  // The left lower arm stands for both hands: its fixed joint is there while he hangs and gone
  // once he lets go.
  bool HoldsTheHandle() const {
    auto* joint = Part("Rider/Hips/Chest/LeftUpperArm/LeftLowerArm")->GetComponent<zr::FixedJoint>();
    return joint != nullptr;
  }

  // Ends a case: the player, the blocks and the particles go.
  void Clean() {
    // The presenter goes first, while its subscriptions still exist; events raised by its disposal
    // do no harm because the counters are zeroed last. The extra frame lets the destroyed objects
    // go before the next row spawns its own rider.
    presenter->Dispose();
    for (auto& sub : subs) sub.Dispose();
    subs.clear();
    for (int i = 0; i < root->transform().childCount(); ++i)
      zr::Destroy(&root->transform().GetChild(i)->sceneObject());
    Frames(1);
    dead = landing = landingCancel = clear = 0;
  }

  void TearDown() override {
    // The subscriptions capture this fixture and the presenter refers to scene objects, so both
    // are let go before the base class takes the engine down.
    for (auto& sub : subs) sub.Dispose();
    presenter.reset();
    EngineTest::TearDown();
  }

  zr::test::ScopedRecordingHaptics haptics;
  zr::SceneObject* root = nullptr;
  Dispatcher::PlayerDispatcher* dispatcher = nullptr;
  std::shared_ptr<PlayerPresenter> presenter;
  std::vector<zr::Disposable> subs;
  // The first four count the presenter's events and return to zero in Clean; blocks only ever
  // grows.
  int dead = 0, landing = 0, landingCancel = 0, clear = 0, blocks = 0;
};

// What the rider makes of a contact: let go, the damage sound, death.
struct Outcome {
  // The tests observe damage through the Medium vibration, and death through the dead event.
  bool fall, damage, death;
};
constexpr Outcome kNone{false, false, false};
constexpr Outcome kDamage{true, true, false};
// Dying also makes him let go, but without the damage feedback, so fall is true while damage stays
// false.
constexpr Outcome kDeath{true, false, true};

// The rows spell out a priority. A deadly trap kills unless the rider is immortal; failing that,
// forceFall or needWallFall gives damage; failing both, nothing happens. For example, forceDead
// with immortal and needWallFall gives damage, and forceDead with immortal alone gives nothing.
TEST_F(PlayerPresenterTest, TrapDecisionTable) {
  struct Case {
    bool forceDead, isImmortal, forceFall, needWallFall;
    Outcome expected;
  };
  const std::vector<Case> cases = {
      {true, false, false, false, kDeath}, {true, false, true, true, kDeath},
      {true, true, true, false, kDamage},  {true, true, false, true, kDamage},
      {true, true, false, false, kNone},   {false, false, true, false, kDamage},
      {false, true, true, false, kDamage}, {false, false, false, true, kDamage},
      {false, true, false, true, kDamage}, {false, false, false, false, kNone},
      {false, true, false, false, kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "forceDead " << c.forceDead << " immortal " << c.isImmortal
                                      << " forceFall " << c.forceFall << " wallFall " << c.needWallFall);
    Spawn(c.needWallFall, c.isImmortal);
    auto* trap = Trap(c.forceDead, c.forceFall);
    Frames(2);
    EXPECT_GE(trap->hits, 1) << "the trap always hears of the touch";
    EXPECT_NE(trap->blowAway, nullptr) << "and gets the rider's knock-back";
    EXPECT_EQ(presenter->isFall(), c.expected.fall);
    EXPECT_EQ(!HoldsTheHandle(), c.expected.fall) << "letting go removes the hands' joints";
    EXPECT_EQ(Vibrations(zr::services::HapticFeedback::Medium) > 0, c.expected.damage);
    EXPECT_EQ(dead, c.expected.death ? 1 : 0);
    EXPECT_EQ(presenter->status() == PlayerPresenter::kStatus::Dead, c.expected.death);
    EXPECT_GT(Particles("HitClash"), 0) << "a clash trap always shows its spark";
    Clean();
  }
}

// The tag decides, not the component: an untagged block carrying a stage object does nothing even
// with wall fall on. GoalBottom and a trapless StageObject behave alike, sparking either way and
// hurting only with wall fall. Floor kills without needing wall fall, and Goal makes a hanging
// rider let go without damage.
TEST_F(PlayerPresenterTest, WhatIsTouchedDecidesTheOutcome) {
  struct Case {
    std::string name, tag;
    bool stageObject, needWallFall;
    Outcome expected;
    int particles;
  };
  const std::vector<Case> cases = {
      {"untagged", "", true, true, kNone, 0},
      {"other tag", "Obstacle", false, true, kNone, 0},
      {"floor", "Floor", false, false, kDeath, 0},
      {"goal base with wall fall", "GoalBottom", false, true, kDamage, 1},
      {"goal base", "GoalBottom", false, false, kNone, 1},
      {"plain stage object with wall fall", "StageObject", true, true, kDamage, 1},
      {"plain stage object", "StageObject", true, false, kNone, 1},
      {"goal while hanging", "Goal", false, false, {true, false, false}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Spawn(c.needWallFall);
    // The goal goes in the head so that a single part touches it. On the hips, one part could make
    // him let go and another could then count as a landing, which the check for zero landings
    // rules out.
    auto* block = Block(c.tag, c.tag == "Goal");
    auto* object = c.stageObject ? block->AddComponent<PlainStageObject>() : nullptr;
    Frames(2);
    EXPECT_EQ(presenter->isFall(), c.expected.fall);
    EXPECT_EQ(Vibrations(zr::services::HapticFeedback::Medium) > 0, c.expected.damage);
    EXPECT_EQ(dead, c.expected.death ? 1 : 0);
    // The particles column is compared only as none or some, because several touching parts may
    // each bring a spark.
    EXPECT_EQ(Particles("HitClash") > 0, c.particles > 0);
    if (object) {
      EXPECT_EQ(object->hits > 0, c.tag == "StageObject") << "only tagged objects hear of the rider";
    }
    EXPECT_EQ(landing, 0);
    Clean();
  }
}

TEST_F(PlayerPresenterTest, DeathKindsShowOnTheBodyAndTheDeadEventFiresOnce) {
  struct Case {
    kDeadType kind;
    std::string chestMaterial;  // "" : the shirt stays
    int bloodParticles, clashParticles;
  };
  const std::vector<Case> cases = {
      {kDeadType::Clash, "", 0, 1},
      {kDeadType::Blood, "", 1, 0},
      {kDeadType::Explosion, "Materials/Rider/Charred", 0, 0},
      {kDeadType::Poison, "Materials/Rider/Poison", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(zr::Enum::Name(c.kind));
    Spawn();
    // Both materials are read before the trap touches him, as the reference for what must stay
    // unchanged.
    auto shirt = Part("Rider/Hips/Chest/ChestMesh")->GetComponent<zr::Renderer>()->sharedMaterial();
    auto eye = Part("Rider/Hips/Chest/Head/Eyes/EyeL")->GetComponent<zr::Renderer>()->sharedMaterial();
    Trap(true, false, c.kind);
    Frames(2);
    // Explosion is chosen because it would show: if the second death were accepted, the chest in
    // the Clash, Blood and Poison rows would turn to the Charred material.
    Trap(true, false, kDeadType::Explosion);  // a second death changes nothing
    Block("Floor");
    Frames(2);
    EXPECT_EQ(dead, 1);
    // Exactly one Heavy vibration across two deadly traps and the floor shows that the later
    // contacts are ignored, not merely that the event is held back.
    EXPECT_EQ(Vibrations(zr::services::HapticFeedback::Heavy), 1);
    auto chest = Part("Rider/Hips/Chest/ChestMesh")->GetComponent<zr::Renderer>()->sharedMaterial();
    if (c.chestMaterial.empty())
      EXPECT_EQ(chest, shirt);
    else
      EXPECT_EQ(chest, zr::Material::Load(c.chestMaterial));
    EXPECT_EQ(Part("Rider/Hips/Chest/Head/Eyes/EyeL")->GetComponent<zr::Renderer>()->sharedMaterial(), eye)
        << "the eyes are left out of the looks";
    EXPECT_EQ(Particles("HitBlood") > 0, c.bloodParticles > 0);
    EXPECT_EQ(Particles("HitBloodSplash") > 0, c.bloodParticles > 0);
    EXPECT_EQ(Particles("HitClash") > 0, c.clashParticles > 0);
    Clean();
  }
}

TEST_F(PlayerPresenterTest, LandingOnlyAfterLettingGoAndNotWhenDead) {
  Spawn();
  // The head block lets him go without landing; the hips block further down is then touched by a
  // rider already falling, which is what counts as landing.
  Block("Goal", true);
  Frames(2);
  EXPECT_TRUE(presenter->isFall()) << "touching the goal while hanging lets go";
  EXPECT_EQ(landing, 0);
  Block("Goal");
  Frames(2);
  EXPECT_EQ(landing, 1);
  EXPECT_EQ(presenter->status(), PlayerPresenter::kStatus::Landing);
  Block("Goal");
  Frames(2);
  EXPECT_EQ(landing, 1) << "already landed";

  // Sliding off onto the floor: death cancels the landing.
  const int cancelsBefore = landingCancel;
  Block("Floor");
  Frames(2);
  EXPECT_EQ(dead, 1);
  EXPECT_EQ(landingCancel, cancelsBefore + 1);
  Block("Goal");
  Frames(2);
  EXPECT_EQ(landing, 1) << "no landing while dead";
}

TEST_F(PlayerPresenterTest, RewindResetsFallAndDeathAndCancelsTheLanding) {
  Spawn();
  Block("Floor");
  Frames(2);
  ASSERT_EQ(dead, 1);
  presenter->Rewind(0.5f);
  EXPECT_FALSE(presenter->isFall());
  // This is the presenter's own count, which the rewind resets; the fixture's dead counter still
  // holds 1 from the event.
  EXPECT_EQ(presenter->deadCount(), 0);
  EXPECT_EQ(presenter->status(), PlayerPresenter::kStatus::None);
  EXPECT_EQ(landingCancel, 2) << "once for the death, once for the rewind, landing or not";
}

// The countdown fills only while the summed squared speed of the body stays
// at most 6; any faster moment restarts it from zero.
TEST_F(PlayerPresenterTest, CountdownNeedsTheBodyToKeepStill) {
  Spawn();
  LetGoAndFloat();
  auto* counter = presenter->viewObject()->GetComponentInChildren<View::ClearCounterView>();
  ASSERT_NE(counter, nullptr);
  auto* ring = Part("ClearCounter/Ring");
  ASSERT_NE(ring, nullptr);
  EXPECT_FALSE(ring->activeSelf());

  // No frame runs before the check, so the clear has to be raised inside the call itself.
  presenter->StartLandingCountDown(0.0f);
  EXPECT_EQ(clear, 1) << "a zero countdown clears at once";
  EXPECT_FALSE(ring->activeSelf()) << "without showing the ring";

  presenter->StartLandingCountDown(2.0f);
  ASSERT_TRUE(counter->isFilling());
  // Stops at 1.5 of the 2 seconds, so the ring is partly filled and no clear has come yet.
  engine->RunSeconds(1.5f);
  EXPECT_GT(counter->curAmount(), 0.f);
  EXPECT_TRUE(ring->activeSelf());

  auto* hips = Part("Rider/Hips")->GetComponent<zr::Rigidbody>();
  struct Speed {
    float speed;
    bool still;
  };
  // 2.449^2 = 5.998 is still; 2.45^2 = 6.0025 is not.
  for (const Speed sp : {Speed{2.449f, true}, Speed{2.45f, false}}) {
    SCOPED_TRACE(sp.speed);
    SetSpeed(zr::Vector3::zero);
    // Only the hips move, so the sum over the body is this one square. No frame runs before
    // IsStill, so physics cannot change the speed under test.
    hips->SetVelocity(zr::Vector3(sp.speed, 0, 0));
    EXPECT_EQ(presenter->IsStill(), sp.still);
  }
  // Two bodies at 2 each: 8 in all, not 16 (the square of the sum) or 4 (the mean).
  SetSpeed(zr::Vector3::zero);
  hips->SetVelocity(zr::Vector3(2, 0, 0));
  Part("Rider/Hips/Chest")->GetComponent<zr::Rigidbody>()->SetVelocity(zr::Vector3(0, 2, 0));
  EXPECT_FALSE(presenter->IsStill());
  SetSpeed(zr::Vector3::zero);
  EXPECT_TRUE(presenter->IsStill()) << "a body at rest counts 0";

  // A moving moment empties the ring; the clear comes two seconds of stillness later.
  SetSpeed(zr::Vector3(0, 0, 3));
  // At speed 3 a single body already adds 9, above the limit of 6, so one frame is enough to empty
  // the ring.
  Frames(1);
  EXPECT_EQ(counter->curAmount(), 0.f);
  EXPECT_FALSE(ring->activeSelf());
  SetSpeed(zr::Vector3::zero);
  // Had the earlier 1.5 seconds been kept, the clear would come after 0.5 seconds here. Instead
  // 1.9 seconds bring nothing, and 0.2 more pass the full 2 seconds and raise the count from 1 to
  // 2.
  engine->RunSeconds(1.9f);
  EXPECT_EQ(clear, 1);
  engine->RunSeconds(0.2f);
  EXPECT_EQ(clear, 2);
  EXPECT_FALSE(counter->isFilling());
  EXPECT_FALSE(ring->activeSelf());
}

TEST_F(PlayerPresenterTest, DeathStopsTheCountdown) {
  Spawn();
  LetGoAndFloat();
  presenter->StartLandingCountDown(2.0f);
  engine->RunSeconds(1.0f);
  Block("Floor");
  Frames(2);
  ASSERT_EQ(dead, 1);
  EXPECT_EQ(landingCancel, 1);
  // The body is made still again, so stillness alone would let the old countdown finish within
  // these 2 seconds; only the death can account for the missing clear.
  SetSpeed(zr::Vector3::zero);
  engine->RunSeconds(2.0f);
  EXPECT_EQ(clear, 0);
}

// While he waits to ride, his hands stay on the handle's grips (the IK's anchors), his body whole.
TEST_F(PlayerPresenterTest, WaitingToRideHeHoldsTheGrips) {
  Spawn();
  auto* ik = Part("Rider")->GetComponent<MardleLib::HumanAnimatorIK>();
  ASSERT_NE(ik, nullptr);
  EXPECT_EQ(ik->_LeftHandAnchor.get(), Part("Handle/GripLeft"));
  EXPECT_EQ(ik->_RightHandAnchor.get(), Part("Handle/GripRight"));
  Frames(120);  // two seconds of the hanging idle
  for (const char* side : {"Left", "Right"}) {
    const std::string arm = std::string("Rider/Hips/Chest/") + side + "UpperArm/" + side + "LowerArm/";
    const zr::Vector3 hand = Part(arm + side + "Hand")->transform().position();
    const zr::Vector3 grip = Part(std::string("Handle/Grip") + side)->transform().position();
    EXPECT_LT((hand - grip).magnitude(), 0.02f) << side;
  }
  // The knees keep their place on the thighs: 0.41 down, drawn at 0.6.
  const auto& knee = Part("Rider/Hips/LeftUpperLeg/LeftLowerLeg")->transform();
  // The expected distance is 0.41 * 0.6 = 0.246 in world units, measured from the knee to its
  // parent.
  EXPECT_NEAR((knee.position() - knee.parent()->position()).magnitude(), 0.41f * 0.6f, 0.01f);
}

// The handle rides the path with the rider holding on; its end makes him let go; a rewind brings the handle
// back.
TEST_F(PlayerPresenterTest, PlayStartRidesTheHandleWithTheRiderUntilTheEndOfThePath) {
  Spawn();
  const zr::Vector3 from = presenter->HandlePosition();
  // The path begins at the handle's present position and is 3 units long, so at 5 units a second
  // it ends after 0.6 seconds, or 36 frames. The velocities are read before a frame runs, so
  // PlayStart itself must have set them.
  presenter->PlayStart({from, from + zr::Vector3(3, 0, 0)});
  // He sets off with the handle rather than being yanked after it.
  for (auto* body : Part("Rider")->GetComponentsInChildren<zr::Rigidbody>())
    EXPECT_TRUE(zr::test::Near(body->velocity(), zr::Vector3(5, 0, 0), 1e-3f)) << body->sceneObject().name();

  Frames(18);  // 0.3 s at 5 units a second
  const zr::Vector3 riding = presenter->HandlePosition();
  EXPECT_NEAR(riding.x - from.x, 1.5f, 0.1f);
  // Points from the chest up to the handle, so a positive y means the chest is lower.
  const zr::Vector3 below = riding - Part("Rider/Hips/Chest")->transform().position();
  EXPECT_GT(below.y, 0.2f) << "he hangs under the handle";
  EXPECT_LT(below.magnitude(), 1.5f) << "and holds on";
  EXPECT_FALSE(presenter->isFall());

  // 18 + 24 = 42 frames, or 0.7 seconds, which leaves 0.1 seconds beyond the end of the path.
  Frames(24);  // past the end at 0.6 s
  EXPECT_TRUE(presenter->isFall()) << "the end of the path lets him go";
  presenter->Rewind(0.5f);
  // 36 frames are 0.6 seconds, a little longer than the 0.5 given to Rewind, so the handle has
  // arrived when it is checked.
  Frames(36);
  EXPECT_TRUE(zr::test::Near(presenter->HandlePosition(), from, 1e-3f));
}

TEST_F(PlayerPresenterTest, JailbreakOptionSpawnsThePrisoner) {
  // Fills indices 0 to 24 with the male prefab so that the prisoner lands at index 25, the number
  // the playing data tests read for that player type.
  dispatcher->_Prefabs.assign(25, zr::ResourcePath{"Stage/Player/Male"});
  dispatcher->_Prefabs.push_back(zr::ResourcePath{"Stage/Player/Prisoner"});
  struct Case {
    Const::kPlayerType type;
    bool jailbreak;
    std::string name;
  };
  for (const Case& c :
       {Case{Const::kPlayerType::Male, true, "Prisoner"}, Case{Const::kPlayerType::Male, false, "Male"},
        Case{Const::kPlayerType::Prisoner, false, "Prisoner"}}) {
    // Dispatches directly instead of through Spawn, so the fixture's presenter stays empty and
    // each player must be disposed here.
    auto p = std::dynamic_pointer_cast<PlayerPresenter>(
        dispatcher->Dispatch(c.type, zr::Vector3(0, 5, 0), zr::Vector3(0, 0, 1), false, false, c.jailbreak));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->viewObject()->name(), c.name);
    p->Dispose();
  }
}

}  // namespace
