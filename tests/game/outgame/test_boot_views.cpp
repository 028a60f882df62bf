// The small views around boot: canvas scale, safe-area margins, the
// spinner, the transition cover, the offline modal, and the consent
// controls of a settings panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Material.h"
#include "engine/services/PrivacyTracking.h"
#include "engine/services/SystemBrowser.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"
#include "game/consent/PrivacyTrackingConsent.h"
#include "game/consent/PrivacyTrackingConsentPrefs.h"
#include "game/consent/TrackingButtons.h"
#include "game/outgame/BootViews.h"
#include "support/GameRunFixture.h"
#include "support/LogCapture.h"

namespace App::Core {
namespace {

using Quor::PQuor::PrivacyTrackingConsentPrefs;

// Gives each test an empty scene for the objects it creates, without going through boot.
class BootViewsTest : public ziprail::test::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    engine->scenes().CreateScene("Views");
  }
};

// The cases fit a straight line in height over width, from 0 at 16:9 to 1 at 4:3, clamped at both
// ends. For 1080x1620 that is (1.778 - 1.5) / (1.778 - 1.333) = 0.625, and 1080x2400 stays at 0. A
// width of zero gives 0 instead of a division by zero.
TEST(CanvasScale, MatchesWidthOnTallScreensAndHeightOnSquarerOnes) {
  struct Case {
    float width, height, match;
  } cases[] = {{1536, 2048, 1.f}, {1080, 2400, 0.f}, {1080, 1920, 0.f}, {1080, 1620, 0.625f}, {0, 100, 0.f}};
  for (const Case& c : cases)
    EXPECT_NEAR(View::CanvasScalePresenter::MatchFor(c.width, c.height), c.match, 1e-4)
        << c.width << "x" << c.height;
}

TEST_F(BootViewsTest, TheCanvasScaleIsSetWhenTheComponentIsMade) {
  zr::Screen::SetNativeSize(1536, 2048);
  auto* canvas = zr::SceneObject::Create("Canvas");
  // Kept inactive until the scaler is wired, since the presenter does its work when it comes alive
  // and needs the reference by then.
  canvas->SetActive(false);
  canvas->AddComponent<zr::Canvas>();
  auto* scaler = canvas->AddComponent<zr::CanvasScaler>();
  // Starts at the opposite value, so the 1 found at the end can only come from the presenter.
  scaler->SetMatchWidthOrHeight(0.f);
  canvas->AddComponent<View::CanvasScalePresenter>()->_canvasScaler = zr::Ref<zr::CanvasScaler>(scaler);
  canvas->SetActive(true);
  EXPECT_NEAR(scaler->matchWidthOrHeight(), 1.f, 1e-4);
}

