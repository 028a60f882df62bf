// The out-game screens as shipped in their templates: the title's level and
// container, its settings panel and skin buttons; the result screen's clear
// and failed entrances and how each moves on; the choice of result screen;
// the segmented progress bar and the game-over overlay.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAssets.h"
#include "game/data/ConfigManager.h"
#include "game/outgame/OutGameController.h"
#include "game/outgame/UIGameOverController.h"
#include "game/outgame/UIProgress.h"
#include "game/outgame/UIResultController.h"
#include "game/outgame/UITitleController.h"
#include "support/GameRunFixture.h"

namespace {

using App::Core::Controller::OutGameController;
using App::Core::Controller::UIGameOverController;
using App::Core::Controller::UIResultController;
using App::Core::Controller::UITitleController;
using App::Core::View::UIProgress;

class OutGameScreensTest : public ziprail::test::GameRunTest {
 protected:
  // Instantiates the template at `path`, runs one frame, then looks for the T in it. A failed load
  // is recorded with its path but does not end the test here, since gtest's fatal assertions need
  // a void function. The null goes back to the caller instead, so each caller asserts on the
  // pointer before using it.
  template <class T>
  T* Spawn(const char* path) {
    auto* object = zr::Instantiate(path);
    EXPECT_NE(object, nullptr) << path;
    engine->RunFrames(1);
    return object ? object->GetComponentInChildren<T>(true) : nullptr;
  }
};

// The configured stage number is the first one that shows the container: with 5 configured, 3 and
// 4 hide it while 5 and 12 show it. The sheet is set before the screen is spawned.
TEST_F(OutGameScreensTest, TheTitleShowsItsLevelAndItsContainerFromTheConfiguredStage) {
  App::Core::Manager::ConfigManager::I().SetJson(R"({"display_title_ui_stage_no": 5})");
  auto* title = Spawn<UITitleController>("UI/TitleScreen");
  ASSERT_NE(title, nullptr);
  struct Case {
    int stageNo;
    bool container;
  };
  // The last case drops from 12 back to 4 on the same screen, so a container that could appear but
  // never hide again would fail.
  for (const Case& c : {Case{3, false}, Case{5, true}, Case{12, true}, Case{4, false}}) {
    title->SetStageNo(c.stageNo);
    EXPECT_EQ(title->_stageNoText->text(), "LEVEL " + std::to_string(c.stageNo));
    EXPECT_EQ(title->_containerView->sceneObject().activeSelf(), c.container) << c.stageNo;
  }
}

TEST_F(OutGameScreensTest, TheGearOpensAndClosesTheSettingsAndTheSkinButtonsReport) {
  auto* title = Spawn<UITitleController>("UI/TitleScreen");
  ASSERT_NE(title, nullptr);
  auto* panel = title->_mSettingsContainerObject.get();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf()) << "closed at first";
  ASSERT_TRUE(title->_btnSettings->SimulateClick());
  EXPECT_TRUE(panel->activeSelf());
  ASSERT_TRUE(title->_btnSettings->SimulateClick());
  EXPECT_FALSE(panel->activeSelf());

  // Both handlers append to one string, so a single comparison catches a missing call, a double
  // call, a wrong order and a button wired to the other delegate.
  std::string pressed;
  title->DelegateOnSkin += [&] { pressed += "skin "; };
  title->DelegateOnSkinExtra += [&] { pressed += "extra "; };
  title->_btnSkin->SimulateClick();
  title->_btnSkinExtra->SimulateClick();
  EXPECT_EQ(pressed, "skin extra ");
}

// Runs both outcomes through the same steps: show, caption and ribbon at once, then one "shown"
// event and one departure event, with no click in between.
TEST_F(OutGameScreensTest, TheResultEntersAndMovesOnByItselfHalfASecondLater) {
  struct Case {
    bool clear;
    const char* caption;
    zr::Vector2 banner;  // the ribbon sprite's own size
    const char* outcome;
  };
  for (const Case& c :
       {Case{true, "LEVEL CLEAR!", {440, 120}, "next"}, Case{false, "FAILED", {380, 110}, "retry"}}) {
    SCOPED_TRACE(c.caption);
    auto* result = Spawn<UIResultController>("UI/ResultScreen");
    ASSERT_NE(result, nullptr);
    std::string events;
    // Minus one marks an event that has not happened. The wait below ends when `leftAt` becomes a
    // real time, which may be zero or more.
    double shownAt = -1, leftAt = -1;
    result->DelegateOnShown += [&] {
      events += "shown ";
      shownAt = GameTime();
    };
    result->DelegateOnNext += [&] {
      events += "next ";
      leftAt = GameTime();
    };
    result->DelegateOnRetry += [&] {
      events += "retry ";
      leftAt = GameTime();
    };
    // The handlers are attached before this call, so an event raised during Show itself would be
    // recorded too.
    result->Show({c.clear, 10});
    EXPECT_TRUE(result->sceneObject().activeSelf());
    EXPECT_EQ(result->_titleText->text(), c.caption);
    EXPECT_EQ(result->_titleImage->rectTransform().sizeDelta(), c.banner);
    ASSERT_TRUE(RunUntil([&] { return leftAt >= 0; }, 3)) << events;
    // The exact string also proves that the other outcome stayed silent: a clear must give "shown
    // next " and nothing more.
    EXPECT_EQ(events, std::string("shown ") + c.outcome + " ");
    // Measured from the shown event, not from Show, so the length of the entrance does not matter.
    // The tolerance is a little over one frame of 1/60 s.
    EXPECT_NEAR(leftAt - shownAt, UIResultController::kNextDelaySeconds, 0.02);
    EXPECT_FALSE(result->sceneObject().activeSelf()) << "it hides as it leaves";
    zr::Destroy(&result->sceneObject());
  }
}

