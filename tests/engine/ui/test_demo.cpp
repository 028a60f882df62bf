/*
 * Loads a whole interface from a template and checks it end to end: components found by path, the
 * batches built for drawing, and a tap that reaches the button. The steps depend on their order:
 * component types are registered before the template is instantiated, and a frame runs before
 * layout is read or a touch is sent.
 */
#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/UiFixture.h"

namespace zr::test {
namespace {

class UiDemoTest : public UiTest {};

// The demo content loads, draws every kind of element and its button answers taps.
TEST_F(UiDemoTest, DemoTemplateDrawsAndItsButtonClicks) {
  RegisterEngineComponents(ComponentRegistry::Instance());
  Screen::SetNativeSize(1080, 1920);  // twice the reference: everything doubles
  SceneObject* root = Instantiate("Examples/UiDemo");
  ASSERT_NE(root, nullptr);
  Frames(1);

  Image* bar = root->transform().Find("Panel/BarBack/Bar")->sceneObject().GetComponent<Image>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->type(), ImageType::Filled);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.6f);
  Text* title = root->transform().Find("Panel/Title")->sceneObject().GetComponent<Text>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->layout().glyphs.size(), 11u);

  UiDrawList list;
  UiSystem::BuildDrawList(list);
  bool glyphs = false;
  for (auto& b : list.batches) glyphs = glyphs || b.alphaOnlyTexture;
  EXPECT_TRUE(glyphs);
  EXPECT_GE(list.batches.size(), 3u);

  auto* button = root->transform().Find("Button")->sceneObject().GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  int clicks = 0;
  auto sub = button->OnClickAsObservable().Subscribe([&] { ++clicks; });
  // The button's centre lies 96 + 48 = 144 canvas units above the bottom edge; at scale 2 that is
  // pixel y 288, and x 540 is half the 1080 width.
  const Vector2 centre{540.f, (96.f + 48.f) * 2.f};
  Tap(centre, centre);
  EXPECT_EQ(clicks, 1);
  Tap({540.f, 1000.f}, {540.f, 1000.f});  // empty middle of the screen
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace zr::test