// Runs the same stretched rectangle through three screens, each with its own pair of margins, so
// that a wrong choice shows up as a wrong number.
TEST_F(BootViewsTest, TheSafeAreaPicksTheMarginsByNotchAndOrientation) {
  struct Case {
    const char* name;
    // On the 960 px high screen, {0, 60, 540, 840} leaves 60 px free at the bottom and 960 - 900 =
    // 60 px at the top.
    zr::Rect safeArea;  // native pixels; empty: the whole screen
    zr::ScreenOrientation orientation;
    float top, bottom;
  } cases[] = {
      {"no notch", {}, zr::ScreenOrientation::Portrait, 10, 20},
      {"notch, portrait", {0, 60, 540, 840}, zr::ScreenOrientation::Portrait, 88, 34},
      {"notch, landscape", {0, 60, 540, 840}, zr::ScreenOrientation::LandscapeLeft, 5, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Screen state is global and outlives a case, so size, safe area and orientation are all set
    // again each time round.
    zr::Screen::SetNativeSize(540, 960);
    zr::Screen::SetNativeSafeArea(c.safeArea);
    zr::Screen::SetOrientation(c.orientation);
    auto* object = zr::SceneObject::Create("Area");
    object->SetActive(false);
    auto& rect = zr::EnsureRectTransform(*object);
    // Anchors at the parent's corners and zero offsets make the offsets read directly as margins
    // from the edges.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    auto* adjust = object->AddComponent<MardleLib::AdjustResolutionRectTransform>();
    // The first two numbers are top and bottom. The 99s stand in the places for the sides and
    // would show up in the x offsets if they were applied.
    adjust->NormalOffset = {10, 20, 99, 99};
    adjust->iPhoneXPortraitOffset = {88, 34, 99, 99};
    adjust->iPhoneXLandscapeOffset = {5, 7, 99, 99};
    object->SetActive(true);
    engine->RunFrames(1);
    // The upper offset is measured from the top edge and points inward when negative, so a top
    // margin of 88 reads as -88, while the bottom margin keeps its sign.
    EXPECT_FLOAT_EQ(rect.offsetMax().y, -c.top);
    EXPECT_FLOAT_EQ(rect.offsetMin().y, c.bottom);
    EXPECT_FLOAT_EQ(rect.offsetMin().x, 0.f) << "left and right are not applied";
    EXPECT_FLOAT_EQ(rect.offsetMax().x, 0.f);
  }
}

TEST_F(BootViewsTest, TheSpinnerTurnsByItsSpeedTimesTheFrameTime) {
  auto* object = zr::SceneObject::Create("Spinner");
  object->AddComponent<Rotator>()->angularSpeed = {0, 0, 90};
  // 60 frames of 1/60 s at 90 degrees a second make a quarter turn; the tolerance takes up
  // rounding in the frame times.
  engine->RunFrames(60);
  EXPECT_NEAR(object->transform().localEulerAngles().z, 90.f, 0.5f);
}

// Follows the cover's _Threshold, where 1 is fully covered and 0 fully revealed, through one
// reveal and one cover.
TEST_F(BootViewsTest, TheCoverRevealsThenHidesAndCoversThenStays) {
  auto black = std::make_shared<zr::Material>("TransitionCover");
  zr::Material::Register("Test/CoverBlack", black);
  zr::Material::Register("Test/CoverSoft", std::make_shared<zr::Material>("TransitionCover"));
  auto* root = zr::SceneObject::Create("Transitions");
  auto* coverObject = zr::SceneObject::Create("Cover", &root->transform());
  auto* cover = coverObject->AddComponent<zr::Image>();
  auto* transitions = root->AddComponent<MardleLib::SceneTransitionsController>();
  transitions->_mCoverImage = zr::Ref<zr::Image>(cover);
  transitions->_Materials = {"Test/CoverBlack", "Test/CoverSoft"};
  using kType = MardleLib::SceneTransitionsController::kType;
  transitions->SetType(kType::Black);
  ASSERT_NE(cover->material(), nullptr);
  // The transition writes _Threshold into the material, so working on the registered one would
  // change it for every other user.
  EXPECT_NE(cover->material(), black) << "the cover gets its own copy";

  transitions->PrepareTransitionIn();
  EXPECT_FLOAT_EQ(cover->material()->GetFloat("_Threshold"), 1.f);
  int revealed = 0;
  transitions->TransitionIn(0.5f, [&] { ++revealed; });
  // 15 frames are 0.25 s, half of the transition. Only the open range is checked, which leaves the
  // easing free.
  engine->RunFrames(15);
  const float half = cover->material()->GetFloat("_Threshold");
  EXPECT_GT(half, 0.f);
  EXPECT_LT(half, 1.f);
  // 35 frames in all, about 0.58 s, are past the 0.5 s. The callback must have come exactly once,
  // not on each frame after the end.
  engine->RunFrames(20);
  EXPECT_EQ(revealed, 1);
  EXPECT_FLOAT_EQ(cover->material()->GetFloat("_Threshold"), 0.f);
  EXPECT_FALSE(coverObject->activeSelf());

  int covered = 0;
  transitions->TransitionOut(0.5f, [&] { ++covered; });
  // The reveal switched the cover off, so covering has to switch it on again at once, or nothing
  // would be drawn.
  EXPECT_TRUE(coverObject->activeSelf());
  engine->RunFrames(35);
  EXPECT_EQ(covered, 1);
  EXPECT_FLOAT_EQ(cover->material()->GetFloat("_Threshold"), 1.f);
  // Unlike the reveal, covering leaves the object on, so the screen stays hidden until Disable()
  // is called.
  EXPECT_TRUE(coverObject->activeSelf());
  transitions->Disable();
  EXPECT_FALSE(coverObject->activeSelf());
}

TEST_F(BootViewsTest, TheOfflineModalClosesAndSaysSo) {
  auto* modal = zr::SceneObject::Create("Offline")->AddComponent<Controller::UIOfflineModalController>();
  int closed = 0;
  modal->DelegateOnClose = [&] { ++closed; };
  modal->Show();
  EXPECT_TRUE(modal->sceneObject().activeSelf());
  // One click has to do both: hide the modal and tell its owner, once.
  modal->OnClickOk();
  EXPECT_FALSE(modal->sceneObject().activeSelf());
  EXPECT_EQ(closed, 1);
}

// Takes the place of the system browser, keeps each URL and reports success, so no real browser
// opens during the test.
class RecordingBrowser final : public zr::services::ISystemBrowser {
 public:
  bool OpenUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

// First a switch made while consent is open, clicked with no consent object registered; then a
// second one made after both are in place, clicked off and on again.
TEST_F(BootViewsTest, TheTrackingSwitchShowsOnceSettledAndFlipsEveryToolAtOnce) {
  auto sdks = std::make_shared<zr::services::DesktopTrackingSdks>();
  zr::services::InstallTrackingSdks(sdks);
  // Builds one switch with its on and off pictures, activates it only after the references are
  // set, and runs a frame before the caller looks at it.
  auto make = [&] {
    auto* object = zr::SceneObject::Create("Switch");
    object->SetActive(false);
    object->AddComponent<zr::Image>();
    auto* button = object->AddComponent<zr::Button>();
    auto* toggle = zr::SceneObject::Create("Toggle", &object->transform());
    auto* on = zr::SceneObject::Create("On", &toggle->transform());
    auto* off = zr::SceneObject::Create("Off", &toggle->transform());
    auto* sw = object->AddComponent<Quor::QuorL::ApproveTrackingButton>();
    sw->_toggleObject = zr::Ref<zr::SceneObject>(toggle);
    sw->_btnOnObject = zr::Ref<zr::SceneObject>(on);
    sw->_btnOffObject = zr::Ref<zr::SceneObject>(off);
    object->SetActive(true);
    engine->RunFrames(1);
    return std::tuple{button, toggle, on, off};
  };
  {
    auto [button, toggle, on, off] = make();
    EXPECT_FALSE(toggle->activeSelf()) << "hidden while the question is open";
    zr::test::LogCapture log(/*enable=*/true);
    button->onClick().OnNext(zr::Unit{});
    // Tracking counts as approved until it is refused, which is also why the second switch starts
    // with its on picture.
    EXPECT_TRUE(PrivacyTrackingConsentPrefs::IsTrackingApproved()) << "no consent object: nothing changes";
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back().second, "PrivacyTrackingConsent is null");
  }
  // Marks the question as settled; a switch made from here on shows its toggle.
  PrivacyTrackingConsentPrefs::SetConsentDialogShown();
  // Registered only now, so that the click above met the null case. Its two tools match the two
  // SDKs checked below.
  Quor::QuorL::PrivacyTrackingConsent::Register(std::make_shared<Quor::QuorL::PrivacyTrackingConsent>(
      Quor::PQuor::PrivacyTrackingTools{std::make_shared<Quor::PQuor::GameAnalyticsPrivacyTrackingTool>(),
                                        std::make_shared<Quor::PQuor::MaxPrivacyTrackingTool>("k")},
      Quor::PQuor::PrivacyTrackingDeveloperInfo{}, "Consent/ConsentDialog"));
  auto [button, toggle, on, off] = make();
  EXPECT_TRUE(toggle->activeSelf());
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  button->onClick().OnNext(zr::Unit{});
  // One click has to change the stored choice, both SDKs and the picture together; if one lagged
  // behind, the switch would show something other than what is in force.
  EXPECT_FALSE(PrivacyTrackingConsentPrefs::IsTrackingApproved());
  EXPECT_FALSE(sdks->IsOptedIn(zr::services::TrackingSdk::GameAnalytics));
  EXPECT_FALSE(sdks->IsOptedIn(zr::services::TrackingSdk::AdMediation));
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());
  button->onClick().OnNext(zr::Unit{});
  EXPECT_TRUE(PrivacyTrackingConsentPrefs::IsTrackingApproved());
  EXPECT_TRUE(sdks->IsOptedIn(zr::services::TrackingSdk::GameAnalytics));
  EXPECT_TRUE(on->activeSelf());
}

TEST_F(BootViewsTest, ThePrivacyPolicyButtonOpensThePolicy) {
  auto browser = std::make_shared<RecordingBrowser>();
  // Installed before the click, so the button finds the recorder and not the platform's browser.
  zr::services::InstallSystemBrowser(browser);
  auto* object = zr::SceneObject::Create("Policy");
  object->SetActive(false);
  object->AddComponent<zr::Image>();
  auto* button = object->AddComponent<zr::Button>();
  object->AddComponent<MardleLib::BtnPrivacyPolicy>();
  object->SetActive(true);
  engine->RunFrames(1);
  button->onClick().OnNext(zr::Unit{});
  // Compares the whole list, so a second opening from the same click would fail too.
  EXPECT_EQ(browser->opened, std::vector<std::string>{"https://mardle.example/ziprail/privacy"});
}

}  // namespace
}  // namespace App::Core
