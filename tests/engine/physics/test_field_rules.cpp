// Values a template writes into physics fields obey the setters' rules.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "support/FieldRules.h"

namespace zr {
namespace {

using test::FieldRule;

class PhysicsFieldRulesTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterPhysicsComponents(ComponentRegistry::Instance());
  }
};

TEST_F(PhysicsFieldRulesTest, TemplatesWriteWhatTheSettersWould) {
  const test::FieldRuleRow rows[] = {
      FieldRule("mass", "-5", &Rigidbody::SetMass, -5.f, &Rigidbody::mass, Rigidbody::kMinMass),
      FieldRule("mass", "0", &Rigidbody::SetMass, 0.f, &Rigidbody::mass, Rigidbody::kMinMass),
      FieldRule("mass", "2.5", &Rigidbody::SetMass, 2.5f, &Rigidbody::mass, 2.5f),
      FieldRule("drag", "-3", &Rigidbody::SetDrag, -3.f, &Rigidbody::drag, 0.f),
      FieldRule("angularDrag", "-0.5", &Rigidbody::SetAngularDrag, -0.5f, &Rigidbody::angularDrag, 0.f),
      FieldRule("radius", "-2", &SphereCollider::SetRadius, -2.f, &SphereCollider::radius, 2.f),
      FieldRule("radius", "-0.25", &CapsuleCollider::SetRadius, -0.25f, &CapsuleCollider::radius, 0.25f),
      FieldRule("height", "-3", &CapsuleCollider::SetHeight, -3.f, &CapsuleCollider::height, 3.f),
      FieldRule("size", "[-1, 2, -3]", &BoxCollider::SetSize, Vector3(-1, 2, -3), &BoxCollider::size,
                Vector3(1, 2, 3)),
  };
  for (const auto& row : rows) row.Check();
}

// The world reads the fields as the rules left them: a template's negative
// mass is the lightest body, not a body that falls upwards or blows up.
TEST_F(PhysicsFieldRulesTest, ABodyWithANegativeMassFromATemplateFallsLikeTheLightestBody) {
  auto t = Template::Parse(R"({"name": "Ball", "position": [0, 10, 0], "components": [
      {"type": "Rigidbody", "mass": -5, "drag": -3}, {"type": "SphereCollider", "radius": -0.5}]})",
                           "ball.json");
  ASSERT_TRUE(t);
  SceneObject* ball = Instantiate(*t);
  ASSERT_NE(ball, nullptr);
  Frames(30);
  const float y = ball->transform().position().y;
  EXPECT_LT(y, 10.f);
  EXPECT_GT(y, 5.f);  // half a second of free fall, no drag: about 8.8
  EXPECT_FLOAT_EQ(ball->GetComponent<Rigidbody>()->mass(), Rigidbody::kMinMass);
}

}  // namespace
}  // namespace zr
