// Values a template writes into 2D physics fields obey the setters' rules,
// and the world reads them so.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Template.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2DComponents.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "support/EngineFixture.h"
#include "support/FieldRules.h"

namespace zr {
namespace {

using test::FieldRule;

// Registration adds the 2D component types to the registry, so the type names used in a template,
// such as "Rigidbody2D", can be found. The base set-up runs first.
class Physics2DFieldRulesTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterPhysics2DComponents(ComponentRegistry::Instance());
  }
};

// Each row gives a field name, its JSON text, the setter with the same value as a typed argument,
// the getter, and the value both ways should end in. Bad numbers are corrected and not rejected: a
// mass of -5 becomes kMinMass, a drag of -3 becomes 0, and a radius of -2 loses its sign and
// becomes 2.
TEST_F(Physics2DFieldRulesTest, TemplatesWriteWhatTheSettersWould) {
  const test::FieldRuleRow rows[] = {
      FieldRule("mass", "-5", &Rigidbody2D::SetMass, -5.f, &Rigidbody2D::mass, Rigidbody2D::kMinMass),
      FieldRule("mass", "3", &Rigidbody2D::SetMass, 3.f, &Rigidbody2D::mass, 3.f),
      FieldRule("drag", "-3", &Rigidbody2D::SetDrag, -3.f, &Rigidbody2D::drag, 0.f),
      FieldRule("angularDrag", "-1", &Rigidbody2D::SetAngularDrag, -1.f, &Rigidbody2D::angularDrag, 0.f),
      FieldRule("bodyType", "\"Kinematic\"", &Rigidbody2D::SetBodyType, RigidbodyType2D::Kinematic,
                &Rigidbody2D::bodyType, RigidbodyType2D::Kinematic),
      FieldRule("radius", "-2", &CircleCollider2D::SetRadius, -2.f, &CircleCollider2D::radius, 2.f),
      FieldRule("size", "[-1, 2]", &BoxCollider2D::SetSize, Vector2(-1, 2), &BoxCollider2D::size,
                Vector2(1, 2)),
  };
  for (const auto& row : rows) row.Check();
}

TEST_F(Physics2DFieldRulesTest, AStaticBodyFromATemplateStaysWhereItIs) {
  auto t = Template::Parse(R"({"name": "Post", "position": [2, 3, 0], "components": [
      {"type": "Rigidbody2D", "bodyType": "Static"}, {"type": "BoxCollider2D", "size": [1, 4]}]})",
                           "post.json");
  ASSERT_TRUE(t);
  SceneObject* post = Instantiate(*t);
  ASSERT_NE(post, nullptr);
  // Thirty frames of 0.02 make 0.6 s, in which a falling body would drop about 1.8 units, so an
  // exact match shows that the body type took effect.
  engine->SetFixedFrameTime(0.02f);
  Frames(30);
  EXPECT_EQ(post->transform().position(), Vector3(2, 3, 0));
}

}  // namespace
}  // namespace zr
