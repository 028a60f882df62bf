/*
 * Exercises pointer input from queued touches to the reactions of interface components. Touches
 * are queued, a frame processes them, and the tests then read the event system, the component
 * state or the values collected by subscriptions. The early tests settle which element lies under
 * a point; the later ones build on that with buttons, click areas, paged scrolling, sliders and
 * dropdowns. Positions are written as offsets from the screen centre, which is also where a
 * centred element of a canvas sits.
 */
#include <gtest/gtest.h>

#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Selectables.h"
#include "support/UiFixture.h"

namespace zr::test {
namespace {

// Screen centre of a 540x960 screen with canvases at scale 1.
constexpr Vector2 kCentre{270.f, 480.f};

class PointerTest : public UiTest {
 protected:
  // Presses finger 3, asks whether it is over the interface, then lifts it. The question comes
  // before the lift because it concerns a finger that is down, and the last frame processes the
  // lift so that the next call starts with no finger held.
  bool OverAfterTouch(Vector2 p) {
    Input::QueueTouch(3, PointerEventKind::Down, p);
    Frames(1);
    const bool over = EventSystem::IsPointerOverGameObject(3);
    Input::QueueTouch(3, PointerEventKind::Up, p);
    Frames(1);
    return over;
  }
};

// Four images sit left, right, above and below the centre, and just the left one should count. The
// others are ruled out for different reasons: not a raycast target, an inactive canvas, and a
// group that does not block raycasts.
TEST_F(PointerTest, OnlyRaycastTargetsOfActiveCanvasesCountAsTheInterface) {
  SceneObject* canvas = MakeCanvas("Canvas");
  MakeImage(canvas, "Target", {-100.f, 0.f}, {100.f, 100.f}, true);
  MakeImage(canvas, "Decoration", {100.f, 0.f}, {100.f, 100.f}, false);
  SceneObject* hidden = MakeCanvas("Hidden");
  MakeImage(hidden, "Cover", {0.f, 300.f}, {100.f, 100.f}, true);
  hidden->SetActive(false);
  SceneObject* groupCanvas = MakeCanvas("Group");
  MakeImage(groupCanvas, "PassThrough", {0.f, -300.f}, {100.f, 100.f}, true);
  groupCanvas->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);

  const struct {
    const char* where;
    Vector2 point;
    bool over;
  } cases[] = {
      {"raycast target", kCentre + Vector2(-100.f, 0.f), true},
      {"non-target image", kCentre + Vector2(100.f, 0.f), false},
      {"inactive canvas", kCentre + Vector2(0.f, 300.f), false},
      {"group that lets pointers through", kCentre + Vector2(0.f, -300.f), false},
      {"empty screen", {5.f, 5.f}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(OverAfterTouch(c.point), c.over);
  }
  // Another finger than the one asked about is not over anything.
  Input::QueueTouch(3, PointerEventKind::Down, kCentre + Vector2(-100.f, 0.f));
  Frames(1);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(4));
  // Asked without a finger, the answer is yes while finger 3 is still held on the target.
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
}

// The popup reaches 100 from the centre, the panel 200, and the badge covers 120 to 180 on the
// right. The probes at +150 and -150 therefore miss the popup: one finds the badge over the panel,
// the other the panel alone.
TEST_F(PointerTest, HigherSortingOrderWinsThenLaterInHierarchy) {
  SceneObject* top = MakeCanvas("Top", 5);  // enabled first, drawn last
  Image* onTop = MakeImage(top, "Popup", {0.f, 0.f}, {200.f, 200.f});
  SceneObject* bottom = MakeCanvas("Bottom", 0);
  Image* below = MakeImage(bottom, "Panel", {0.f, 0.f}, {400.f, 400.f});
  Image* sibling = MakeImage(bottom, "Badge", {150.f, 0.f}, {60.f, 60.f});

  EXPECT_EQ(EventSystem::Raycast(kCentre), &onTop->sceneObject());
  EXPECT_EQ(EventSystem::Raycast(kCentre + Vector2(150.f, 0.f)), &sibling->sceneObject());
  EXPECT_EQ(EventSystem::Raycast(kCentre + Vector2(-150.f, 0.f)), &below->sceneObject());
  // The full list is ordered from front to back, and the badge is absent because it does not cover
  // the centre.
  const auto all = EventSystem::RaycastAll(kCentre);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].graphic, onTop);
  EXPECT_EQ(all[1].graphic, below);

  // Raising the lower canvas puts it in front.
  bottom->GetComponent<Canvas>()->SetSortingOrder(10);
  EXPECT_EQ(EventSystem::Raycast(kCentre), &below->sceneObject());
}

