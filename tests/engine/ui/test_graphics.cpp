/*
 * Checks interface drawing at two levels. The first test calls the fill geometry directly and
 * measures its polygons in the unit square; the others build canvases, ask the interface system
 * for a draw list and inspect its batches, vertices, clip and colours. Both levels share the
 * helper that reduces points to a bounding rectangle. Scene changes need no explicit frame here,
 * because a new list is built for each look at the result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Texture2D.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiSystem.h"
#include "support/UiFixture.h"

namespace zr::test {
namespace {

// Shoelace formula: sums the cross products of neighbouring corners, wrapping from the last to the
// first, then halves the total. The absolute value makes the winding direction irrelevant. For the
// unit square the sum is 2 and the area 1.
float Area(const std::vector<Vector2>& poly) {
  float a = 0.f;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vector2 p = poly[i], q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return std::abs(a) * 0.5f;
}

// Smallest rectangle around the points of all polygons. With no points the start values survive
// and the width comes out as -2e9, so an empty result cannot pass for an expected rectangle.
Rect Bounds(const std::vector<std::vector<Vector2>>& polys) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto& poly : polys)
    for (Vector2 p : poly) {
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

TEST(FilledImageTest, GeometryCoversTheFilledPart) {
  // Area and bounds are both needed, as area alone cannot tell a left half from a right half. For
  // the eighth from the right, the clockwise sweep runs from (1, 0.5) down to the corner (1, 0);
  // with the centre that makes a triangle of area 0.5 * 0.5 / 2 = 0.125.
  const struct {
    const char* name;
    FillMethod method;
    int origin;
    float amount;
    bool clockwise;
    float area;
    Rect bounds;  // in the unit square
  } cases[] = {
      {"horizontal from the left", FillMethod::Horizontal, 0, 0.5f, true, 0.5f, {0.f, 0.f, 0.5f, 1.f}},
      {"horizontal from the right", FillMethod::Horizontal, 1, 0.25f, true, 0.25f, {0.75f, 0.f, 0.25f, 1.f}},
      {"vertical from the top", FillMethod::Vertical, 1, 0.6f, true, 0.6f, {0.f, 0.4f, 1.f, 0.6f}},
      {"radial 360 quarter clockwise from the bottom", FillMethod::Radial360, 0, 0.25f, true, 0.25f, {0.f, 0.f, 0.5f, 0.5f}},
      {"radial 360 quarter anticlockwise from the bottom", FillMethod::Radial360, 0, 0.25f, false, 0.25f, {0.5f, 0.f, 0.5f, 0.5f}},
      {"radial 360 three quarters from the top", FillMethod::Radial360, 2, 0.75f, true, 0.75f, {0.f, 0.f, 1.f, 1.f}},
      {"radial 360 eighth from the right", FillMethod::Radial360, 1, 0.125f, true, 0.125f, {0.5f, 0.f, 0.5f, 0.5f}},
      {"radial 90 half from the lower left", FillMethod::Radial90, 0, 0.5f, true, 0.5f, {0.f, 0.f, 1.f, 1.f}},
      {"radial 180 half from the bottom", FillMethod::Radial180, 0, 0.5f, true, 0.5f, {0.f, 0.f, 0.5f, 1.f}},
      {"full radial", FillMethod::Radial360, 0, 1.f, true, 1.f, {0.f, 0.f, 1.f, 1.f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto polys = FilledPolygons(c.method, c.origin, c.amount, c.clockwise);
    // The areas are simply added, so pieces that overlapped would push the sum above the expected
    // value.
    float area = 0.f;
    for (auto& p : polys) area += Area(p);
    EXPECT_NEAR(area, c.area, 1e-4f);
    ExpectRectNear(Bounds(polys), c.bounds, 1e-4f);
  }
  // A zero or NaN amount must give no polygons at all, not degenerate ones, whichever fill method
  // is used.
  for (FillMethod m : Enum::Values<FillMethod>()) {
    SCOPED_TRACE(Enum::Name(m));
    EXPECT_TRUE(FilledPolygons(m, 0, 0.f, true).empty());
    EXPECT_TRUE(FilledPolygons(m, 0, std::nanf(""), true).empty());
  }
}

class DrawListTest : public UiTest {
 protected:
  UiDrawList Draw() {
    UiDrawList list;
    UiSystem::BuildDrawList(list);
    return list;
  }
  // Gathers the vertices of every batch into one list of points. It is not a real outline, which
  // does not matter because only the extremes are used.
  static Rect VertexBounds(const UiDrawList& list) {
    std::vector<std::vector<Vector2>> polys(1);
    for (auto& b : list.batches)
      for (auto& v : b.vertices) polys[0].push_back(v.position);
    return Bounds(polys);
  }
};

TEST_F(DrawListTest, FilledBarDrawsItsAmountInScreenPixels) {
  SceneObject* canvas = MakeCanvas("Canvas");
  Image* bar = MakeImage(canvas, "Bar", {0.f, 0.f}, {400.f, 20.f});
  bar->SetType(ImageType::Filled);
  bar->SetFillMethod(FillMethod::Horizontal);

  bar->SetFillAmount(0.f);
  EXPECT_TRUE(Draw().batches.empty());
  bar->SetFillAmount(0.5f);
  // The 400x20 bar is centred on (270, 480), so it spans x 70 to 470 and y 470 to 490. Half of it
  // is 200 wide, starting at 70 from the left origin or at 270 from the right one.
  ExpectRectNear(VertexBounds(Draw()), Rect(70.f, 470.f, 200.f, 20.f));
  bar->SetFillOrigin(1);
  ExpectRectNear(VertexBounds(Draw()), Rect(270.f, 470.f, 200.f, 20.f));
}

TEST_F(DrawListTest, NeighboursSharingATextureMergeAndOrderFollowsSorting) {
  auto texture = std::make_shared<Texture2D>(4, 4, "Icon");
  // The front canvas is created first on purpose: only its sorting order can put it last in the
  // list.
  SceneObject* front = MakeCanvas("Front", 1);
  Image* popup = MakeImage(front, "Popup", {0.f, 0.f}, {10.f, 10.f});
  SceneObject* back = MakeCanvas("Back", 0);
  Image* a = MakeImage(back, "A", {0.f, 0.f}, {10.f, 10.f});
  Image* b = MakeImage(back, "B", {20.f, 0.f}, {10.f, 10.f});
  Image* c = MakeImage(back, "C", {40.f, 0.f}, {10.f, 10.f});
  c->SetSprite({texture, {}});
  popup->SetColor(Color::red);

  const UiDrawList list = Draw();
  ASSERT_EQ(list.batches.size(), 3u);  // A+B (white), C (icon), then the front canvas
  EXPECT_EQ(list.batches[0].vertices.size(), 8u);
  EXPECT_EQ(list.batches[0].indices.size(), 12u);
  EXPECT_EQ(list.batches[0].indices.back(), 4u);  // B's indices point past A's vertices
  EXPECT_EQ(list.batches[1].texture, texture);
  EXPECT_EQ(list.batches[2].vertices[0].color, Color32(255, 0, 0, 255));
  (void)a;
  (void)b;
}

// The holder covers (10, 10) to (110, 110). Its children are centred on it, so one sits at (60,
// 60) and the other at (360, 60), outside the mask.
TEST_F(DrawListTest, CanvasGroupsFadeAndMasksClipTheirSubtree) {
  SceneObject* canvas = MakeCanvas("Canvas");
  RectTransform* holder = MakeRect(canvas, "Holder", {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {10.f, 10.f}, {100.f, 100.f});
  holder->sceneObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  holder->sceneObject().AddComponent<RectMask2D>();
  MakeImage(&holder->sceneObject(), "Inside", {0.f, 0.f}, {20.f, 20.f});
  MakeImage(&holder->sceneObject(), "Outside", {300.f, 0.f}, {20.f, 20.f});  // clipped away for pointers

  const UiDrawList list = Draw();
  ASSERT_EQ(list.batches.size(), 1u);
  // Half alpha is 0.5 * 255 = 127.5, rounded up to 128.
  EXPECT_EQ(list.batches[0].vertices[0].color.a, 128);
  ExpectRectNear(list.batches[0].clip, Rect(10.f, 10.f, 100.f, 100.f));
  EXPECT_NE(EventSystem::Raycast({60.f, 60.f}), nullptr);
  EXPECT_EQ(EventSystem::Raycast({360.f, 60.f}), nullptr);
}

}  // namespace
}  // namespace zr::test
