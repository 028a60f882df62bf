// Values a template writes into interface fields obey the setters' rules.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "support/EngineFixture.h"
#include "support/FieldRules.h"

namespace zr {
namespace {

using test::FieldRule;

// Adds the render and interface component types to the plain engine fixture, so that template text
// naming them can be turned into components.
class UiFieldRulesTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterRenderComponents(ComponentRegistry::Instance());
    RegisterUiComponents(ComponentRegistry::Instance());
  }
};

TEST_F(UiFieldRulesTest, TemplatesWriteWhatTheSettersWould) {
  // Read from a fresh scaler rather than written out, so the row for the refused width of 0 holds
  // whatever the default is.
  const Vector2 defaultResolution = CanvasScaler().referenceResolution();
  // A row pairs the text a template would hold with the setter, the same value as an argument, the
  // getter and the result expected. Out-of-range values with a nearest limit go to it: a match of
  // 2 becomes 1, an alpha of -1 becomes 0, a maximum size of 5000 becomes 1000.
  const test::FieldRuleRow rows[] = {
      // A refused value leaves the field as it was.
      FieldRule("referenceResolution", "[0, 600]", &CanvasScaler::SetReferenceResolution, Vector2(0, 600),
                &CanvasScaler::referenceResolution, defaultResolution),
      FieldRule("matchWidthOrHeight", "2", &CanvasScaler::SetMatchWidthOrHeight, 2.f,
                &CanvasScaler::matchWidthOrHeight, 1.f),
      FieldRule("scaleFactor", "0", &CanvasScaler::SetScaleFactor, 0.f, &CanvasScaler::scaleFactor, 1.f),
      FieldRule("alpha", "-1", &CanvasGroup::SetAlpha, -1.f, &CanvasGroup::alpha, 0.f),
      FieldRule("fillAmount", "1.5", &Image::SetFillAmount, 1.5f, &Image::fillAmount, 1.f),
      FieldRule("aspectRatio", "-2", &AspectRatioFitter::SetAspectRatio, -2.f,
                &AspectRatioFitter::aspectRatio, AspectRatioFitter().aspectRatio()),
      FieldRule("fontSize", "-5", &Text::SetFontSize, -5, &Text::fontSize, 0),
      FieldRule("maxSize", "5000", &Text::SetResizeTextMaxSize, 5000, &Text::resizeTextMaxSize, 1000),
  };
  for (const auto& row : rows) row.Check();
}

}  // namespace
}  // namespace zr