// The button spans 100 to each side of the centre and 50 up and down, so an offset of (30, 10) is
// still inside and (0, 300) is not. A click needs press and release on the button, and both the
// button and its group must be interactable.
TEST_F(PointerTest, ButtonClicksOnlyOnPressAndReleaseInsideWhileInteractable) {
  const Vector2 inside = kCentre;
  const Vector2 alsoInside = kCentre + Vector2(30.f, 10.f);
  const Vector2 outside = kCentre + Vector2(0.f, 300.f);
  const struct {
    const char* name;
    Vector2 down, up;
    bool interactable, groupInteractable;
    int clicks;
  } cases[] = {
      {"tap inside", inside, inside, true, true, 1},
      {"slide within the button", inside, alsoInside, true, true, 1},
      {"released outside", inside, outside, true, true, 0},
      {"pressed outside, released inside", outside, inside, true, true, 0},
      {"not interactable", inside, inside, false, true, 0},
      {"group not interactable", inside, inside, true, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* canvas = MakeCanvas("Canvas");
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(c.groupInteractable);
    Image* image = MakeImage(canvas, "Button", {0.f, 0.f}, {200.f, 100.f});
    auto* button = image->sceneObject().AddComponent<Button>();
    button->SetInteractable(c.interactable);
    int clicks = 0;
    auto sub = button->OnClickAsObservable().Subscribe([&] { ++clicks; });
    Tap(c.down, c.up);
    EXPECT_EQ(clicks, c.clicks);
    // A simulated click reports whether the button accepted it, under the same two conditions as a
    // tap. It runs after the count is compared, so a click it raises cannot disturb that check.
    EXPECT_EQ(button->SimulateClick(), c.interactable && c.groupInteractable);
    // The subscription refers to this pass's local counter, so it is released before the counter
    // goes out of scope. The canvas is removed as well, since the next pass places a new button at
    // the same spot.
    sub.Dispose();
    DestroyImmediate(canvas);
  }
}

TEST_F(PointerTest, PressOnALabelReachesTheButtonAboveIt) {
  SceneObject* canvas = MakeCanvas("Canvas");
  Image* image = MakeImage(canvas, "Button", {0.f, 0.f}, {200.f, 100.f});
  auto* button = image->sceneObject().AddComponent<Button>();
  // The icon covers the centre and has no button of its own, so the press lands on it and has to
  // be passed up to its parent.
  MakeImage(&image->sceneObject(), "Icon", {0.f, 0.f}, {50.f, 50.f});
  int clicks = 0;
  auto sub = button->OnClickAsObservable().Subscribe([&] { ++clicks; });

  // Press and release are sent in separate frames, as a whole tap would leave no moment to see the
  // pressed state.
  Input::QueueTouch(0, PointerEventKind::Down, kCentre);
  Frames(1);
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(image->tint(), button->pressedColor);  // pressed look while held
  Input::QueueTouch(0, PointerEventKind::Up, kCentre);
  Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(image->tint(), button->normalColor);

  // The disabled colour shows at once, without a frame in between.
  button->SetInteractable(false);
  EXPECT_EQ(image->tint(), button->disabledColor);
}

TEST_F(PointerTest, ClickDetectorCatchesTapsWithoutDrawing) {
  SceneObject* canvas = MakeCanvas("Canvas");
  // The area stretches over the whole screen and has no image; the detector alone makes it a
  // pointer target.
  SceneObject* area = &MakeRect(canvas, "Area", {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f})->sceneObject();
  auto* detector = area->AddComponent<ClickDetector>();
  std::vector<std::string> events;
  auto a = detector->OnPointerDownAsObservable().Subscribe([&](const PointerEventData&) { events.push_back("down"); });
  auto b = detector->OnPointerUpAsObservable().Subscribe([&](const PointerEventData&) { events.push_back("up"); });
  auto c = detector->OnClickAsObservable().Subscribe([&](const PointerEventData&) { events.push_back("click"); });
  Tap({40.f, 40.f}, {40.f, 40.f});
  // The click comes after the release, so a handler for it can count on both earlier events having
  // arrived.
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"}));
  EXPECT_TRUE(OverAfterTouch({500.f, 900.f}));
}

TEST_F(PointerTest, DraggingAScrollViewTurnsThePageAndCancelsTheClick) {
  SceneObject* canvas = MakeCanvas("Canvas");
  RectTransform* view = MakeRect(canvas, "View", {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
  view->sceneObject().AddComponent<ClickDetector>();
  SceneObject* content = &MakeRect(&view->sceneObject(), "Content", {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f},
                                    {0.f, 0.f}, {0.f, 0.f})->sceneObject();
  Button* firstPageButton = nullptr;
  for (int i = 0; i < 3; ++i) {
    SceneObject* page = &MakeRect(content, "Page", {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f})->sceneObject();
    Image* b = MakeImage(page, "Button", {0.f, 0.f}, {300.f, 300.f});
    if (i == 0) firstPageButton = b->sceneObject().AddComponent<Button>();
  }
  auto* snap = view->sceneObject().AddComponent<HorizontalScrollSnap>();
  std::vector<int> pages;
  auto sub = snap->OnPageChangedAsObservable().Subscribe([&](int p) { pages.push_back(p); });
  int clicks = 0;
  auto clickSub = firstPageButton->OnClickAsObservable().Subscribe([&] { ++clicks; });
  Frames(1);

  Input::QueueTouch(0, PointerEventKind::Down, kCentre);
  Frames(1);
  // The drag moves left in three steps, with a frame for each. Its total of 120 is less than half
  // of the 540-wide page, yet it is enough to turn the page.
  for (float dx : {-40.f, -80.f, -120.f}) {
    Input::QueueTouch(0, PointerEventKind::Move, kCentre + Vector2(dx, 0.f));
    Frames(1);
  }
  Input::QueueTouch(0, PointerEventKind::Up, kCentre + Vector2(-120.f, 0.f));
  // Thirty frames give the content time to settle on the new page before its position is compared.
  Frames(30);
  // The press began on the first page's button, and the release at x 150 still falls within the
  // 120 to 420 it covered then. So it is the drag that cancels the click, not a release outside.
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(snap->currentPage(), 1);
  EXPECT_EQ(pages, std::vector<int>{1});
  // The second page is shown by shifting the content left by one page width, 540. The page change
  // was announced once, not again while settling.
  EXPECT_NEAR(snap->content()->anchoredPosition().x, -540.f, 1e-2f);

  // Without animation the current page changes immediately, so no frame is needed before the
  // check.
  snap->GoToScreen(2, false);
  EXPECT_EQ(snap->currentPage(), 2);
  snap->GoToScreen(7, false);  // clamped to the last page
  EXPECT_EQ(snap->currentPage(), 2);
}

TEST_F(PointerTest, SliderFollowsThePointer) {
  SceneObject* canvas = MakeCanvas("Canvas");
  Image* track = MakeImage(canvas, "Slider", {0.f, 0.f}, {400.f, 40.f});
  RectTransform* fill = MakeRect(&track->sceneObject(), "Fill", {0.f, 0.f}, {0.f, 1.f}, {0.f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
  auto* slider = track->sceneObject().AddComponent<Slider>();
  slider->SetMinValue(1.f);
  slider->SetMaxValue(3.f);
  slider->SetFillRect(fill);
  std::vector<float> values;
  // Subscribed after the range is set, so the list records just the changes made by the pointer.
  auto sub = slider->OnValueChangedAsObservable().Subscribe([&](float v) { values.push_back(v); });
  ASSERT_EQ(slider->value(), 1.f);  // the range moved the value with it

  Input::QueueTouch(0, PointerEventKind::Down, kCentre + Vector2(100.f, 0.f));  // 3/4 along
  Frames(1);
  // The track spans x 70 to 470 and the touch is at 370, a fraction of 300 / 400 = 0.75. The value
  // is 1 + 0.75 * (3 - 1) = 2.5, and the fill takes the same share of the width, 300.
  EXPECT_NEAR(slider->value(), 2.5f, 1e-4f);
  EXPECT_NEAR(fill->rect().width, 300.f, 1e-3f);
  Input::QueueTouch(0, PointerEventKind::Move, kCentre + Vector2(-500.f, 0.f));  // past the left end
  Frames(1);
  EXPECT_EQ(slider->value(), 1.f);
  EXPECT_EQ(values, (std::vector<float>{2.5f, 1.f}));
  slider->SetWholeNumbers(true);
  slider->SetValue(2.4f);
  EXPECT_EQ(slider->value(), 2.f);
}

TEST_F(PointerTest, DropdownOpensOverEverythingAndChoosesAnOption) {
  SceneObject* canvas = MakeCanvas("Canvas");
  Image* box = MakeImage(canvas, "Dropdown", {0.f, 200.f}, {300.f, 40.f});
  auto* dropdown = box->sceneObject().AddComponent<Dropdown>();
  dropdown->SetOptions({"Stage 1", "Stage 2", "Stage 3"});
  // Covers y 480 to 680 and comes later in the hierarchy, so it would take the taps meant for the
  // open list if the list were not placed in front of it.
  MakeImage(canvas, "Later sibling", {0.f, 100.f}, {540.f, 200.f});
  std::vector<int> chosen;
  auto sub = dropdown->OnValueChangedAsObservable().Subscribe([&](int v) { chosen.push_back(v); });

  const Vector2 boxCentre = kCentre + Vector2(0.f, 200.f);
  Tap(boxCentre, boxCentre);
  ASSERT_TRUE(dropdown->isExpanded());
  // Rows of 40 hang below the box: the third row's centre, over the later sibling.
  const Vector2 third = boxCentre + Vector2(0.f, -20.f - 40.f * 2 - 20.f);
  Tap(third, third);
  // Options count from 0, so the third row reports 2. Choosing also closes the list.
  EXPECT_EQ(chosen, std::vector<int>{2});
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_FALSE(dropdown->isExpanded());
}

}  // namespace
}  // namespace zr::test
