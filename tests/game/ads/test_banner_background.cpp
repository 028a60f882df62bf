/*
 * Checks the panel drawn behind the banner, first the view's arithmetic alone, then the presenter
 * that drives it. A loaded callback makes the presenter pass the banner's layout and the screen
 * density to the view, while the manager's banner show and hide switch the panel on and off. The
 * presenter ignores show and hide until the first load, but remembers the last state for it.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/MBBPresenter.h"
#include "game/ads/MBBView.h"
#include "support/AdManagerFixture.h"

namespace {

using namespace zr;
using MaxBannerBackground::Presenter::MBBPresenter;
using MaxBannerBackground::View::MBBView;
using services::AdCallbacks;
using services::AdFormat;

class BannerBackgroundTest : public test::AdManagerTest {
 protected:
  // The screen size is set before the presenter exists, since the presenter takes the canvas
  // reference resolution from it.
  void SetUp() override {
    AdManagerTest::SetUp();
    Screen::SetNativeSize(540, 960);
    root = SceneObject::Create("MaxBannerBackground");
    root->AddComponent<Canvas>();
    scaler = root->AddComponent<CanvasScaler>();
    panel = SceneObject::Create("Panel", &root->transform());
    view = panel->AddComponent<MBBView>();
  }
  void TearDown() override {
    // The presenter was given plain pointers to the view and the scaler, so it goes before the
    // base class tears down the engine.
    presenter.reset();
    AdManagerTest::TearDown();
  }
  SceneObject* root = nullptr;
  SceneObject* panel = nullptr;
  CanvasScaler* scaler = nullptr;
  MBBView* view = nullptr;
  std::unique_ptr<MBBPresenter> presenter;
};

TEST_F(BannerBackgroundTest, AdjustGrowsTheBannerRectangleByFourPixelsAboveAndBelow) {
  // In the first row the height is 50 * 1.5 + 8 = 83 and the y position -(590 * 1.5 - 4) = -881,
  // negative because layouts count downwards and the canvas upwards. The empty rectangle still
  // gets a height of 8. The rows share one panel, so Adjust must set values, not add to them.
  const std::pair<services::AdLayout, float> cases[] = {
      {{20, 590, 320, 50}, 1.5f}, {{45, 730, 320, 50}, 3.f}, {{0, 0, 0, 0}, 2.f}};
  for (const auto& [rect, d] : cases) {
    view->Adjust(rect, d);
    RectTransform& rt = EnsureRectTransform(*panel);
    EXPECT_FLOAT_EQ(rt.sizeDelta().x, rect.width * d);
    EXPECT_FLOAT_EQ(rt.sizeDelta().y, rect.height * d + 8);
    EXPECT_FLOAT_EQ(rt.anchoredPosition().x, rect.x * d);
    EXPECT_FLOAT_EQ(rt.anchoredPosition().y, -(rect.y * d - 4));
  }
}

TEST_F(BannerBackgroundTest, FollowsEveryLoadedBannerAndTheBannerShowAndHideFromTheFirstLoadOn) {
  SetUpManager();
  Scene* before = root->scene();
  presenter = std::make_unique<MBBPresenter>(view, scaler);
  EXPECT_NE(root->scene(), before) << "kept across scene loads";
  EXPECT_EQ(scaler->referenceResolution(), (Vector2{540, 960}));  // one canvas unit is one pixel

  manager->HideBanner();
  EXPECT_TRUE(panel->activeSelf()) << "untouched before the first load";

  // Layout and density must be in place before the callback, which reads them. The size is applied
  // although the panel ends up inactive.
  sdk->bannerLayout = {20, 590, 320, 50};
  sdk->density = 1.5f;
  sdk->Raise(AdFormat::Banner, &AdCallbacks::loaded, test::kBanner);
  EXPECT_FLOAT_EQ(EnsureRectTransform(*panel).sizeDelta().y, 83.f);
  EXPECT_FALSE(panel->activeSelf()) << "the banner was hidden before it loaded";
  manager->ShowBanner();
  EXPECT_TRUE(panel->activeSelf());
  manager->HideBanner();
  EXPECT_FALSE(panel->activeSelf());
  manager->ShowBanner();
  EXPECT_TRUE(panel->activeSelf());

  // A later load (a refresh of another size) moves the panel again.
  sdk->bannerLayout = {20, 600, 320, 40};
  sdk->Raise(AdFormat::Banner, &AdCallbacks::loaded, test::kBanner);
  // The height is 40 * 1.5 + 8 = 68.
  EXPECT_FLOAT_EQ(EnsureRectTransform(*panel).sizeDelta().y, 68.f);
  EXPECT_FLOAT_EQ(EnsureRectTransform(*panel).anchoredPosition().y, -(600 * 1.5f - 4));

  // The rectangle takes the banner's place, and the panel goes with the banner.
  manager->ShowRectangle();
  EXPECT_FALSE(panel->activeSelf());
  manager->HideRectangle();
  EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
