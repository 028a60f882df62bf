/*
 * Builds a jointed rig from JSON text, copies it twice from the template and once from a live
 * copy, and checks after 60 frames that each arm still hangs from the handle of its own copy. The
 * fixture registers the physics components first, because the text refers to them by type name.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace zr {
namespace {

// A handle with a trigger, and an arm hanging from it by a fixed joint whose
// connected body is a path inside the template.
constexpr const char* kRig = R"({
  "name": "Rig",
  "components": [
    {"type": "Rigidbody", "isKinematic": true},
    {"type": "BoxCollider", "isTrigger": true, "size": [0.4, 0.2, 0.2]}
  ],
  "children": [{
    "name": "Arm", "position": [0, -0.5, 0],
    "components": [
      {"type": "FixedJoint", "connectedBody": "."},
      {"type": "CapsuleCollider", "radius": 0.1, "height": 0.8, "center": [0, -0.3, 0]},
      {"type": "Rigidbody", "mass": 2}
    ]
  }]
})";

class PhysicsTemplateTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterPhysicsComponents(ComponentRegistry::Instance());
  }
};

TEST_F(PhysicsTemplateTest, CopiesOfAJointedTemplateEachHangFromTheirOwnHandle) {
  TemplateError error;
  auto rig = Template::Parse(kRig, "rig.json", &error);
  ASSERT_TRUE(rig) << error.ToString();
  SceneObject* a = Instantiate(*rig, Vector3(0, 5, 0), Quaternion::identity);
  SceneObject* b = Instantiate(*rig, Vector3(3, 5, 0), Quaternion::identity);
  ASSERT_TRUE(a && b);
  SceneObject* c = Instantiate(*b);  // a clone of a live copy
  // Moved before any frame runs, so the clone's joint has to hold at the new place and not at b's.
  c->transform().SetPosition({6, 5, 0});
  auto* arm = a->transform().Find("Arm")->sceneObject().GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(arm->mass(), 2.f);
  EXPECT_TRUE(a->GetComponent<Collider>()->isTrigger());

  Frames(60);

  for (SceneObject* rigCopy : {a, b, c}) {
    Transform& armT = *rigCopy->transform().Find("Arm");
    EXPECT_TRUE(armT.sceneObject().GetComponent<FixedJoint>()->isHolding());
    // The template puts the arm 0.5 below its handle. The rigs stand 3 m apart, so an arm tied to
    // another copy's handle, or one that fell, could not stay within 0.05.
    EXPECT_NEAR(Vector3::Distance(armT.position(), rigCopy->transform().position() + Vector3(0, -0.5f, 0)), 0, 0.05f)
        << rigCopy->name();
  }
}

}  // namespace
}  // namespace zr
