// The ribbon a line keeps between frames is always the one BuildRibbon makes
// from scratch, while a growing tiled line only rewrites its tail and a frame
// with no change rewrites nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/render/DrawGeometry.h"
#include "engine/render/LineRenderer.h"
#include "support/RenderFixture.h"

namespace zr::test {
namespace {

// Two views at right angles, one looking along +z and one straight down, so a ribbon turned to
// face one does not suit the other.
const ViewPoint kFront{{0, 1, -10}, {0, 0, 1}, {0, 1, 0}, false};
const ViewPoint kAbove{{0, 12, 0}, {0, -1, 0}, {0, 0, 1}, false};

// Stricter than comparing floats with ==: 0.0 and -0.0 count as different here. It suits plain
// float data, where no padding bytes can differ.
bool SameBits(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

// The kept mesh against a fresh build, bit for bit.
void ExpectLikeFreshBuild(const LineRenderer& line, const ViewPoint& view) {
  DynamicGeometry fresh;
  // BuildRibbon starts from nothing each time, while RibbonMesh brings the kept mesh up to date.
  // Each call of this helper is therefore also a step in the kept mesh's history, and the next
  // call starts from what this one left.
  line.BuildRibbon(view, fresh);
  Mesh* kept = line.RibbonMesh(view);
  // A line with nothing to draw must give a null mesh and not a leftover one from an earlier call.
  if (fresh.vertices.empty()) {
    EXPECT_EQ(kept, nullptr);
    return;
  }
  // A failed ASSERT leaves only this helper; the calling test carries on with its next step.
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(kept->vertexCount(), static_cast<int>(fresh.vertices.size()));
  for (size_t i = 0; i < fresh.vertices.size(); ++i) {
    SCOPED_TRACE(i);
    const DrawVertex& v = fresh.vertices[i];
    EXPECT_TRUE(SameBits(&kept->vertices()[i], &v.position, sizeof(Vector3)));
    EXPECT_TRUE(SameBits(&kept->normals()[i], &v.normal, sizeof(Vector3)));
    EXPECT_TRUE(SameBits(&kept->rawUV()[i], &v.uv, sizeof(Vector2)));
    EXPECT_EQ(kept->colors()[i], v.color);
  }
  EXPECT_EQ(kept->GetTriangles(0), fresh.indices);
}

// A wavy path with a stretch that points straight at the front view.
Vector3 PathPoint(int i) {
  if (i == 5) return {0.5f, 1.f, 1.f};
  return {0.3f * static_cast<float>(i), std::sin(0.7f * static_cast<float>(i)),
          0.05f * static_cast<float>(i % 4)};
}

// A line setup to try; setUp runs once on a new line, before it has any points.
struct LookCase {
  const char* name;
  std::function<void(LineRenderer&)> setUp;
};

TEST_F(RenderTest, KeptRibbonIsTheFreshOneAfterEveryKindOfChange) {
  // The looks differ in what a new point does to the old ones. In a stretched, tapering or graded
  // line each point's look depends on its share of the whole length, so growth can alter every
  // vertex; with tiling and one width the early part can stay.
  const LookCase looks[] = {
      {"tiled, one width", [](LineRenderer& l) { l.SetTextureMode(LineTextureMode::Tile); }},
      {"stretched", [](LineRenderer&) {}},
      {"tapering",
       [](LineRenderer& l) {
         l.SetTextureMode(LineTextureMode::Tile);
         l.SetStartWidth(0.3f);
       }},
      {"colour gradient",
       [](LineRenderer& l) {
         l.SetTextureMode(LineTextureMode::Tile);
         l.SetColors(Color::red, Color::blue);
       }},
      {"width curve",
       [](LineRenderer& l) {
         l.SetTextureMode(LineTextureMode::Tile);
         l.SetWidthCurve({{0, 1}, {1, 2}});
       }},
      {"local space",
       [](LineRenderer& l) {
         l.SetTextureMode(LineTextureMode::Tile);
         l.SetUseWorldSpace(false);
         l.transform().SetPosition({1, 2, 3});
       }},
  };
  for (const LookCase& look : looks) {
    SCOPED_TRACE(look.name);
    // Each look gets a line of its own, so no kept mesh carries over from the look before.
    auto* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
    look.setUp(*line);
    ExpectLikeFreshBuild(*line, kFront);
    // Counts the path points handed out, not those on the line. After the line is cut down further
    // on, add still continues along the path: twelve have been used by then, so add(2) appends
    // points 12 and 13.
    int n = 0;
    auto add = [&](int count) {
      std::vector<Vector3> more;
      for (int k = 0; k < count; ++k) more.push_back(PathPoint(n++));
      line->AddPositions(more);
    };
    add(1);
    ExpectLikeFreshBuild(*line, kFront);
    for (int i = 0; i < 8; ++i) {
      add(1);
      ExpectLikeFreshBuild(*line, kFront);
      // Changing the view without changing the line must turn the whole ribbon. It also means the
      // next append, seen from the front, meets a mesh last built for the view from above.
      ExpectLikeFreshBuild(*line, kAbove);
    }
    add(3);
    ExpectLikeFreshBuild(*line, kFront);
    // Moving a point in the middle also turns the pairs next to it, so updating the tail alone
    // would leave stale vertices.
    line->SetPosition(2, {0, 3, 0});
    ExpectLikeFreshBuild(*line, kFront);
    line->SetWidth(0.25f);
    ExpectLikeFreshBuild(*line, kFront);
    // The move must shift the ribbon of a local line and leave a world-space one as it was; the
    // fresh build shows which applies.
    line->transform().SetPosition({-1, 0, 0});
    ExpectLikeFreshBuild(*line, kFront);
    // The line shrinks from twelve points to three, then to one, so vertices and indices from the
    // longer ribbon must not linger.
    line->SetPositions({PathPoint(0), PathPoint(1), PathPoint(2)});
    ExpectLikeFreshBuild(*line, kFront);
    line->SetPositionCount(1);
    ExpectLikeFreshBuild(*line, kFront);
    add(2);
    ExpectLikeFreshBuild(*line, kFront);
    const ViewPoint moved{{0.5f, 1, -9}, {0, 0, 1}, {0, 1, 0}, false};
    // A small camera move counts as a new view too, and going back must restore the first ribbon
    // exactly.
    ExpectLikeFreshBuild(*line, moved);
    ExpectLikeFreshBuild(*line, kFront);
  }
}

TEST_F(RenderTest, GrowingTiledLineRewritesOnlyItsTail) {
  auto* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetTextureMode(LineTextureMode::Tile);
  std::vector<Vector3> points;
  for (int i = 0; i < 50; ++i) points.push_back(PathPoint(i));
  line->SetPositions(points);
  Mesh* mesh = line->RibbonMesh(kFront);
  ASSERT_NE(mesh, nullptr);
  // These versions mark the state after the first build; later checks ask what has changed since
  // then.
  const uint64_t vertices = mesh->vertexVersion(), indices = mesh->indexVersion();

  EXPECT_EQ(line->RibbonMesh(kFront), mesh);
  EXPECT_EQ(mesh->vertexVersion(), vertices) << "nothing changed: nothing rewritten";
  EXPECT_EQ(mesh->indexVersion(), indices);

  const Vector3 next = PathPoint(50);
  line->AddPositions(std::span<const Vector3>(&next, 1));
  EXPECT_EQ(line->RibbonMesh(kFront), mesh);
  // The last point's pair turns towards the new one; the new pair and quad follow.
  EXPECT_EQ(mesh->FirstVertexChangedSince(vertices), 2u * 49u);
  // Fifty points make 49 quads, which fill indices 0 to 293, so the new quad starts at 294. The
  // vertex change starts earlier, at 98, because the pair of point 49 is rewritten before the new
  // pair at 100 and 101.
  EXPECT_EQ(mesh->FirstIndexChangedSince(indices), 6u * 49u);
  EXPECT_EQ(mesh->vertexCount(), 2 * 51);
}

TEST_F(RenderTest, GrownBoundsAreTheBoundsOfAllThePoints) {
  auto* grown = SceneObject::Create("Grown")->AddComponent<LineRenderer>();
  auto* whole = SceneObject::Create("Whole")->AddComponent<LineRenderer>();
  std::vector<Vector3> points;
  for (int i = 0; i < 30; ++i) {
    points.push_back(PathPoint(i) * 3.f);
    grown->AddPositions(std::span<const Vector3>(&points.back(), 1));
    // Asking for the box after each append makes it grow point by point; without this call it
    // could be worked out once at the end, as for the other line.
    grown->bounds();
  }
  whole->SetPositions(points);
  const Bounds a = grown->bounds(), b = whole->bounds();
  // Both boxes cover the same points in the same order, so growing must not let even a rounding
  // difference in.
  EXPECT_TRUE(SameBits(&a, &b, sizeof(Bounds)));
  grown->SetUseWorldSpace(false);
  grown->transform().SetPosition({0, 5, 0});
  EXPECT_NEAR(grown->bounds().center.y, b.center.y + 5.f, 1e-4f) << "a local line's box follows its object";
}

}  // namespace
}  // namespace zr::test
