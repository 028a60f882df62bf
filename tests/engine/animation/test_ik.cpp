/*
 * Tests limb and head control on top of animation. The first tests call SolveTwoBoneIK on a bare
 * three-joint leg and measure where the joints end up. The humanoid tests build a whole rig with
 * an Animator and an IKDriver, whose callback runs in the animator's IK pass and sets goals, hints
 * and look-at weights there. Goals last for one pass, so clearing the callback and evaluating
 * again brings back the animated pose that results are compared with.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidIK.h"
#include "support/AnimationFixture.h"
#include "support/MathTestUtil.h"

namespace zr {
namespace {

// A leg: hip at the origin, knee 0.42 below (slightly forward), ankle 0.42 below that.
struct Limb {
  // The forward offset makes the upper bone sqrt(0.42² + 0.01²), about 0.4201 long, against 0.42
  // for the lower. The limb therefore reaches about 0.84 and starts almost, but not quite,
  // straight. The scene objects outlive this struct, so tests that build several limbs destroy the
  // root after each.
  Limb() {
    root = SceneObject::Create("Leg");
    upper = &SceneObject::Create("Upper", &root->transform())->transform();
    lower = &SceneObject::Create("Lower", upper)->transform();
    end = &SceneObject::Create("End", lower)->transform();
    lower->SetLocalPosition({0, -0.42f, 0.01f});
    end->SetLocalPosition({0, -0.42f, 0});
  }
  float UpperLength() const { return Vector3::Distance(upper->position(), lower->position()); }
  float LowerLength() const { return Vector3::Distance(lower->position(), end->position()); }
  SceneObject* root;
  Transform *upper, *lower, *end;
};

using IKTest = test::AnimationTest;

TEST_F(IKTest, TheTwoBoneSolverReachesEveryReachableTargetWithinAMillimetre) {
  const Vector3 targets[] = {{0, -0.8f, 0.1f},      {0.3f, -0.5f, 0.2f}, {0, -0.2f, 0.3f},
                             {-0.5f, 0.2f, 0},      {0.1f, 0.1f, -0.6f}, {0, -0.83f, 0},
                             {0.02f, -0.03f, 0.05f}};
  for (const Vector3& target : targets) {
    SCOPED_TRACE(testing::PrintToString(target));
    Limb leg;
    const float l1 = leg.UpperLength(), l2 = leg.LowerLength();
    SolveTwoBoneIK(*leg.upper, *leg.lower, *leg.end, target);
    // The hip is at the origin, so the target's length is its distance from the hip.
    const float reach = target.magnitude();
    // Two bones cannot bring the end nearer to the hip than the difference of their lengths, here
    // about 0.0001. Even the closest target in the list, about 0.06 away, is held to the
    // millimetre.
    if (reach > std::fabs(l1 - l2) + 1e-3f) {
      EXPECT_LT(Vector3::Distance(leg.end->position(), target), 1e-3f);
    } else {
      // Nearer than the bones fold: as near as they allow.
      EXPECT_LT(Vector3::Distance(leg.end->position(), target), std::fabs(l1 - l2) + 2e-3f);
    }
    // The solver may only turn the joints: a target met by stretching a bone would pass the
    // distance check and fail here.
    EXPECT_NEAR(leg.UpperLength(), l1, 1e-5f);
    EXPECT_NEAR(leg.LowerLength(), l2, 1e-5f);
    Engine::Current().DestroyImmediate(leg.root);
  }
}

TEST_F(IKTest, OutOfReachTheLimbPointsStraightAtTheTarget) {
  // The nearest of these is 1 from the hip, beyond the limb's 0.84. Both bones are checked on
  // their own, since a bent limb could still have its end on the line to the target.
  for (const Vector3& target : {Vector3{0, -3, 0}, Vector3{2, 1, 0.5f}, Vector3{0, 0, 1}}) {
    SCOPED_TRACE(testing::PrintToString(target));
    Limb leg;
    SolveTwoBoneIK(*leg.upper, *leg.lower, *leg.end, target);
    const Vector3 dir = target.normalized();
    EXPECT_LT(Vector3::Angle(leg.lower->position() - leg.upper->position(), dir), 0.5f);
    EXPECT_LT(Vector3::Angle(leg.end->position() - leg.lower->position(), dir), 0.5f);
    Engine::Current().DestroyImmediate(leg.root);
  }
}

TEST_F(IKTest, TheHintChoosesWhichWayTheMiddleJointBendsAndTheWeightHowFar) {
  for (float side : {1.f, -1.f}) {
    Limb leg;
    const Vector3 target{0, -0.6f, 0};
    // The limb starts bent slightly towards +z, so the pass with side -1 shows that the hint
    // overrides the starting bend.
    const Vector3 hint{0, -0.4f, side};
    SolveTwoBoneIK(*leg.upper, *leg.lower, *leg.end, target, 1.f, &hint, 1.f);
    EXPECT_LT(Vector3::Distance(leg.end->position(), target), 1e-3f);
    // With the ankle 0.6 from the hip, the knee lies about 0.3 down the line and sqrt(0.42² -
    // 0.3²), about 0.29, off it. Multiplying by side makes one check serve both directions, and
    // 0.1 leaves a wide margin.
    EXPECT_GT(leg.lower->position().z * side, 0.1f) << "side " << side;
    Engine::Current().DestroyImmediate(leg.root);
  }
  Limb leg;
  const Vector3 animated = leg.end->position();
  // Weight 0 must leave the limb untouched, which also lets the half-weight solve below start from
  // the same pose.
  SolveTwoBoneIK(*leg.upper, *leg.lower, *leg.end, {0.4f, -0.4f, 0}, 0.f);
  EXPECT_LT(Vector3::Distance(leg.end->position(), animated), 1e-6f);
  const Vector3 target{0.4f, -0.4f, 0};
  SolveTwoBoneIK(*leg.upper, *leg.lower, *leg.end, target, 0.5f);
  // The weight blends the end's position in a straight line: half way from (0, -0.84, 0.01) to
  // (0.4, -0.4, 0) is (0.2, -0.62, 0.005), which is within reach.
  EXPECT_LT(Vector3::Distance(leg.end->position(), Vector3::Lerp(animated, target, 0.5f)), 1e-3f);
}

// Sets goals from a function during each IK pass.
class IKDriver : public Component, public AnimatorIKCallback {
  ZR_COMPONENT(IKDriver)
  void OnAnimatorIK(int layer) override {
    ++passes;
    lastLayer = layer;
    // Passes are counted even with no function set. The test is needed because calling an empty
    // std::function throws, and tests clear it to release their goals.
    if (set) set(*GetComponent<Animator>());
  }
  std::function<void(Animator&)> set;
  int passes = 0, lastLayer = -1;
};

class HumanoidTest : public test::AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    ClipLibrary::Register("Test/Rider#Idle", test::RigIdleClip());
    rider = test::BuildRig();
    animator = rider->AddComponent<Animator>();
    driver = rider->AddComponent<IKDriver>();
  }
  // Kept apart from SetUp so that each test decides when the controller and the humanoid flag are
  // applied. The controller refers to the clip by the name registered in SetUp.
  void Start(bool humanoid = true) {
    animator->SetController(test::Controller(R"({"states": [{"name": "Idle", "clip": "Test/Rider#Idle"}]})"));
    animator->SetHumanoid(humanoid);
  }
  // Returns a reference, so b must be a bone the animator has mapped; the expectation names the
  // bone if it is not.
  Transform& Bone(HumanBodyBones b) {
    Transform* t = animator->GetBoneTransform(b);
    EXPECT_TRUE(t) << Enum::Name(b);
    return *t;
  }
  SceneObject* rider = nullptr;
  Animator* animator = nullptr;
  IKDriver* driver = nullptr;
};

TEST_F(HumanoidTest, BonesAreFoundByNameOrByTheTemplatesPaths) {
  Start();
  EXPECT_TRUE(animator->isHuman());
  // Goes through the whole enum, so a new bone value also needs an object of that name in the test
  // rig.
  for (HumanBodyBones b : Enum::Values<HumanBodyBones>())
    EXPECT_EQ(Bone(b).sceneObject().name(), Enum::Name(b));
  // A listed path wins over the name.
  animator->SetBonePath(HumanBodyBones::Head, "Hips/Spine/Chest/Neck/Head/FaceGlad");
  // The bones have already been looked up by now, so setting a path must also take effect on an
  // animator that is in use.
  EXPECT_EQ(Bone(HumanBodyBones::Head).sceneObject().name(), "FaceGlad");

  SceneObject* plain = SceneObject::Create("Crate");
  Animator* other = plain->AddComponent<Animator>();
  EXPECT_FALSE(other->isHuman());
  EXPECT_EQ(other->GetBoneTransform(HumanBodyBones::Hips), nullptr);
}

TEST_F(HumanoidTest, TheIKPassPinsAHandAndLetsGoWhenTheWeightIsGone) {
  Start();
  const Vector3 bar{-0.3f, 1.85f, 0.15f};  // within the arm's reach of 0.53
  driver->set = [&](Animator& a) {
    a.SetIKPosition(AvatarIKGoal::LeftHand, bar);
    a.SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
    a.SetIKRotation(AvatarIKGoal::LeftHand, Quaternion::Euler(0, 0, 90));
    a.SetIKRotationWeight(AvatarIKGoal::LeftHand, 1);
  };
  // Checked on every frame, because the animation underneath moves the arm anew each time and the
  // hand must neither drift nor lag.
  for (int frame = 0; frame < 20; ++frame) {
    Frames(1);
    ASSERT_LT(Vector3::Distance(Bone(HumanBodyBones::LeftHand).position(), bar), 1e-3f) << "frame " << frame;
  }
  EXPECT_LT(Quaternion::Angle(Bone(HumanBodyBones::LeftHand).rotation(), Quaternion::Euler(0, 0, 90)), 0.1f);
  // Exactly one IK pass per frame, on layer 0.
  EXPECT_EQ(driver->passes, 20);
  EXPECT_EQ(driver->lastLayer, 0);

  // Goals hold for one pass: without them the arm is as animated again.
  driver->set = nullptr;
  Frames(1);
  const Vector3 pinned = Bone(HumanBodyBones::LeftHand).position();
  SceneObject* copy = test::BuildRig("Copy");
  Animator* reference = copy->AddComponent<Animator>();
  reference->SetController(animator->controller());
  // A second rig without an IKDriver plays the same state at the same normalized time, giving the
  // pure animated pose to compare with. Evaluate(0) applies that pose without moving time on.
  reference->Play("Idle", animator->GetCurrentAnimatorStateInfo().normalizedTime);
  reference->Evaluate(0);
  const Vector3 animated = reference->transform()
                               .Find("Hips/Spine/Chest/LeftShoulder/LeftUpperArm/LeftLowerArm/LeftHand")
                               ->position();
  EXPECT_LT(Vector3::Distance(pinned, animated), 1e-4f);
  // Shows that the comparison means something: the animation alone does not put the hand near the
  // bar.
  EXPECT_GT(Vector3::Distance(pinned, bar), 0.1f);
}

TEST_F(HumanoidTest, FeetAndHandsTogetherWithHints) {
  Start();
  const Vector3 leftFoot{-0.15f, 0.3f, 0.3f}, rightFoot{0.15f, 0.25f, 0.35f};
  const Vector3 leftHand{-0.3f, 1.9f, 0.1f}, rightHand{0.3f, 1.9f, 0.1f};
  driver->set = [&](Animator& a) {
    const std::pair<AvatarIKGoal, Vector3> goals[] = {{AvatarIKGoal::LeftFoot, leftFoot},
                                                      {AvatarIKGoal::RightFoot, rightFoot},
                                                      {AvatarIKGoal::LeftHand, leftHand},
                                                      {AvatarIKGoal::RightHand, rightHand}};
    for (auto& [g, p] : goals) {
      a.SetIKPosition(g, p);
      a.SetIKPositionWeight(g, 1);
    }
    a.SetIKHintPosition(AvatarIKHint::LeftKnee, {-0.15f, 0.6f, 1.f});
    a.SetIKHintPositionWeight(AvatarIKHint::LeftKnee, 1);
  };
  Frames(2);
  EXPECT_LT(Vector3::Distance(Bone(HumanBodyBones::LeftFoot).position(), leftFoot), 1e-3f);
  EXPECT_LT(Vector3::Distance(Bone(HumanBodyBones::RightFoot).position(), rightFoot), 1e-3f);
  EXPECT_LT(Vector3::Distance(Bone(HumanBodyBones::LeftHand).position(), leftHand), 1e-3f);
  EXPECT_LT(Vector3::Distance(Bone(HumanBodyBones::RightHand).position(), rightHand), 1e-3f);
  // The foot target is itself at z = 0.3, so the knee has to be further forward than the foot.
  EXPECT_GT(Bone(HumanBodyBones::LeftLowerLeg).position().z, 0.3f);  // the knee bends toward its hint
}

TEST_F(HumanoidTest, LookAtTurnsTheHeadByItsWeightsAndZeroWeightsLeaveTheAnimatedHead) {
  Start();
  Frames(1);
  const Vector3 target{1.5f, 1.7f, 1.5f};
  struct Case {
    const char* what;
    float weight, body, head, clamp;
    float maxAngleToTarget;  // between the head's facing and the target, degrees (-1: unchanged)
  } cases[] = {
      {"all weights 0", 0, 0, 0, 0, -1},         {"overall weight 0", 0, 1, 1, 0, -1},
      {"head weight 0", 1, 0, 0, 0, -1},         {"head only, free", 1, 0, 1, 0, 0.5f},
      {"body and head, free", 1, 1, 1, 0, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    driver->set = [&](Animator& a) {
      a.SetLookAtPosition(target);
      a.SetLookAtWeight(c.weight, c.body, c.head, 0, c.clamp);
    };
    Frames(1);
    Transform& head = Bone(HumanBodyBones::Head);
    // The rig faces +z, and so does its head when bound.
    const Vector3 facing = head.rotation() * Vector3::forward;
    const Vector3 toTarget = target - head.position();
    // The head is a live transform, so its facing, position and rotation have to be read before
    // the evaluation below overwrites them.
    const Quaternion looked = head.rotation();
    driver->set = nullptr;
    // With the callback cleared, a step of 0 writes the animated pose of the same moment, so any
    // difference from the stored rotation comes from the look-at alone.
    animator->Evaluate(0);
    if (c.maxAngleToTarget < 0)
      EXPECT_LT(Quaternion::Angle(looked, head.rotation()), 1e-3f);
    else
      EXPECT_LT(Vector3::Angle(facing, toTarget), c.maxAngleToTarget);
  }
}

TEST_F(HumanoidTest, TheClampLimitsHowFarTheHeadTurns) {
  Start();
  Frames(1);
  Transform& head = Bone(HumanBodyBones::Head);
  // The rig faces +z, so a point 3 behind the head asks for a turn of about 180 degrees, twice
  // what the clamp permits. The head must stop at the limit instead of giving up or turning fully.
  const Vector3 behind = head.position() + Vector3{0, 0, -3};
  driver->set = [&](Animator& a) {
    a.SetLookAtPosition(behind);
    a.SetLookAtWeight(1, 0, 1, 0, 0.5f);  // at most 90 degrees
  };
  Frames(1);
  const Quaternion looked = head.rotation();
  driver->set = nullptr;
  animator->Evaluate(0);
  EXPECT_NEAR(Quaternion::Angle(looked, head.rotation()), 90.f, 1.f);
}

}  // namespace
}  // namespace zr
