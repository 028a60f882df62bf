// Animator fields written through the field list keep the setters' rules.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "support/AnimationFixture.h"
#include "support/FieldRules.h"

namespace zr {
namespace {

using AnimatorFieldRulesTest = test::AnimationTest;

// The bones are bound once and kept; turning the humanoid flag on through the
// field list (a field editor, a settings copy) must bind them again, as
// SetHumanoid does, or bones found by name stay missing.
TEST_F(AnimatorFieldRulesTest, TurningHumanoidOnInALiveAnimatorFindsItsBonesByName) {
  SceneObject* rig = SceneObject::Create("Rig");
  SceneObject* head =
      SceneObject::Create("Head", &SceneObject::Create("Neck", &rig->transform())->transform());
  auto* animator = rig->AddComponent<Animator>();
  ASSERT_EQ(animator->GetBoneTransform(HumanBodyBones::Head), nullptr);  // bound, not humanoid

  ASSERT_TRUE(test::WriteField(*animator, "humanoid", true));
  EXPECT_TRUE(animator->humanoid());
  EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head), &head->transform());

  ASSERT_TRUE(test::WriteField(*animator, "humanoid", false));
  EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head), nullptr);
}

}  // namespace
}  // namespace zr