// The comparison includes the required day itself: 1 day with 1 required is enough, 3 with 5 is
// not. With 0 required even the day of installation qualifies.
TEST_F(OutGameScreensTest, ARouletteClearScreenNeedsTheConfiguredWholeDaysSinceInstall) {
  // Whole days since install, days required, roulette.
  struct Case {
    long long days;
    int required;
    bool roulette;
  };
  for (const Case& c :
       {Case{0, 1, false}, Case{1, 1, true}, Case{0, 0, true}, Case{3, 5, false}, Case{400, 5, true}})
    EXPECT_EQ(OutGameController::UseRouletteScreen(c.days, c.required), c.roulette)
        << c.days << "/" << c.required;
}

// Covers both halves of the bar: n segments need n - 1 separating lines, so 0 and 1 give none, and
// the fill follows a target over several frames unless it is set immediately.
TEST_F(OutGameScreensTest, TheProgressBarSplitsIntoSegmentsAndEasesToItsTarget) {
  auto* progress = Spawn<UIProgress>("UI/Progress");
  ASSERT_NE(progress, nullptr);
  auto* bar = progress->_mBarImage.get();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->fillAmount(), 0.f);
  for (int none : {0, 1}) {
    progress->SetSeparate(none);
    EXPECT_TRUE(progress->separateLineObjects().empty()) << none;
  }
  // The second round asks for the same split again. The list must still hold 3 lines and not 6, so
  // a new call replaces the earlier lines.
  for (int again = 0; again < 2; ++again) {
    progress->SetSeparate(4);
    engine->RunFrames(1);
    ASSERT_EQ(progress->separateLineObjects().size(), 3u);
    // Four equal segments of 100 units centred on zero have their inner borders at -100, 0 and
    // 100; the outer ends get no line.
    const float expected[] = {-100.f, 0.f, 100.f};
    for (size_t i = 0; i < 3; ++i) {
      auto* line = progress->separateLineObjects()[i].get();
      ASSERT_NE(line, nullptr);
      EXPECT_NEAR(line->GetComponent<zr::RectTransform>()->anchoredPosition().x, expected[i], 1e-3);
    }
  }
  // Two children that are not separators plus three lines. Had the first round's lines stayed in
  // the hierarchy, the count would be 8 although the list looked right.
  EXPECT_EQ(progress->transform().childCount(), 2 + 3) << "the first lines were removed";

  progress->SetProgress(0.5f);
  EXPECT_EQ(bar->fillAmount(), 0.f) << "a target only";
  engine->RunFrames(1);
  // One frame must move the fill, but by less than 0.1 of the way to 0.5, which rules out a jump.
  // The 240 frames after it are 4 s, enough to settle.
  EXPECT_GT(bar->fillAmount(), 0.f);
  EXPECT_LT(bar->fillAmount(), 0.1f);
  engine->RunFrames(240);
  EXPECT_NEAR(bar->fillAmount(), 0.5f, 1e-3);
  progress->SetProgressImmediately(0.25f);
  EXPECT_EQ(bar->fillAmount(), 0.25f);
}

// Follows the overlay on a clock of 60 frames a second: the title pops, the background fades in,
// and a retry is asked for without a click after 0.25 s + 1 s = 1.25 s, or 75 frames.
TEST_F(OutGameScreensTest, TheGameOverOverlayFadesInPopsItsTitleAndAsksForARetry) {
  auto* object = zr::Instantiate("UI/GameOver");
  ASSERT_NE(object, nullptr);
  auto* overlay = object->GetComponent<UIGameOverController>();
  ASSERT_NE(overlay, nullptr);
  int retries = 0;
  overlay->DelegateOnRetry += [&] { ++retries; };
  overlay->Show();
  // The target alpha is read from the overlay because Show has already set the image's own alpha
  // to 0 for the fade.
  const float alpha = overlay->originalBgAlpha();
  EXPECT_GT(alpha, 0.f);
  EXPECT_EQ(overlay->_mBgImage->color().a, 0.f);
  EXPECT_EQ(overlay->_mTitleRect->transform().localScale().x, 0.f);
  engine->RunFrames(18);  // 0.3 s: popped past its overshoot
  EXPECT_NEAR(overlay->_mTitleRect->transform().localScale().x, 1.f, 1e-3);
  engine->RunFrames(45);  // 1.05 s
  EXPECT_NEAR(overlay->_mBgImage->color().a, alpha, 1e-3);
  EXPECT_EQ(retries, 0);
  // 63 frames have run so far and no retry has come; these 20 make 83, past the 75 that are
  // needed.
  engine->RunFrames(20);  // the title's 0.25 s and the wait of 1 s are over
  EXPECT_EQ(retries, 1);
  EXPECT_FALSE(object->activeSelf());
  // A direct call still raises the delegate although the overlay has already hidden itself.
  overlay->OnClickRetry();
  EXPECT_EQ(retries, 2);
}

}  // namespace
