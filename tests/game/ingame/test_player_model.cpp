// The player the in-game scene spawns wears the rider model over his ragdoll: hanging from the
// bar handle, the model's hands stay on the grips through the idle, and through a fall its bones
// turn with the bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/EngineComponents.h"
#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint.h"
#include "engine/render/Renderer.h"
#include "game/GameComponents.h"
#include "game/ingame/view/HumanBodyViews.h"
#include "game/ingame/view/RagdollSkinFollower.h"
#include "support/EngineFixture.h"
#include "support/RepoResources.h"

namespace ziprail {
namespace {

class PlayerModelTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    savedRoot = zr::Resources::Root();
    zr::Resources::SetRoot(zr::test::RepoResources());
    zr::RegisterEngineComponents(zr::ComponentRegistry::Instance());
    RegisterGameComponents(zr::ComponentRegistry::Instance());
  }
  void TearDown() override {
    EngineTest::TearDown();
    zr::Resources::SetRoot(savedRoot);
  }
  std::string savedRoot;
};

TEST_F(PlayerModelTest, TheRiderHangsFromTheHandleWithHisHandsOnItsGrips) {
  zr::SceneObject* player = zr::Instantiate("Stage/Player/Male");
  ASSERT_TRUE(player);
  zr::Transform* grips[] = {player->transform().Find("Handle/GripLeft"),
                            player->transform().Find("Handle/GripRight")};
  zr::Transform* skin = player->transform().Find("Skin");
  ASSERT_TRUE(grips[0] && grips[1] && skin);
  auto* animator = skin->sceneObject().GetComponent<zr::Animator>();
  ASSERT_TRUE(animator);
  zr::Transform* hands[] = {animator->GetBoneTransform(zr::HumanBodyBones::LeftHand),
                            animator->GetBoneTransform(zr::HumanBodyBones::RightHand)};
  ASSERT_TRUE(hands[0] && hands[1]);

  const float scale = player->transform().lossyScale().x;
  for (int frame = 0; frame < 120; frame += 15) {  // across the two-second idle loop
    Frames(15);
    SCOPED_TRACE("frame " + std::to_string(frame + 15));
    for (int side = 0; side < 2; ++side) {
      // The model's hand bone sits at the wrist, a hand's breadth from the bar it holds.
      const float apart = (hands[side]->position() - grips[side]->position()).magnitude();
      EXPECT_LT(apart, 0.15f * scale) << (side == 0 ? "left" : "right");
    }
  }
}

TEST_F(PlayerModelTest, TheDefaultRidersModelFollowsHisRagdollThroughAFall) {
  for (const char* path : {"Stage/Player/Male", "Stage/Player/Prisoner"}) {
    SCOPED_TRACE(path);
    zr::SceneObject* player = zr::Instantiate(path, zr::Vector3(0, 5, 0), zr::Quaternion::identity);
    ASSERT_TRUE(player);
    Frames(2);
    zr::Transform* skin = player->transform().Find("Skin");
    ASSERT_TRUE(skin);
    auto* follower = skin->sceneObject().GetComponent<App::Game::View::RagdollSkinFollower>();
    ASSERT_TRUE(follower);
    ASSERT_EQ(follower->pairs().size(), App::Game::View::RagdollSkinFollower::MappedBones().size());
    auto* animator = skin->sceneObject().GetComponent<zr::Animator>();
    ASSERT_TRUE(animator);
    EXPECT_FALSE(animator->enabled()) << "posed once, then the bodies lead";
    // Only the model is drawn: the bodies keep their colliders, their meshes are off.
    for (auto* renderer :
         player->transform().Find("Rider")->sceneObject().GetComponentsInChildren<zr::Renderer>())
      EXPECT_FALSE(renderer->enabled()) << renderer->sceneObject().name();

    const float scale = player->transform().lossyScale().x;
    const char* sides[] = {"Left", "Right"};
    zr::Vector3 handInArm[2];  // the model's wrist in the ragdoll's lower arm, as he hangs
    auto expectHandsOnTheLowerArms = [&](const char* when) {
      for (int i = 0; i < 2; ++i) {
        const char* side = sides[i];
        zr::Transform* hand = animator->GetBoneTransform(
            std::string(side) == "Left" ? zr::HumanBodyBones::LeftHand : zr::HumanBodyBones::RightHand);
        // The end of the ragdoll's lower arm, where its hand sits (the hand object itself is
        // the ragdoll animator's to move).
        zr::Transform* lower = player->transform().Find(std::string("Rider/Hips/Chest/") + side +
                                                        "UpperArm/" + side + "LowerArm");
        ASSERT_TRUE(hand && lower);
        const zr::Vector3 end = lower->TransformPoint(zr::Vector3(0, 0.29f, 0));
        // The model's forearm is a little shorter than the body's capsule reaches.
        EXPECT_LT((hand->position() - end).magnitude(), 0.1f * scale) << when << ", " << side;
        const zr::Vector3 inArm = lower->InverseTransformPoint(hand->position());
        if (std::string(when) == "hanging") handInArm[i] = inArm;
        EXPECT_LT((inArm - handInArm[i]).magnitude(), 1e-3f)
            << when << ", " << side << ": the wrist slid off the arm";
      }
    };
    auto expectBonesOnTheBodies = [&](const char* when) {
      for (const auto& pair : follower->pairs()) {
        const zr::Quaternion want = pair.body->rotation() * pair.offset;
        const zr::Quaternion got = pair.bone->rotation();
        const float sign =
            (want.x * got.x + want.y * got.y + want.z * got.z + want.w * got.w) < 0 ? -1.f : 1.f;
        const float diff = std::fabs(want.x - sign * got.x) + std::fabs(want.y - sign * got.y) +
                           std::fabs(want.z - sign * got.z) + std::fabs(want.w - sign * got.w);
        EXPECT_LT(diff, 1e-4f) << when << ", " << pair.bone->sceneObject().name();
        const zr::Vector3 at = pair.body->position() + pair.body->rotation() * pair.position;
        EXPECT_LT((pair.bone->position() - at).magnitude(), 1e-4f)
            << when << ", " << pair.bone->sceneObject().name();
      }
    };
    expectHandsOnTheLowerArms("hanging");

    auto* body = player->GetComponentInChildren<App::Game::View::HumanSimpleBodyView>();
    ASSERT_TRUE(body);
    zr::Transform* hips = player->transform().Find("Rider/Hips");
    body->PlayStart();
    engine->RunSeconds(0.5f);
    const float hanging = hips->position().y;
    body->Fall();
    engine->RunSeconds(1.f);
    ASSERT_LT(hips->position().y, hanging - 0.8f) << "the ragdoll fell";
    expectBonesOnTheBodies("fallen");
    expectHandsOnTheLowerArms("fallen");
    zr::Destroy(player);
    Frames(1);
  }
}

}  // namespace
}  // namespace ziprail
