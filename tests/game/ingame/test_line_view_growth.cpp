// The polyline view hands a growing line to its renderer as appended points,
// and any other list as a replacement, so the renderer always shows exactly
// the points it was given.
#include <gtest/gtest.h>

#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "game/GameComponents.h"
#include "game/ingame/view/DrawLineRendererView.h"
#include "support/EngineFixture.h"

namespace {

using App::Game::View::DrawLineRendererView;

// Drives one line view, spawned from a template, through a sequence of SetPoints calls and
// compares the renderer's positions with the list after each. The component types are registered
// before the template is instantiated, and the test body relies on SetUp having found both view
// and renderer. The steps share that one view, so each list is judged against the points left by
// the previous one.
class LineViewGrowthTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    zr::RegisterEngineComponents(zr::ComponentRegistry::Instance());
    ziprail::RegisterGameComponents(zr::ComponentRegistry::Instance());
    zr::SceneObject* object = zr::Instantiate("DrawLine/DrawLine");
    ASSERT_NE(object, nullptr);
    view = object->GetComponent<DrawLineRendererView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->lineRenderer(), nullptr);
  }
  DrawLineRendererView* view = nullptr;
};

TEST_F(LineViewGrowthTest, RendererShowsExactlyTheGivenPoints) {
  zr::LineRenderer& line = *view->lineRenderer();
  std::vector<zr::Vector3> points = {{0, 0, 0}, {1, 0, 0}};
  view->SetPoints(points);
  EXPECT_EQ(line.positions(), points);

  // Growing: the renderer's points are extended, not replaced.
  const uint64_t version = line.positionsVersion();
  for (int i = 2; i < 6; ++i) {
    points.push_back({static_cast<float>(i), 0.5f, 0});
    view->SetPoints(points);
    EXPECT_EQ(line.positions(), points);
  }
  // Two new points in one call must also count as growth, not just one at a time.
  points.push_back({6, 1, 0});
  points.push_back({7, 1, 0});
  view->SetPoints(points);
  EXPECT_EQ(line.positions(), points);
  // The version read when two points were shown still holds at eight, which tells appending apart
  // from resending the whole list.
  EXPECT_EQ(line.positionsVersion(), version);

  struct Case {
    const char* name;
    std::vector<zr::Vector3> points;
  };
  // Order matters here. "shorter" is a prefix of the eight points shown before it; the next list
  // is one longer than that but differs at its first point; the third is longer again but differs
  // at the fourth, so comparing only lengths or first points would miss it.
  const Case replacements[] = {
      {"shorter", {{0, 0, 0}, {1, 0, 0}, {2, 0.5f, 0}}},
      {"a new start", {{9, 9, 0}, {1, 0, 0}, {2, 0.5f, 0}, {3, 0.5f, 0}}},
      {"a new last shown point", {{9, 9, 0}, {1, 0, 0}, {2, 0.5f, 0}, {4, 4, 4}, {5, 5, 5}}},
      {"empty", {}},
  };
  for (const Case& c : replacements) {
    SCOPED_TRACE(c.name);
    view->SetPoints(c.points);
    EXPECT_EQ(line.positions(), c.points);
  }
}

}  // namespace
