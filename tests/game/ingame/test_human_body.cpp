/*
 * Puts the rider's ragdoll and the views around it through real physics steps and checks how it
 * hangs, falls, rewinds, reports contacts and shows damage. The fixture registers the components,
 * sets up sound and haptics and makes one root object; SpawnRider hangs a rider under it, and the
 * body view is then taken through PlayStart, Fall and Rewind. Contacts come back through
 * observables, while hit effects appear as children of the root and are counted there by name.
 * Frames and RunSeconds move the simulation on between the steps, so most positions are compared
 * with a tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/GameComponents.h"
#include "game/ingame/dispatcher/PlayerDispatcher.h"
#include "game/ingame/presenter/PlayerPresenter.h"
#include "game/ingame/view/CycleSetter.h"
#include "game/ingame/view/HumanBodyViews.h"
#include "game/ingame/view/HumanParts.h"
#include "game/ingame/view/HumanReactionViews.h"
#include "game/ingame/view/IStageTrapView.h"
#include "game/ingame/view/MemoryObject.h"
#include "game/ingame/view/PlayerHitDetectView.h"
#include "game/util/Charred.h"
#include "game/util/RagdollToggle.h"
#include "game/util/feedback/VibeHelper.h"
#include "support/EngineFixture.h"
#include "support/MathTestUtil.h"
#include "support/RecordingHaptics.h"
#include "support/SoundManagerFixture.h"

namespace {

using namespace App::Game;
using Const::kDeadType;

// A trap whose kind of death the test picks, so one class can stand for each trap in the hit
// particle cases. It asks for death and not for a mere fall.
class DeadlyThing : public zr::Component, public View::IStageTrapView {
  ZR_COMPONENT(DeadlyThing)

 public:
  kDeadType deadType = kDeadType::None;
  bool ForceFall() const override { return false; }
  bool ForceDead() const override { return true; }
  kDeadType DeadType() const override { return deadType; }
};

// Carries a kinematic handle along a straight line in the physics step.
class HandleCarrier : public zr::Component {
  ZR_COMPONENT(HandleCarrier)

 public:
  zr::Vector3 velocity;
  // Time left to move, counted down by the physics step. At zero or below the handle stands still,
  // which is also the state before a test sets it.
  float seconds = 0.f;

 protected:
  void FixedUpdate() override {
    if (seconds <= 0.f) return;
    // The time is checked before it is reduced, so the last step is a whole one: with steps of
    // 0.02 s, 0.21 s gives 11 moves.
    seconds -= zr::Time::fixedDeltaTime();
    auto* body = GetComponent<zr::Rigidbody>();
    // Moving the kinematic body through MovePosition, not the transform, lets the physics engine
    // see the motion and pull the jointed rider along.
    body->MovePosition(body->position() + velocity * zr::Time::fixedDeltaTime());
  }
};

class HumanBodyTest : public zr::test::EngineTest {
 protected:
  // Sound and vibration are set up before any rider exists, because damage and death feedback go
  // through them. The root comes last and becomes the parent of what the tests create.
  void SetUp() override {
    EngineTest::SetUp();
    zr::RegisterEngineComponents(zr::ComponentRegistry::Instance());
    ziprail::RegisterGameComponents(zr::ComponentRegistry::Instance());
    zr::test::MakeSoundManager()->Setup(true);
    MardleLib::Helper::VibeHelper::I().Setup(true);
    root = zr::SceneObject::Create("InGame");
  }

  // The default rider, hanging from a handle at (0, 5, 0).
  zr::SceneObject* SpawnRider(const std::string& path = "Stage/Player/Male") {
    // The rider is placed with its origin at the handle's height, under the root. The two frames
    // give its components time to start before a test looks at them. A failed load is only noted
    // here and the null is returned.
    zr::SceneObject* player =
        zr::Instantiate(path, zr::Vector3(0, 5, 0), zr::Quaternion::identity, &root->transform());
    EXPECT_NE(player, nullptr);
    Frames(2);
    return player;
  }

  // The path is given by child names from the object down, as in Rider/Hips/Chest. A missing step
  // gives null, not a failed check.
  static zr::SceneObject* Find(zr::SceneObject* under, const std::string& path) {
    auto* t = under->transform().Find(path);
    return t ? &t->sceneObject() : nullptr;
  }

  // Looks at direct children of the root only and needs the exact name, so HitBlood does not count
  // a HitBloodSplash. Each match adds 1 through the bool.
  int Children(const std::string& name) const {
    int n = 0;
    for (int i = 0; i < root->transform().childCount(); ++i)
      n += root->transform().GetChild(i)->sceneObject().name() == name;
    return n;
  }

  // As a member this is in place before SetUp runs, so the vibration helper set up there already
  // plays into the recorder.
  zr::test::ScopedRecordingHaptics haptics;
  zr::SceneObject* root = nullptr;
};

TEST_F(HumanBodyTest, EveryBodyIsAPartWithARecorderAndTheRideSwitchesTheAnimatorOff) {
  auto* player = SpawnRider();
  auto* view = player->GetComponentInChildren<View::HumanSimpleBodyView>();
  ASSERT_NE(view, nullptr);
  // Hips, chest and head make 3, and four limbs of two parts make 8, which gives 11.
  EXPECT_EQ(view->rigidbodies().size(), 11u) << "hips, chest, head, two-part arms and legs";
  ASSERT_EQ(view->humanPartsList().size(), 11u);
  for (const auto& part : view->humanPartsList()) {
    ASSERT_TRUE(part);
    EXPECT_NE(part->memoryObject(), nullptr);
    EXPECT_EQ(part->rigidbody(), part->sceneObject().GetComponent<zr::Rigidbody>());
    EXPECT_FALSE(part->memoryObject()->isRecording());
  }
  // While it is enabled the animator writes the bones' poses, which would fight the physics. That
  // is why the ride has to switch it off in the same call that starts the recorders.
  auto* animator = Find(player, "Rider")->GetComponent<zr::Animator>();
  EXPECT_TRUE(animator->enabled());
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
  view->PlayStart();
  EXPECT_FALSE(animator->enabled());
  for (const auto& part : view->humanPartsList()) EXPECT_TRUE(part->memoryObject()->isRecording());
}

TEST_F(HumanBodyTest, SimpleBodyLetsGoOnceAndTheBodyFalls) {
  auto* player = SpawnRider();
  auto* view = player->GetComponentInChildren<View::HumanSimpleBodyView>();
  auto* hips = Find(player, "Rider/Hips");
  view->PlayStart();
  // Half a second of physics with the joints in place shows that they carry him. The height
  // expected below works out as 5 - 0.6 * 1.43 = 4.14.
  engine->RunSeconds(0.5f);
  const float hanging = hips->transform().position().y;
  EXPECT_NEAR(hanging, 5.f + 0.6f * (0.95f - 2.38f), 0.1f) << "the hands hold him under the handle";
  view->Fall();
  // The joints are gone only after a frame, so the count is taken behind one.
  Frames(1);
  EXPECT_EQ(player->GetComponentsInChildren<zr::FixedJoint>().size(), 0u);
  // A joint put back is not removed by a second call: only the first acts.
  auto* arm = Find(player, "Rider/Hips/Chest/LeftUpperArm/LeftLowerArm");
  arm->AddComponent<zr::FixedJoint>();
  view->Fall();
  Frames(1);
  EXPECT_EQ(player->GetComponentsInChildren<zr::FixedJoint>().size(), 1u);
  // The extra joint has to go again, or it would hold him up by the arm and the drop below would
  // not happen.
  zr::Destroy(arm->GetComponent<zr::FixedJoint>());
  engine->RunSeconds(0.5f);
  EXPECT_LT(hips->transform().position().y, hanging - 0.8f) << "free of the handle he drops";
}

TEST_F(HumanBodyTest, ScatterBodyLeavesOutIgnoredBodiesAndLetsGoOnEveryCall) {
  // A small body of two parts, one of them ignored.
  auto* body = zr::SceneObject::Create("Body", &root->transform());
  auto* handle = zr::SceneObject::Create("Handle", &root->transform());
  // The handle is kinematic so that it stays in the air and does not drop together with the part
  // jointed to it.
  handle->AddComponent<zr::Rigidbody>()->SetIsKinematic(true);
  auto* kept = zr::SceneObject::Create("Kept", &body->transform());
  kept->AddComponent<zr::Rigidbody>();
  kept->AddComponent<zr::SphereCollider>()->SetRadius(0.2f);
  auto* ignored = zr::SceneObject::Create("Ignored", &body->transform());
  // The two parts stand 3 units apart so that each wall placed later can touch only one of them.
  ignored->transform().SetPosition({3, 0, 0});
  auto* ignoredBody = ignored->AddComponent<zr::Rigidbody>();
  ignored->AddComponent<zr::SphereCollider>()->SetRadius(0.2f);
  auto* view = body->AddComponent<View::HumanScatterBodyView>();
  // The ignore list and the subscription are both set before the first frame runs, and the part
  // list is read after it. A body put on the list later would already have its part and recorder.
  view->_ignoreCollisionRigidbodies = {zr::Ref<zr::Rigidbody>(ignoredBody)};
  std::vector<std::string> hits;
  view->ObservableOnHitParts()
      .Subscribe([&](const Const::CollisionHitData& h) { hits.push_back(h.SelfSceneObject->name()); })
      .AddTo(*view);
  Frames(1);
  ASSERT_EQ(view->humanPartsList().size(), 1u);
  EXPECT_EQ(view->humanPartsList()[0]->sceneObject().name(), "Kept");
  EXPECT_EQ(ignored->GetComponent<View::MemoryObject>(), nullptr) << "not recorded, not rewound";
  EXPECT_EQ(view->rigidbodies().size(), 2u) << "still counted for the stillness measure";
  EXPECT_TRUE(view->NeedDead());

  // Both parts get a wall at their own position, so both are in contact. Only the name Kept may
  // come out, and only once over the two frames.
  for (auto* part : {kept, ignored}) {
    auto* wall = zr::SceneObject::Create("Wall", &root->transform());
    wall->transform().SetPosition(part->transform().position());
    wall->AddComponent<zr::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
  }
  Frames(2);
  EXPECT_EQ(hits, std::vector<std::string>{"Kept"});

  // Each round needs a new joint, because the one before was destroyed, and the view's list has to
  // be pointed at it. The second round is where this view differs from the simple body, which
  // ignores a second Fall.
  for (int call = 0; call < 2; ++call) {
    kept->AddComponent<zr::FixedJoint>()->SetConnectedBody(handle->GetComponent<zr::Rigidbody>());
    view->_fixedJoints = {zr::Ref<zr::FixedJoint>(kept->GetComponent<zr::FixedJoint>())};
    view->Fall();
    Frames(1);
    EXPECT_EQ(kept->GetComponent<zr::FixedJoint>(), nullptr) << "call " << call;
  }
}

TEST_F(HumanBodyTest, ContactsAreReportedWithTheirPointAndKind) {
  auto* player = SpawnRider();
  auto* view = player->GetComponentInChildren<View::HumanSimpleBodyView>();
  std::vector<Const::CollisionHitData> hits;
  view->ObservableOnHitParts()
      .Subscribe([&](const Const::CollisionHitData& h) { hits.push_back(h); })
      .AddTo(*view);
  auto* head = Find(player, "Rider/Hips/Chest/Head");
  // A point 0.15 above the head's origin in the head's own space, turned into world space so that
  // it fits whatever way he hangs.
  const zr::Vector3 skull = head->transform().TransformPoint({0, 0.15f, 0});

  auto* trigger = zr::SceneObject::Create("Trigger", &root->transform());
  trigger->transform().SetPosition(skull + zr::Vector3(0, 0.1f, 0));
  auto* box = trigger->AddComponent<zr::BoxCollider>();
  box->SetSize({0.1f, 0.1f, 0.1f});
  box->SetIsTrigger(true);
  Frames(2);
  // One entry after two frames means that a trigger is reported on entry and not again while the
  // overlap lasts, and that no other part touched it.
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_TRUE(hits[0].IsTrigger);
  EXPECT_EQ(hits[0].SelfSceneObject.get(), head);
  EXPECT_EQ(hits[0].CollisionSceneObject.get(), trigger);
  // The head has swung a little since the contact.
  EXPECT_TRUE(
      zr::test::Near(hits[0].HitPoint, box->ClosestPointOnBounds(head->transform().position()), 0.02f))
      << "the trigger's nearest point to the part";

  hits.clear();
  // The trigger is removed before the solid box goes to nearly the same place, so that the new
  // hits can only come from the box.
  zr::Destroy(trigger);
  auto* solid = zr::SceneObject::Create("Solid", &root->transform());
  solid->transform().SetPosition(skull);
  solid->AddComponent<zr::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
  Frames(2);
  // A solid box pushes the head about and may be touched more than once, so only the first hit is
  // checked and the number is left open.
  ASSERT_FALSE(hits.empty());
  EXPECT_FALSE(hits[0].IsTrigger);
  EXPECT_EQ(hits[0].SelfSceneObject.get(), head);
  EXPECT_EQ(hits[0].CollisionSceneObject.get(), solid);
  EXPECT_LT((hits[0].HitPoint - skull).magnitude(), 0.2f);
}

// Rewind turns collisions off and glides every part back, in local space, to
// its pose at the ride's start, over the whole duration.
TEST_F(HumanBodyTest, RewindGlidesEveryPartBackOverTheDuration) {
  auto* player = SpawnRider();
  auto* view = player->GetComponentInChildren<View::HumanSimpleBodyView>();
  view->PlayStart();
  // The poses are noted right after PlayStart with no frame in between, so they are the ones the
  // ride starts from.
  std::vector<zr::Vector3> start;
  std::vector<zr::Quaternion> turn;
  for (const auto& part : view->humanPartsList()) {
    start.push_back(part->transform().position());
    turn.push_back(part->transform().rotation());
  }
  view->Fall();
  engine->RunSeconds(0.8f);
  auto* hips = Find(player, "Rider/Hips");
  const zr::Vector3 fallen = hips->transform().position();
  // Makes sure that he has really fallen before the way back is tested. The hips are the first
  // part in the list, so start[0] is their place.
  ASSERT_GT((fallen - start[0]).magnitude(), 1.f);

  view->Rewind(0.5f);
  // The body's colliders; the handle keeps its own.
  for (auto* collider : Find(player, "Rider")->GetComponentsInChildren<zr::Collider>())
    EXPECT_FALSE(collider->enabled());
  // The parts are made kinematic so that gravity and the joints do not pull against the glide.
  for (const auto& part : view->humanPartsList()) EXPECT_TRUE(part->rigidbody()->isKinematic());
  // Half of the 0.5 s. Being clear of both ends by more than 0.05 rules out a jump at the start as
  // well as one at the end.
  engine->RunSeconds(0.25f);
  const zr::Vector3 midway = hips->transform().position();
  EXPECT_GT((midway - start[0]).magnitude(), 0.05f) << "not there yet";
  EXPECT_LT((midway - start[0]).magnitude(), (fallen - start[0]).magnitude() - 0.05f) << "but on the way";
  // That makes 0.55 s in all, a little more than the duration. World poses can be compared
  // although the glide is local, since the parents are back in place too.
  engine->RunSeconds(0.3f);
  for (size_t i = 0; i < start.size(); ++i) {
    SCOPED_TRACE(view->humanPartsList()[i]->sceneObject().name());
    EXPECT_TRUE(zr::test::Near(view->humanPartsList()[i]->transform().position(), start[i], 1e-3f));
    EXPECT_TRUE(zr::test::SameRotation(view->humanPartsList()[i]->transform().rotation(), turn[i], 1e-4f));
  }
}

TEST_F(HumanBodyTest, StillnessIsTheSumOfSquaredSpeeds) {
  auto* player = SpawnRider();
  auto* view = player->GetComponentInChildren<View::HumanSimpleBodyView>();
  // With all bodies kinematic and at rest the sum is exactly zero, which gives the measure a known
  // starting point.
  for (auto* body : player->GetComponentsInChildren<zr::Rigidbody>()) body->SetIsKinematic(true);
  Frames(1);
  EXPECT_EQ(view->GetVelocitySqrMagnitude(), 0.f);
  for (auto* body : player->GetComponentsInChildren<zr::Rigidbody>()) body->SetIsKinematic(false);
  Find(player, "Rider/Hips")->GetComponent<zr::Rigidbody>()->SetVelocity({1, 2, 0});
  Find(player, "Rider/Hips/Chest/Head")->GetComponent<zr::Rigidbody>()->SetVelocity({0, 0, 3});
  for (const char* limb : {"Rider/Hips/LeftUpperLeg", "Rider/Hips/RightUpperLeg"})
    Find(player, limb)->GetComponent<zr::Rigidbody>()->SetVelocity({0, 0, 0});
  // The sum is worked out again from the bodies themselves, with no frame run since the speeds
  // were set, so gravity has not changed them. Hips and head alone give 1 + 4 + 9 = 14, and other
  // squares can only add to that.
  float expected = 0.f;
  for (auto* body : player->GetComponentsInChildren<zr::Rigidbody>())
    expected += body->velocity().sqrMagnitude();
  EXPECT_FLOAT_EQ(view->GetVelocitySqrMagnitude(), expected);
  EXPECT_GE(expected, 14.f);
}

TEST_F(HumanBodyTest, DamageAndDeathFeedback) {
  auto* player = SpawnRider();
  player->GetComponentInChildren<View::HumanSimpleBodyView>()->Damage();
  EXPECT_EQ(haptics.played(),
            std::vector<zr::services::HapticFeedback>{zr::services::HapticFeedback::Medium});
  auto* dead = player->GetComponentInChildren<View::HumanDeadView>();
  // The first kind of death wins. The second call adds neither a pulse nor a new look, so the
  // recorder holds one pulse from Damage and one from here.
  dead->Execute(kDeadType::Poison);
  dead->Execute(kDeadType::Explosion);
  EXPECT_EQ(haptics.played().size(), 2u) << "the dead view acts once";
  auto* chest = Find(player, "Rider/Hips/Chest/ChestMesh")->GetComponent<zr::Renderer>();
  EXPECT_EQ(chest->sharedMaterial(), zr::Material::Load("Materials/Rider/Poison")) << "the first kind stays";
}

TEST_F(HumanBodyTest, LooksSwapEverySlotButTheIgnoredRenderers) {
  auto* object = zr::SceneObject::Create("Body", &root->transform());
  auto* a = zr::SceneObject::Create("A", &object->transform())->AddComponent<zr::MeshRenderer>();
  // Two slots with different materials show that the whole list is replaced and not just the first
  // entry.
  a->SetSharedMaterials(
      {zr::Material::Load("Materials/Rider/Skin"), zr::Material::Load("Materials/Rider/Hair")});
  auto* keep = zr::SceneObject::Create("Keep", &object->transform())->AddComponent<zr::MeshRenderer>();
  keep->SetSharedMaterial(zr::Material::Load("Materials/Rider/Eyes"));
  auto* charred = object->AddComponent<MardleLib::Charred>();
  // Renderers are left out by the name of their scene object.
  charred->_IgnoreRendererNames = {"Keep"};
  charred->_CharredMaterial = {"Materials/Rider/Charred"};
  charred->Execute();
  // The comparison is between pointers, so it relies on Load giving the same material object for
  // the same path.
  const auto black = zr::Material::Load("Materials/Rider/Charred");
  EXPECT_EQ(a->sharedMaterials(), (std::vector<std::shared_ptr<zr::Material>>{black, black}));
  EXPECT_EQ(keep->sharedMaterial(), zr::Material::Load("Materials/Rider/Eyes"));
  // A material that does not load leaves the look alone.
  auto* poisoning = object->AddComponent<View::Poisoning>();
  poisoning->_Material = {"Materials/Rider/NoSuchMaterial"};
  poisoning->Execute();
  EXPECT_EQ(a->sharedMaterials(), (std::vector<std::shared_ptr<zr::Material>>{black, black}));
}

TEST_F(HumanBodyTest, HitParticlesFollowWhatWasHit) {
  struct Case {
    std::string name;
    bool andSkin;
    std::string tag;
    bool trap;
    kDeadType kind;
    // How many of each effect are expected. The blood number stands for the splash as well, since
    // the two appear together.
    int clash, blood;
  };
  // On a trap the kind of death decides: blood, clash or, for an explosion, nothing. Without a
  // trap the tag decides, and there the two views differ: the floor gives no clash in the simple
  // view but one in the skin view.
  const std::vector<Case> cases = {
      {"blood trap", false, "StageObject", true, kDeadType::Blood, 0, 1},
      {"clash trap", false, "StageObject", true, kDeadType::Clash, 1, 0},
      {"explosion trap", false, "StageObject", true, kDeadType::Explosion, 0, 0},
      {"floor", false, "Floor", false, kDeadType::None, 0, 0},
      {"stage object", false, "StageObject", false, kDeadType::None, 1, 0},
      {"blood trap, skin view", true, "StageObject", true, kDeadType::Blood, 0, 1},
      {"explosion trap, skin view", true, "StageObject", true, kDeadType::Explosion, 0, 0},
      {"floor, skin view", true, "Floor", false, kDeadType::None, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rider's template decides which view is found through the shared interface, so the same
    // calls test both.
    auto* player = SpawnRider(c.andSkin ? "Stage/Player/Prisoner" : "Stage/Player/Male");
    auto* view = player->GetComponentInChildren<View::IHumanHitEffectView>();
    auto* hit = zr::SceneObject::Create("Hit", &root->transform());
    hit->SetTag(c.tag);
    if (c.trap) hit->AddComponent<DeadlyThing>()->deadType = c.kind;
    const zr::Vector3 at(1, 2, 3);
    view->Execute(hit, Find(player, "Rider/Hips"), at);
    EXPECT_EQ(Children("HitClash"), c.clash);
    EXPECT_EQ(Children("HitBlood"), c.blood);
    EXPECT_EQ(Children("HitBloodSplash"), c.blood);
    for (int i = 0; i < root->transform().childCount(); ++i) {
      auto& spawned = root->transform().GetChild(i)->sceneObject();
      // A search from position 0 tests whether the name begins with Hit. The struck object is
      // itself called Hit and stands at the origin, so it is left out of the position check.
      if (spawned.name().rfind("Hit", 0) == 0 && spawned.name() != "Hit") {
        EXPECT_EQ(spawned.transform().position(), at);
      }
    }
    // Clears the rider, the struck object and the effects together, so that the next case counts
    // from nothing. The index can run upwards only as long as Destroy leaves the child list alone
    // until the frame below.
    for (int i = 0; i < root->transform().childCount(); ++i)
      zr::Destroy(&root->transform().GetChild(i)->sceneObject());
    Frames(1);
  }
}

TEST_F(HumanBodyTest, DamagedSkinStepsAtMostOncePerHalfSecondAndStaysOnTheLast) {
  auto* player = SpawnRider("Stage/Player/Prisoner");
  auto* view = player->GetComponentInChildren<View::HumanHitEffectAndSkinView>();
  ASSERT_NE(view, nullptr);
  // The shirt's slot of the skinned model that is seen.
  auto* body = Find(player, "Skin/Body")->GetComponent<zr::Renderer>();
  // The slot is read afresh on each call, because a hit replaces the materials.
  auto shirt = [&] { return body->sharedMaterials().at(1); };
  // The skin steps on without a struck object or a part, so null is enough for both here.
  auto hit = [&] { view->Execute(nullptr, nullptr, zr::Vector3::zero); };
  auto torn = [](int step) {
    return zr::Material::Load("Materials/Rider/PrisonerShirtTorn" + std::to_string(step));
  };
  hit();
  EXPECT_EQ(shirt(), torn(1));
  engine->RunSeconds(0.2f);
  hit();
  EXPECT_EQ(shirt(), torn(1)) << "0.2 s later: too soon";
  // 0.6 s after the accepted hit but only 0.4 s after the refused one. That the skin moves on
  // shows that a refused hit does not start the wait again.
  engine->RunSeconds(0.4f);
  hit();
  EXPECT_EQ(shirt(), torn(2)) << "0.6 s after the first";
  // These four hits are far enough apart to be accepted. The index goes on counting up to 5 while
  // the shirt stays at the third and last torn material.
  for (int i = 0; i < 4; ++i) {
    engine->RunSeconds(0.6f);
    hit();
  }
  EXPECT_EQ(shirt(), torn(3)) << "the last step stays";
  EXPECT_EQ(view->curSkinMaterialsIndex(), 5) << "six hits, one of them too soon";
}

TEST_F(HumanBodyTest, RagdollToggleAndKnockBack) {
  auto* object = zr::SceneObject::Create("Character", &root->transform());
  object->AddComponent<zr::Rigidbody>();  // on the object itself: left out
  auto* limb = zr::SceneObject::Create("Limb", &object->transform());
  auto* limbBody = limb->AddComponent<zr::Rigidbody>();
  // Without gravity, the knock alone decides the limb's speed.
  limbBody->SetUseGravity(false);
  auto* limbCollider = limb->AddComponent<zr::SphereCollider>();
  auto* animator = object->AddComponent<zr::Animator>();
  auto* toggle = object->AddComponent<MardleLib::RagdollToggle>();  // physics on by default
  toggle->_animator = zr::Ref<zr::Animator>(animator);
  // Off hands the limbs to the animator: bodies kinematic, colliders off, animator on. On turns
  // all three round, and the two have to stay opposite or animation and physics would both move
  // the limbs.
  toggle->Off();
  EXPECT_TRUE(limbBody->isKinematic());
  EXPECT_FALSE(limbCollider->enabled());
  EXPECT_TRUE(animator->enabled());
  EXPECT_FALSE(object->GetComponent<zr::Rigidbody>()->isKinematic()) << "its own body is not collected";
  toggle->On();
  EXPECT_FALSE(limbBody->isKinematic());
  EXPECT_TRUE(limbCollider->enabled());
  EXPECT_FALSE(animator->enabled());
  ASSERT_EQ(toggle->rigidbodies().size(), 1u);

  auto* blowAway = object->AddComponent<View::HumanBlowAwayView>();
  blowAway->_ragdollToggle = zr::Ref<MardleLib::RagdollToggle>(toggle);
  // With a mass of 2 the push of 4 gives a speed of 2, so a view that set the speed directly would
  // be found out. The ragdoll has to be on first, as a kinematic body does not answer to an
  // impulse.
  limbBody->SetMass(2.f);
  blowAway->Execute({4, 0, 0});
  EXPECT_TRUE(zr::test::Near(limbBody->velocity(), zr::Vector3(2, 0, 0), 1e-4f))
      << "an impulse: force / mass";
  // The empty variant must do nothing. If it pushed, 100 on a mass of 2 would add 50 to the speed.
  object->AddComponent<View::HumanEmptyBlowAwayView>()->Execute({100, 0, 0});
  EXPECT_TRUE(zr::test::Near(limbBody->velocity(), zr::Vector3(2, 0, 0), 1e-4f));
}

TEST_F(HumanBodyTest, PartsBreakLooseAndTheirClearSignalKeepsForLateSubscribers) {
  auto* object = zr::SceneObject::Create("Part", &root->transform());
  object->AddComponent<zr::Rigidbody>();
  object->AddComponent<zr::CharacterJoint>();
  auto* parts = object->AddComponent<View::HumanParts>();
  int early = 0, late = 0, completed = 0;
  parts->ObservableClear().Subscribe([&] { ++early; }).AddTo(*parts);
  parts->Fix();
  // A second Fix sends nothing more: the early subscriber still counts 1 below.
  parts->Fix();
  // This observer comes after the signal has been sent. It gets the value and the completion while
  // subscribing, so code that arrives late does not wait for a signal that is already past.
  zr::Observer<zr::Unit> observer{[&](const zr::Unit&) { ++late; }, [&] { ++completed; }};
  parts->ObservableClear().Subscribe(observer).AddTo(*parts);
  EXPECT_EQ(early, 1);
  EXPECT_EQ(late, 1);
  EXPECT_EQ(completed, 1);
  parts->Break();
  Frames(1);
  EXPECT_EQ(parts->status(), View::HumanParts::kStatus::Break);
  // Asking for the base type Joint shows that no joint of any kind is left, not just no
  // CharacterJoint.
  EXPECT_EQ(object->GetComponent<zr::Joint>(), nullptr);
}

TEST_F(HumanBodyTest, AnimatorTriggersOfTheClearTheFaceAndTheSkinPreview) {
  struct Case {
    std::string name;
    std::function<void(zr::SceneObject&)> act;
    std::string state;
  };
  const std::vector<Case> cases = {
      {"clear", [](zr::SceneObject& r) { r.GetComponent<View::HumanClearView>()->Execute(); }, "Glad"},
      {"skin preview", [](zr::SceneObject& r) { r.GetComponent<View::HumanSkinView>()->StartAnimation(); },
       "Skin"},
      {"shot face",
       [](zr::SceneObject& r) {
         // The shot views are not on the rider, so they are added and wired by hand: the dead view
         // needs the face view, which needs the animator.
         auto* face = r.AddComponent<Shoot::View::FaceView>();
         face->_animator = zr::Ref<zr::Animator>(r.GetComponent<zr::Animator>());
         auto* dead = r.AddComponent<Shoot::View::HumanDeadView>();
         dead->_faceView = zr::Ref<Shoot::View::FaceView>(face);
         dead->Execute(kDeadType::Blood);
         // A second death must not disturb the state reached by the first.
         dead->Execute(kDeadType::Blood);
         EXPECT_TRUE(dead->isDead);
       },
       "Dead"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* rider = Find(SpawnRider(), "Rider");
    auto* animator = rider->GetComponent<zr::Animator>();
    c.act(*rider);
    // A trigger starts a transition, so the state is read a third of a second later, when it has
    // had time to finish.
    Frames(20);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName(c.state))
        << animator->GetCurrentAnimatorStateInfo().name;
  }
  auto* rider = Find(SpawnRider(), "Rider");
  EXPECT_EQ(rider->GetComponent<View::HumanSkinView>()->GetHand(),
            &Find(rider, "Hips/Chest/RightUpperArm/RightLowerArm/RightHand")->transform());
  EXPECT_EQ(rider->GetComponent<View::HumanSkinView>()->AdjustSkinScale(), zr::Vector3(1, 1, 1));
}

// The second detector reports solid contacts with the floor, stage objects and
// the goal, carrying only the point.
TEST_F(HumanBodyTest, HitDetectViewReportsTaggedContactsWithTheirPointOnly) {
  auto* player = SpawnRider();
  auto* detect = player->AddComponent<View::PlayerHitDetectView>();
  std::vector<Const::CollisionHitData> hits;
  detect->ObservableOnHit()
      .Subscribe([&](const Const::CollisionHitData& h) { hits.push_back(h); })
      .AddTo(*detect);
  Frames(1);
  const zr::Vector3 hips = Find(player, "Rider/Hips")->transform().position();
  // Floor has to come last. Each round first checks that nothing was reported so far, which covers
  // the three tags before it, and only the floor's hit is left to look at after the loop.
  for (const char* tag : {"Untagged", "Obstacle", "GoalBottom", "Floor"}) {
    SCOPED_TRACE(tag);
    EXPECT_TRUE(hits.empty()) << "nothing before the floor";
    auto* block = zr::SceneObject::Create(tag, &root->transform());
    block->SetTag(tag);
    block->transform().SetPosition(hips);
    block->AddComponent<zr::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
    Frames(2);
    // The block is taken away before the next one is put at the same place, so contacts cannot be
    // mixed up between tags.
    zr::Destroy(block);
    Frames(1);
  }
  ASSERT_FALSE(hits.empty()) << "the floor";
  EXPECT_FALSE(hits[0].SelfSceneObject);
  EXPECT_FALSE(hits[0].CollisionSceneObject);
  EXPECT_FALSE(hits[0].IsTrigger);
  EXPECT_LT((hits[0].HitPoint - hips).magnitude(), 0.3f);
}

// Rides along random lines at the handle's speed, lets go and lands on the
// floor: no body leaves the stage, no pose turns to NaN, and no jointed pair
// ends up more than twice as far apart as it started.
TEST_F(HumanBodyTest, TheRagdollStaysInOnePieceThroughRandomFalls) {
  auto* floor = zr::SceneObject::Create("Floor", &root->transform());
  floor->SetTag("Floor");
  // A box 2 high around y = -1 has its top at y = 0, the level the checks below measure from.
  floor->transform().SetPosition({0, -1, 0});
  floor->AddComponent<zr::BoxCollider>()->SetSize({60, 2, 60});
  // ZIPRAIL_RAGDOLL_FALLS=1000 runs a longer series.
  const char* count = std::getenv("ZIPRAIL_RAGDOLL_FALLS");
  // Text that is not a number makes atoi return 0, which max turns into one fall, so the test does
  // not pass without running.
  const int falls = count ? std::max(1, std::atoi(count)) : 24;
  // The fixed seed draws the same rides on each run, so a fall that fails can be repeated by its
  // number.
  zr::RandomSource random(20270103u);
  for (int fall = 0; fall < falls; ++fall) {
    SCOPED_TRACE(fall);
    auto* player = SpawnRider();
    auto* view = player->GetComponentInChildren<View::HumanSimpleBodyView>();
    struct Pair {
      zr::Transform *a, *b;
      float rest;
    };
    std::vector<Pair> pairs;
    for (auto* joint : player->GetComponentsInChildren<zr::CharacterJoint>()) {
      auto* other = joint->connectedBody().get();
      // The distance is taken before the ride, while he hangs as spawned, and serves as the
      // measure for how far the joint has been stretched at the end.
      pairs.push_back({&joint->transform(), &other->transform(),
                       (joint->transform().position() - other->transform().position()).magnitude()});
    }
    auto* handle = Find(player, "Handle");
    auto* carrier = handle->AddComponent<HandleCarrier>();
    // Up to 1.2 radians, about 69 degrees, up or down from +x, so the ride goes forward in each
    // case. The small sideways part keeps the falls from staying in one plane.
    const float angle = random.Range(-1.2f, 1.2f);
    carrier->velocity = zr::Vector3(std::cos(angle), std::sin(angle), random.Range(-0.2f, 0.2f)) * 5.f;
    carrier->seconds = random.Range(0.2f, 1.2f);
    view->PlayStart();
    // The count is still full at this point, as no step has run since it was set, so the run
    // covers the whole ride.
    engine->RunSeconds(carrier->seconds);
    view->Fall();
    // The steepest and longest ride climbs about 5 * 0.93 * 1.2 = 5.6 units, to a height near
    // 10.6. Three seconds are enough to come down from there.
    engine->RunSeconds(3.f);
    for (auto* body : Find(player, "Rider")->GetComponentsInChildren<zr::Rigidbody>()) {
      const zr::Vector3 p = body->transform().position();
      // Asserted before the limits, since a comparison with NaN says nothing about where the body
      // is.
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
          << body->sceneObject().name();
      EXPECT_LT(std::abs(p.x), 25.f) << body->sceneObject().name();
      EXPECT_GT(p.y, -0.05f) << body->sceneObject().name() << " is under the floor";
      EXPECT_LT(p.y, 15.f) << body->sceneObject().name();
    }
    for (const auto& pair : pairs)
      EXPECT_LE((pair.a->position() - pair.b->position()).magnitude(), 2.f * pair.rest + 1e-3f)
          << pair.a->sceneObject().name() << " from " << pair.b->sceneObject().name();
    zr::Destroy(player);
    Frames(1);
  }
}

// The hanging idle starts anywhere in its swing.
TEST_F(HumanBodyTest, TheIdleStartsAtARandomPointOfItsCycle) {
  auto* animator = Find(SpawnRider(), "Rider")->GetComponent<zr::Animator>();
  const float offset = animator->GetFloat(View::CycleSetter::kParameter);
  EXPECT_GE(offset, 0.f);
  EXPECT_LT(offset, 1.f);
  float other = offset;
  // Two riders may draw the same offset by chance, so up to eight more are tried and the first
  // different one ends the loop. Only a constant offset, or nine equal draws, fails the test.
  for (int i = 0; i < 8 && other == offset; ++i)
    other =
        Find(SpawnRider(), "Rider")->GetComponent<zr::Animator>()->GetFloat(View::CycleSetter::kParameter);
  EXPECT_NE(other, offset);
}

}  // namespace
