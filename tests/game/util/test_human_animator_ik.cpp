/*
 * Runs a humanoid rig through real animation frames and checks how limb and head anchors steer its
 * inverse kinematics. On each animated frame the component under test passes its anchors' poses
 * and weights to the animator, and a probe on the same object then reads the limb goals back. Some
 * tests compare those goals, others the bones that result from them, and the last one only the
 * component's fields. Anchors and weights have to be set before the frame that should show them.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/animation/HumanBones.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/util/HumanAnimatorIK.h"
#include "support/AnimationFixture.h"

namespace {

using MardleLib::HumanAnimatorIK;
using kIkAnchorPart = HumanAnimatorIK::kIkAnchorPart;
using zr::AvatarIKGoal;
using zr::HumanBodyBones;
using V = zr::Vector3;

// Sits after HumanAnimatorIK and reads the goals it set in the same pass.
class IKProbe : public zr::Component, public zr::AnimatorIKCallback {
  ZR_COMPONENT(IKProbe)
 public:
  // The weights start at -1, which no real weight uses, so a goal that was never read cannot pass
  // for one with weight 0.
  struct Goal {
    float positionWeight = -1, rotationWeight = -1;
    V position;
    zr::Quaternion rotation;
  };
  // Copies the goals with values 0 to 3 into the slots of the same number, which is why the tests
  // index goals by the enum's value. The layer argument is ignored.
  void OnAnimatorIK(int) override {
    auto* a = GetComponent<zr::Animator>();
    for (int g = 0; g < 4; ++g) {
      const auto goal = static_cast<AvatarIKGoal>(g);
      goals[static_cast<size_t>(g)] = {a->GetIKPositionWeight(goal), a->GetIKRotationWeight(goal),
                                       a->GetIKPosition(goal), a->GetIKRotation(goal)};
    }
    ++passes;
  }
  std::array<Goal, 4> goals;
  int passes = 0;
};

// The rider's skeleton playing its idle, with the anchors component and the probe.
class HumanAnimatorIKTest : public zr::test::AnimationTest {
 protected:
  // The clip is registered before the controller that refers to it by name. The probe is added
  // last, because its readings are of use only if the component has already set the goals in that
  // pass.
  void SetUp() override {
    AnimationTest::SetUp();
    zr::ClipLibrary::Register("Test/Rider#Idle", zr::test::RigIdleClip());
    rider = zr::test::BuildRig();
    animator = rider->AddComponent<zr::Animator>();
    animator->SetController(
        zr::test::Controller(R"({"states": [{"name": "Idle", "clip": "Test/Rider#Idle", "loop": true}]})"));
    animator->SetHumanoid(true);
    ik = rider->AddComponent<HumanAnimatorIK>();
    probe = rider->AddComponent<IKProbe>();
  }

  // Makes an unparented object, so the pose given is its world pose.
  static zr::SceneObject* Anchor(const char* name, const V& position, const zr::Quaternion& rotation = {}) {
    zr::SceneObject* anchor = zr::SceneObject::Create(name);
    anchor->transform().SetPositionAndRotation(position, rotation);
    return anchor;
  }
  // Dereferences the lookup without a check, so use it only for bones that the test rig has.
  zr::Transform& Bone(HumanBodyBones b) { return *animator->GetBoneTransform(b); }

  zr::SceneObject* rider = nullptr;
  zr::Animator* animator = nullptr;
  HumanAnimatorIK* ik = nullptr;
  IKProbe* probe = nullptr;
};

TEST_F(HumanAnimatorIKTest, EachAnchoredLimbGetsItsWeightsAndTheAnchorsPose) {
  // Holds references to the component's own fields, so writing through a row of the table changes
  // the component itself.
  struct Limb {
    zr::Ref<zr::SceneObject>& anchor;
    float& weight;
    float& rotationWeight;
    AvatarIKGoal goal;
  };
  const std::vector<Limb> limbs = {
      {ik->_LeftHandAnchor, ik->_LeftHandWeight, ik->_LeftHandRotationWeight, AvatarIKGoal::LeftHand},
      {ik->_RightHandAnchor, ik->_RightHandWeight, ik->_RightHandRotationWeight, AvatarIKGoal::RightHand},
      {ik->_LeftFootAnchor, ik->_LeftFootWeight, ik->_LeftFootRotationWeight, AvatarIKGoal::LeftFoot},
      {ik->_RightFootAnchor, ik->_RightFootWeight, ik->_RightFootRotationWeight, AvatarIKGoal::RightFoot},
  };
  for (size_t anchored = 0; anchored < limbs.size(); ++anchored) {
    // This clears the anchors but not the weights. In the third round, for example, both hands
    // still carry 0.6 and 0.3 from their own rounds, yet their goals must read 0 because they have
    // no anchor.
    ik->RemoveAllAnchor();
    // Each round uses a different pose, so a goal left over from an earlier limb would not match:
    // round 2 has x = 0.2 and a turn of 50 degrees.
    const V where{0.1f * static_cast<float>(anchored), 1.5f, 0.2f};
    const zr::Quaternion turn = zr::Quaternion::Euler(0, 0, 30.0f + 10.0f * static_cast<float>(anchored));
    limbs[anchored].anchor = Anchor("Anchor", where, turn);
    limbs[anchored].weight = 0.6f;
    limbs[anchored].rotationWeight = 0.3f;
    Frames(1);
    for (size_t i = 0; i < limbs.size(); ++i) {
      // The slot follows the goal's enum value, not the row's place in the table.
      const IKProbe::Goal& g = probe->goals[static_cast<size_t>(limbs[i].goal)];
      if (i == anchored) {
        EXPECT_FLOAT_EQ(g.positionWeight, 0.6f) << "limb " << i;
        EXPECT_FLOAT_EQ(g.rotationWeight, 0.3f) << "limb " << i;
        EXPECT_LT(V::Distance(g.position, where), 1e-5f) << "limb " << i;
        EXPECT_LT(zr::Quaternion::Angle(g.rotation, turn), 1e-2f) << "limb " << i;
      } else {
        // Left to the animation.
        EXPECT_EQ(g.positionWeight, 0.0f) << "limb " << i << " with limb " << anchored << " anchored";
        EXPECT_EQ(g.rotationWeight, 0.0f) << "limb " << i << " with limb " << anchored << " anchored";
      }
    }
  }
  // One pass for each of the four frames; a second pass in a frame would show up here.
  EXPECT_EQ(probe->passes, 4);
}

// The grips are children of a handle that moves before each frame, so the hands must follow the
// grips' world positions of that same frame, without lagging behind. In the last round the handle
// is at (0, -0.09, 0.09), which puts the left grip at (-0.3, 1.81, 0.19). The weights keep their
// defaults, which have to pull the hands all the way.
TEST_F(HumanAnimatorIKTest, TheHandsHoldTheGripsAsTheyMove) {
  zr::SceneObject* handle = zr::SceneObject::Create("Handle");
  zr::SceneObject* left = zr::SceneObject::Create("GripLeft", &handle->transform());
  zr::SceneObject* right = zr::SceneObject::Create("GripRight", &handle->transform());
  left->transform().SetLocalPosition({-0.3f, 1.9f, 0.1f});
  right->transform().SetLocalPosition({0.3f, 1.9f, 0.1f});
  ik->_LeftHandAnchor = left;
  ik->_RightHandAnchor = right;
  for (int frame = 0; frame < 10; ++frame) {
    handle->transform().SetPosition(
        {0, -0.01f * static_cast<float>(frame), 0.01f * static_cast<float>(frame)});
    Frames(1);
    EXPECT_LT(V::Distance(Bone(HumanBodyBones::LeftHand).position(), left->transform().position()), 1e-3f)
        << frame;
    EXPECT_LT(V::Distance(Bone(HumanBodyBones::RightHand).position(), right->transform().position()), 1e-3f)
        << frame;
  }
  // A disabled animator runs no IK pass: physics may take the bones.
  animator->SetEnabled(false);
  const int passes = probe->passes;
  Frames(3);
  EXPECT_EQ(probe->passes, passes);
}

// The second value of the weight data is the head's share, and it is the only thing that changes
// between the two halves. The target has equal x and z, so from the vertical axis it lies 45
// degrees off +z. A head that looks at it is within half a degree, while one left to the idle clip
// stays more than 20 degrees away.
TEST_F(HumanAnimatorIKTest, TheHeadLooksAtItsAnchorWithTheWeightsOfItsData) {
  Frames(1);
  const V target{1.5f, 1.7f, 1.5f};
  ik->SetHeadAnchor(Anchor("Look", target));
  ik->SetHeadWeight(1);
  ik->SetHeadIkWeightData({0, 1, 0, 0});
  Frames(1);
  zr::Transform& head = Bone(HumanBodyBones::Head);
  EXPECT_LT(V::Angle(head.rotation() * V::forward, target - head.position()), 0.5f);

  // A head weight of 0 in the data leaves the animated head.
  ik->SetHeadIkWeightData({0, 0, 0, 0});
  Frames(1);
  EXPECT_GT(V::Angle(head.rotation() * V::forward, target - head.position()), 20.0f);
}

TEST_F(HumanAnimatorIKTest, SetAnchorSetsALimbsAnchorAndPositionWeightOnly) {
  zr::SceneObject* a = Anchor("A", {});
  // Points at the fields that a part should change. Head and the undefined value 9 have null
  // pointers, since SetAnchor must ignore both.
  struct Case {
    kIkAnchorPart part;
    zr::Ref<zr::SceneObject>* anchor;  // null: nothing may change
    float* weight;
    float* rotationWeight;
  };
  const std::vector<Case> cases = {
      {kIkAnchorPart::LeftHand, &ik->_LeftHandAnchor, &ik->_LeftHandWeight, &ik->_LeftHandRotationWeight},
      {kIkAnchorPart::RightHand, &ik->_RightHandAnchor, &ik->_RightHandWeight, &ik->_RightHandRotationWeight},
      {kIkAnchorPart::LeftFoot, &ik->_LeftFootAnchor, &ik->_LeftFootWeight, &ik->_LeftFootRotationWeight},
      {kIkAnchorPart::RightFoot, &ik->_RightFootAnchor, &ik->_RightFootWeight, &ik->_RightFootRotationWeight},
      {kIkAnchorPart::Head, nullptr, nullptr, nullptr},
      {static_cast<kIkAnchorPart>(9), nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    ik->RemoveAllAnchor();
    ik->SetAnchor(c.part, a, 0.25f);
    const int part = static_cast<int>(c.part);
    if (c.anchor) {
      EXPECT_EQ(c.anchor->get(), a) << part;
      EXPECT_EQ(*c.weight, 0.25f) << part;
      // SetAnchor was given 0.25, so a rotation weight still at its initial 1 shows that only the
      // position weight was written.
      EXPECT_EQ(*c.rotationWeight, 1.0f) << part;
    }
    // Compares field addresses, not contents. For the ignored parts c.anchor is null and matches
    // none of them, so all five anchors must be empty.
    for (auto* any : {&ik->_HeadAnchor, &ik->_LeftHandAnchor, &ik->_RightHandAnchor, &ik->_LeftFootAnchor,
                      &ik->_RightFootAnchor})
      if (any != c.anchor) {
        EXPECT_EQ(any->get(), nullptr) << part;
      }
  }
  // The call for Head passed 0.25 as well, and it must not have reached the head's weight.
  EXPECT_EQ(ik->_HeadWeight, 1.0f);

  // Clearing the anchors keeps the weights.
  ik->SetHeadAnchor(a);
  ik->RemoveAllAnchor();
  EXPECT_EQ(ik->_HeadAnchor.get(), nullptr);
  EXPECT_EQ(ik->_RightFootAnchor.get(), nullptr);
  // The 0.25 dates from the RightFoot case and has outlasted each RemoveAllAnchor since.
  EXPECT_EQ(ik->_RightFootWeight, 0.25f);
}

}  // namespace
