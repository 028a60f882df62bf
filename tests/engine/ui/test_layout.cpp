/*
 * Pins down how rectangles are computed, from the scale of a canvas to the screen pixels of nested
 * elements. The first test calls the scale formula directly; the rest build a canvas, change a
 * property and compare the resulting rectangle with hand-computed numbers. Unless a test resizes
 * the screen, it is 540x960 and one canvas unit is one pixel, with y growing upwards. Tests whose
 * result comes from a component or from the screen run a frame between the change and the check.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Layout.h"
#include "support/UiFixture.h"

namespace zr::test {
namespace {

// One screen size and match value with the scale they should give; match 0 follows the width, 1
// the height.
struct ScalerCase {
  Vector2 screen;
  float match;
  float expected;
};

// The width and height ratios are blended as logarithms, which amounts to widthRatio^(1 - match) *
// heightRatio^match. A screen half as wide and twice as tall thus balances out: sqrt(0.5 * 2) = 1,
// where a plain mean would give 1.25.
TEST(CanvasScalerTest, ScaleWithScreenSizeBlendsWidthAndHeightLogarithmically) {
  const Vector2 reference{540.f, 960.f};
  const ScalerCase cases[] = {
      {{1080.f, 1920.f}, 0.f, 2.f},       // same shape: every match agrees
      {{1080.f, 1920.f}, 1.f, 2.f},
      {{1080.f, 1920.f}, 0.5f, 2.f},
      {{1080.f, 1080.f}, 0.f, 2.f},       // width 2x, height 1.125x
      {{1080.f, 1080.f}, 1.f, 1.125f},
      {{1080.f, 1080.f}, 0.5f, 1.5f},     // sqrt(2 * 1.125), not the mean 1.5625
      {{540.f, 1200.f}, 0.f, 1.f},
      {{540.f, 1200.f}, 1.f, 1.25f},
      {{540.f, 1200.f}, 0.5f, std::sqrt(1.25f)},
      {{270.f, 1920.f}, 0.5f, 1.f},       // half as wide, twice as tall
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    EXPECT_NEAR(CanvasScaler::ScaleFactorFor(c.screen, reference, ScreenMatchMode::MatchWidthOrHeight, c.match),
                c.expected, 1e-4f);
  }
  // Degenerate input falls back to 1 instead of NaN.
  EXPECT_EQ(CanvasScaler::ScaleFactorFor({1080.f, 1920.f}, {0.f, 960.f}, ScreenMatchMode::MatchWidthOrHeight, 0.f),
            1.f);
  // An empty screen would give ratios of 0, whose logarithm is not finite.
  EXPECT_EQ(CanvasScaler::ScaleFactorFor({0.f, 0.f}, reference, ScreenMatchMode::MatchWidthOrHeight, 0.f), 1.f);
}

class CanvasLayoutTest : public UiTest {};

TEST_F(CanvasLayoutTest, CanvasRectIsTheScreenDividedByTheScaleFactor) {
  struct Case {
    int w, h;
    float match;
    Vector2 canvasSize;
  } cases[] = {
      {1080, 1920, 0.f, {540.f, 960.f}},
      {1080, 1080, 1.f, {960.f, 960.f}},
      {1080, 1080, 0.f, {540.f, 540.f}},
  };
  // One canvas serves all the cases, so each also shows that a new screen size or match value
  // replaces the earlier result.
  SceneObject* canvas = MakeCanvas("Canvas");
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({540.f, 960.f});
  Image* image = MakeImage(canvas, "Box", {0.f, 0.f}, {100.f, 50.f});
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
    Screen::SetNativeSize(c.w, c.h);
    scaler->SetMatchWidthOrHeight(c.match);
    // The new size and match value are in place before this frame, which brings the canvas
    // rectangle up to date for the checks below.
    Frames(1);
    auto& rt = canvas->GetComponent<Canvas>()->rectTransform();
    EXPECT_NEAR(rt.rect().width, c.canvasSize.x, 1e-2f);
    EXPECT_NEAR(rt.rect().height, c.canvasSize.y, 1e-2f);
    // A centred 100x50 box covers 100x50 canvas units of screen, wherever the centre is.
    const float k = static_cast<float>(c.w) / c.canvasSize.x;
    // For the 1080x1080 screen with match 1, k is 1080 / 960 = 1.125, so the box is 112.5 pixels
    // wide and starts at 540 - 56.25 = 483.75.
    ExpectRectNear(image->rectTransform().screenRect(),
                   Rect(c.w * 0.5f - 50.f * k, c.h * 0.5f - 25.f * k, 100.f * k, 50.f * k), 1e-2f);
  }
}

// The five layout inputs of a rectangle and where it should land. The size is added to the
// distance between the anchors, so it is negative for a margin and is the full size when the
// anchors coincide.
struct AnchorCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, position, size;
  Rect expected;  // screen pixels, on a 540x960 canvas of scale 1
};

// The rectangle's size is the anchor span plus the size value, and its pivot sits at the same
// fraction between the anchors, shifted by the position. For the horizontal stretch: width 540 -
// 40 = 500, pivot at (270, 480 + 10), so the corner is at 270 - 250 = 20 and 490 - 30 = 460.
TEST_F(CanvasLayoutTest, AnchorsPivotAndOffsetsPlaceTheRect) {
  const AnchorCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {100.f, 50.f}, {220.f, 455.f, 100.f, 50.f}},
      {"stretched with margins", {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {-20.f, -40.f}, {10.f, 20.f, 520.f, 920.f}},
      {"top-left corner", {0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f}, {10.f, -20.f}, {100.f, 50.f}, {10.f, 890.f, 100.f, 50.f}},
      {"pivot at lower right", {0.5f, 0.5f}, {0.5f, 0.5f}, {1.f, 0.f}, {0.f, 0.f}, {100.f, 50.f}, {170.f, 480.f, 100.f, 50.f}},
      {"horizontal stretch", {0.f, 0.5f}, {1.f, 0.5f}, {0.5f, 0.5f}, {0.f, 10.f}, {-40.f, 60.f}, {20.f, 460.f, 500.f, 60.f}},
      {"stretched, pivot off centre", {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {5.f, 5.f}, {-10.f, -10.f}, {5.f, 5.f, 530.f, 950.f}},
      {"bottom band", {0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 0.f}, {0.f, 120.f}, {0.f, 0.f, 540.f, 120.f}},
  };
  SceneObject* canvas = MakeCanvas("Canvas");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* rt = MakeRect(canvas, c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    ExpectRectNear(rt->screenRect(), c.expected);
  }
}

TEST_F(CanvasLayoutTest, OffsetsAreTheEdgesRelativeToTheAnchors) {
  SceneObject* canvas = MakeCanvas("Canvas");
  // The pivot is off centre on purpose: setting an edge has to adjust position and size together
  // so that the pivot does not shift the result.
  RectTransform* rt = MakeRect(canvas, "Panel", {0.f, 0.f}, {1.f, 1.f}, {0.25f, 0.75f}, {0.f, 0.f}, {0.f, 0.f});
  rt->SetOffsetMin({10.f, 20.f});
  rt->SetOffsetMax({-30.f, -40.f});
  // The right edge is 540 - 30 = 510 and the top 960 - 40 = 920, giving 500x900 from (10, 20).
  // Setting the second corner must leave the first in place.
  ExpectRectNear(rt->screenRect(), Rect(10.f, 20.f, 500.f, 900.f));
  EXPECT_EQ(rt->offsetMin(), Vector2(10.f, 20.f));
  EXPECT_EQ(rt->offsetMax(), Vector2(-30.f, -40.f));
  // The size value is the upper offset minus the lower one: -30 - 10 = -40 and -40 - 20 = -60.
  EXPECT_EQ(rt->sizeDelta(), Vector2(-40.f, -60.f));
}

TEST_F(CanvasLayoutTest, NestedRectsFollowTheirParents) {
  SceneObject* canvas = MakeCanvas("Canvas");
  RectTransform* parent = MakeRect(canvas, "Parent", {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {100.f, 100.f}, {200.f, 200.f});
  RectTransform* child =
      MakeRect(&parent->sceneObject(), "Child", {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {-20.f, -20.f});
  RectTransform* grandchild =
      MakeRect(&child->sceneObject(), "Corner", {1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f}, {0.f, 0.f}, {50.f, 50.f});
  // The child is the 200x200 parent less 20 in each direction, centred, so it spans 110 to 290.
  // The grandchild hangs from its upper right corner: 290 - 50 = 240.
  ExpectRectNear(child->screenRect(), Rect(110.f, 110.f, 180.f, 180.f));
  ExpectRectNear(grandchild->screenRect(), Rect(240.f, 240.f, 50.f, 50.f));

  // Growing and moving the parent carries both along.
  parent->SetSizeDelta({300.f, 100.f});
  parent->SetAnchoredPosition({0.f, 0.f});
  ExpectRectNear(child->screenRect(), Rect(10.f, 10.f, 280.f, 80.f));
  ExpectRectNear(grandchild->screenRect(), Rect(240.f, 40.f, 50.f, 50.f));

  // A scaled parent scales its children about its pivot.
  parent->transform().SetLocalScale({2.f, 2.f, 1.f});
  // The parent's pivot is its lower left corner, now at the screen origin, so scaling by 2 simply
  // doubles every coordinate of the previous rectangle.
  ExpectRectNear(grandchild->screenRect(), Rect(480.f, 80.f, 100.f, 100.f));
}

// The pivot stays on the point (270, 480) and the rectangle moves around it: with pivot (1, 1) the
// box ends there and so starts at (170, 380). The cases reuse one box, so an earlier pivot must
// leave no residue.
TEST_F(CanvasLayoutTest, MovingThePivotKeepsTheAnchoredPointAndMovesTheRect) {
  SceneObject* canvas = MakeCanvas("Canvas");
  RectTransform* rt = MakeRect(canvas, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {100.f, 100.f});
  const struct {
    Vector2 pivot;
    Rect expected;
  } cases[] = {
      {{0.f, 0.f}, {270.f, 480.f, 100.f, 100.f}},
      {{1.f, 1.f}, {170.f, 380.f, 100.f, 100.f}},
      {{0.5f, 0.f}, {220.f, 480.f, 100.f, 100.f}},
  };
  for (const auto& c : cases) {
    rt->SetPivot(c.pivot);
    ExpectRectNear(rt->screenRect(), c.expected);
  }
}

TEST_F(CanvasLayoutTest, TransformMovesShowUpInTheAnchoredPosition) {
  SceneObject* canvas = MakeCanvas("Canvas");
  RectTransform* rt = MakeRect(canvas, "Box", {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {10.f, 10.f}, {20.f, 20.f});
  Frames(1);
  Vector3 p = rt->transform().localPosition();
  // Moves the element through its transform instead of its layout properties. The anchored
  // position has to reflect this at once: 10 + 5 = 15 and 10 - 3 = 7.
  rt->transform().SetLocalPosition({p.x + 5.f, p.y - 3.f, p.z});
  EXPECT_EQ(rt->anchoredPosition(), Vector2(15.f, 7.f));
  // Another frame shows that layout keeps the move instead of putting the old position back.
  Frames(1);
  ExpectRectNear(rt->screenRect(), Rect(15.f, 7.f, 20.f, 20.f));
}

TEST_F(CanvasLayoutTest, AspectRatioFitterModes) {
  SceneObject* canvas = MakeCanvas("Canvas");
  RectTransform* parent = MakeRect(canvas, "Frame", {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {400.f, 200.f});
  // With a ratio of 1 in a 400x200 parent, the largest square that fits has side 200 and the
  // smallest that covers it has side 400. In the other two modes the controlling side keeps its
  // 100 and the other follows.
  const struct {
    AspectMode mode;
    Vector2 expectedSize;
  } cases[] = {
      {AspectMode::FitInParent, {200.f, 200.f}},
      {AspectMode::EnvelopeParent, {400.f, 400.f}},
      {AspectMode::WidthControlsHeight, {100.f, 100.f}},
      {AspectMode::HeightControlsWidth, {100.f, 100.f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Enum::Name(c.mode));
    RectTransform* rt =
        MakeRect(&parent->sceneObject(), "Photo", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {100.f, 60.f});
    // Swaps the sides so that the controlling height is 100; with the original 100x60 the result
    // would be 60x60.
    if (c.mode == AspectMode::HeightControlsWidth) rt->SetSizeDelta({60.f, 100.f});
    auto* fitter = rt->sceneObject().AddComponent<AspectRatioFitter>();
    fitter->SetAspectMode(c.mode);
    fitter->SetAspectRatio(1.f);
    Frames(1);
    EXPECT_NEAR(rt->rect().width, c.expectedSize.x, 1e-3f);
    EXPECT_NEAR(rt->rect().height, c.expectedSize.y, 1e-3f);
    DestroyImmediate(&rt->sceneObject());
  }
}

TEST_F(CanvasLayoutTest, SafeAreaFollowsTheScreen) {
  SceneObject* canvas = MakeCanvas("Canvas");
  RectTransform* rt = MakeRect(canvas, "Safe", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {10.f, 10.f});
  rt->sceneObject().AddComponent<SafeArea>();
  Screen::SetNativeSafeArea(Rect(0.f, 60.f, 540.f, 840.f));  // a notch above, a bar below
  Frames(1);
  ExpectRectNear(rt->screenRect(), Rect(0.f, 60.f, 540.f, 840.f));
  // An empty rectangle clears the safe area, and the element then fills the whole screen.
  Screen::SetNativeSafeArea(Rect());
  Frames(1);
  ExpectRectNear(rt->screenRect(), Rect(0.f, 0.f, 540.f, 960.f));
}

}  // namespace
}  // namespace zr::test
