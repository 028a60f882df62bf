// The player the in-game scene spawns is the rider model hanging from the bar handle: his
// animator plays the hanging idle, and his hands stay on the handle's grips while it plays.
#include <gtest/gtest.h>

#include <string>

#include "engine/EngineComponents.h"
#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "game/GameComponents.h"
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
  zr::SceneObject* player = zr::Instantiate("Stage/Player/StandInPlayer");
  ASSERT_TRUE(player);
  zr::Transform* grips[] = {player->transform().Find("Handle/GripLeft"),
                            player->transform().Find("Handle/GripRight")};
  zr::Transform* rider = player->transform().Find("Rider");
  ASSERT_TRUE(grips[0] && grips[1] && rider);
  auto* animator = rider->sceneObject().GetComponent<zr::Animator>();
  ASSERT_TRUE(animator);
  zr::Transform* hands[] = {animator->GetBoneTransform(zr::HumanBodyBones::LeftHand),
                            animator->GetBoneTransform(zr::HumanBodyBones::RightHand)};
  ASSERT_TRUE(hands[0] && hands[1]);

  const float scale = player->transform().lossyScale().x;
  for (int frame = 0; frame < 120; frame += 15) {  // across the two-second loop
    Frames(15);
    SCOPED_TRACE("frame " + std::to_string(frame + 15));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    for (int side = 0; side < 2; ++side) {
      // A hand's bone sits at the wrist, a hand's breadth from the bar it holds.
      const float apart = (hands[side]->position() - grips[side]->position()).magnitude();
      EXPECT_LT(apart, 0.15f * scale) << (side == 0 ? "left" : "right");
    }
  }
}

}  // namespace
}  // namespace ziprail
