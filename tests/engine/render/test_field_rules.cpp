// Values a template writes into render fields obey the setters' rules.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderComponents.h"
#include "support/EngineFixture.h"
#include "support/FieldRules.h"

namespace zr {
namespace {

using test::FieldRule;

// Gives the rows below a registry that knows the render components; the base fixture is set up
// first, and registration comes after it.
class RenderFieldRulesTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterRenderComponents(ComponentRegistry::Instance());
  }
};

TEST_F(RenderFieldRulesTest, TemplatesWriteWhatTheSettersWould) {
  // Each row ties the text a template holds to the setter argument, the getter and the expected
  // result: a field of view of 500 ends at 179 and -10 at 0.01, while shadow strength stays within
  // 0 to 1.
  const test::FieldRuleRow rows[] = {
      FieldRule("fieldOfView", "500", &Camera::SetFieldOfView, 500.f, &Camera::fieldOfView, 179.f),
      FieldRule("fieldOfView", "-10", &Camera::SetFieldOfView, -10.f, &Camera::fieldOfView, 0.01f),
      FieldRule("shadowStrength", "3", &Light::SetShadowStrength, 3.f, &Light::shadowStrength, 1.f),
      FieldRule("shadowStrength", "-1", &Light::SetShadowStrength, -1.f, &Light::shadowStrength, 0.f),
  };
  for (const auto& row : rows) row.Check();
}

}  // namespace
}  // namespace zr
