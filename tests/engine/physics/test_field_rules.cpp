// Values a template or a field editor writes into physics fields obey the
// setters' rules, and the world sees them.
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

// A field written into a live collider or body through the field list (as a
// field editor does) reaches the world like the setter's change: the shape
// and the body's settings are rebuilt before the next query or step.
TEST_F(PhysicsFieldRulesTest, AFieldWrittenIntoALiveColliderOrBodyReachesTheWorld) {
  SceneObject* ball = SceneObject::Create("Ball");
  auto* sphere = ball->AddComponent<SphereCollider>();
  ASSERT_FLOAT_EQ(sphere->bounds().extents.x, 0.5f);
  ASSERT_TRUE(test::WriteField(*sphere, "radius", -2.f));
  EXPECT_FLOAT_EQ(sphere->bounds().extents.x, 2.f);
  ASSERT_TRUE(test::WriteField(*sphere, "center", Vector3(0, 3, 0)));
  EXPECT_FLOAT_EQ(sphere->bounds().center.y, 3.f);

  auto* body = ball->AddComponent<Rigidbody>();
  ASSERT_TRUE(test::WriteField(*body, "useGravity", false));
  Frames(30);
  EXPECT_FLOAT_EQ(ball->transform().position().y, 0.f);  // no gravity: the ball stays put
}

}  // namespace
}  // namespace zr
