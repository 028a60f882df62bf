/*
 * Checks that marker children and Bezier control points both turn into lists of world positions,
 * and that the wrapper and route generator beside such a source hand out the same list. The tests
 * spawn a JSON template through the fixture, compare the points, then change fields or the
 * transform and read again, so a source has to answer from its current state. Sources that are
 * absent must give empty lists, and the last test feeds a sampled path to a mover and runs it to
 * the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/GameComponents.h"
#include "game/util/BezierPath.h"
#include "game/util/MoveAlongPositionsController.h"
#include "game/util/PathSources.h"
#include "game/util/RouteGenerators.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

using MardleLib::BezierPath;
using MardleLib::EditorUtils::PathGenerator;
using V = zr::Vector3;

// The size check is fatal so that the loop can't index past the shorter list. It returns from this
// helper only; the calling test carries on with its next line.
void ExpectPoints(const std::vector<V>& actual, const std::vector<V>& expected, const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < actual.size(); ++i)
    EXPECT_LT(V::Distance(actual[i], expected[i]), 1e-4f) << what << " #" << i;
}

class PathSourcesTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    zr::RegisterEngineComponents(zr::ComponentRegistry::Instance());
    ziprail::RegisterGameComponents(zr::ComponentRegistry::Instance());
  }

  // Counts on the registrations made in SetUp. A template that does not parse records a failure
  // and yields null, so callers assert on the result before they use it.
  zr::SceneObject* Spawn(const std::string& json) {
    auto t = zr::Template::Parse(json, "path.json");
    EXPECT_TRUE(t);
    return t ? zr::Instantiate(*t) : nullptr;
  }
};

// Marker children under a moved parent, read by the generator and both of its readers.
constexpr const char* kMarkers = R"({
  "name": "Route", "position": [10, 0, 0],
  "components": [{"type": "PathGenerator", "_Closed": false}, {"type": "MardlePathGeneratorWrapper"},
                 {"type": "RouteGenerator"}],
  "children": [{"name": "A", "position": [0, 1, 0]}, {"name": "B", "position": [2, 1, 0]},
               {"name": "C", "position": [2, 3, 1]}]
})";

TEST_F(PathSourcesTest, MarkerPathsAreTheChildrensWorldPositionsClosedBackToTheFirst) {
  zr::SceneObject* route = Spawn(kMarkers);
  ASSERT_NE(route, nullptr);
  auto* generator = route->GetComponent<PathGenerator>();
  // The parent stands at x = 10, so marker A at local (0, 1, 0) is expected at (10, 1, 0) and C at
  // local (2, 3, 1) at (12, 3, 1).
  const std::vector<V> open = {{10, 1, 0}, {12, 1, 0}, {12, 3, 1}};
  ExpectPoints(generator->GetPoints(), open, "open");
  // Here and in the next check the component is looked up by its abstract type, so GetComponent
  // has to match base classes as well as the concrete type.
  ExpectPoints(route->GetComponent<MardleLib::AbstractPathProvider>()->GetPath(), open, "wrapper");
  ExpectPoints(route->GetComponent<App::Core::Service::IRouteGenerator>()->GetPoints(), open,
               "route generator");

  generator->_Closed = true;
  EXPECT_TRUE(generator->Closed());
  ExpectPoints(generator->GetPoints(), {{10, 1, 0}, {12, 1, 0}, {12, 3, 1}, {10, 1, 0}}, "closed");
}

TEST_F(PathSourcesTest, AddPointAppendsANamedMarkerEvenWithoutATemplate) {
  zr::test::LogCapture log(true);
  zr::SceneObject* route = Spawn(kMarkers);
  ASSERT_NE(route, nullptr);
  auto* generator = route->GetComponent<PathGenerator>();
  // This name resolves to no template, as the log line expected below shows. The call must still
  // return a usable marker instead of null.
  generator->_PrefabPoint = {"Stage/NoSuchPoint"};
  zr::SceneObject* point = generator->AddPoint_FromEditor();
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->name(), "Point");
  EXPECT_EQ(route->transform().childCount(), 4);
  // Index 3 is the place after A, B and C. Path order is child order, so a new marker has to go to
  // the end.
  EXPECT_EQ(route->transform().GetChild(3), &point->transform());
  EXPECT_EQ(generator->GetPoints().size(), 4u);
  EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const auto& line) {
    return line.second.find("PathGenerator 'Route': cannot spawn 'Stage/NoSuchPoint'") != std::string::npos;
  }));
}

TEST_F(PathSourcesTest, WrappersWithoutTheirSourceGiveAnEmptyPath) {
  zr::test::LogCapture log;
  zr::SceneObject* bare = zr::SceneObject::Create("Bare");
  // No PathGenerator or BezierPath is ever added to this object, so the four components have
  // nothing to read and must cope with that.
  EXPECT_TRUE(bare->AddComponent<MardleLib::MardlePathGeneratorWrapper>()->GetPath().empty());
  EXPECT_TRUE(bare->AddComponent<MardleLib::BezierPathWrapper>()->GetPath().empty());
  EXPECT_TRUE(bare->AddComponent<App::Core::Service::RouteGenerator>()->GetPoints().empty());
  EXPECT_TRUE(bare->AddComponent<App::Core::Service::BezierRouteGenerator>()->GetPoints().empty());
}

// An arch from (0,0,0) to (2,0,0), both handles pointing up, on an object at (10,0,0).
constexpr const char* kArch = R"({
  "name": "Arch", "position": [10, 0, 0],
  "components": [
    {"type": "BezierPath", "_SamplesPerSegment": 2,
     "_ControlPoints": [{"position": [0, 0, 0], "handleOut": [0, 1, 0]},
                        {"position": [2, 0, 0], "handleIn": [0, 1, 0], "handleOut": [0, -1, 0]}]},
    {"type": "BezierPathWrapper"}, {"type": "BezierRouteGenerator"}
  ]
})";

TEST_F(PathSourcesTest, ABezierPathIsSampledIntoWorldVerticesThatBothReadersHandOut) {
  zr::SceneObject* arch = Spawn(kArch);
  ASSERT_NE(arch, nullptr);
  // Handles are offsets from their own point: p1 is (0, 0, 0) + (0, 1, 0) and p2 is (2, 0, 0) +
  // (0, 1, 0) = (2, 1, 0). Two samples on the single segment give three vertices: start, middle
  // and end.
  auto* path = arch->GetComponent<BezierPath>();
  // Midway the cubic is 1/8 p0 + 3/8 p1 + 3/8 p2 + 1/8 p3 = (1, 0.75, 0).
  const std::vector<V> open = {{10, 0, 0}, {11, 0.75f, 0}, {12, 0, 0}};
  EXPECT_EQ(path->vertexCount(), 3);
  ExpectPoints(path->Vertices(), open, "open");
  ExpectPoints(arch->GetComponent<MardleLib::BezierPathWrapper>()->GetPath(), open, "wrapper");
  ExpectPoints(arch->GetComponent<App::Core::Service::BezierRouteGenerator>()->GetPoints(), open,
               "route generator");

  // Closed, a second segment comes back under the first: (1, -0.75, 0) midway.
  path->_Closed = true;
  // The template gives the first point no handleIn, because an open path does not use it. The
  // closing segment does: its inner points are (2, -1, 0) and (0, -1, 0). Nothing is called
  // between these writes and Vertices(), so the new values must show up by themselves.
  path->_ControlPoints[0].handleIn = {0, -1, 0};
  ExpectPoints(path->Vertices(), {{10, 0, 0}, {11, 0.75f, 0}, {12, 0, 0}, {11, -0.75f, 0}, {10, 0, 0}},
               "closed");

  // The vertices follow the object.
  arch->transform().SetPosition({0, 5, 0});
  EXPECT_LT(V::Distance(path->GetVertex(0), {0, 5, 0}), 1e-5f);
}

TEST_F(PathSourcesTest, AMoverRidesABezierPathToItsEnd) {
  zr::SceneObject* arch = Spawn(kArch);
  ASSERT_NE(arch, nullptr);
  // With an even number of samples one vertex falls exactly on the middle of the arch, so the
  // straight pieces the rider follows still touch the full height of 0.75.
  arch->GetComponent<BezierPath>()->_SamplesPerSegment = 16;
  zr::SceneObject* rider = zr::SceneObject::Create("Rider");
  rider->transform().SetPosition({10, 0, 0});
  auto* mover = rider->AddComponent<MardleLib::MoveAlongPositionsController>();
  int reached = 0;
  mover->DelegateOnReached += [&] { ++reached; };
  mover->SetPositions(arch->GetComponent<MardleLib::AbstractPathProvider>()->GetPath());
  mover->Play();
  float highest = 0;
  // The cap keeps the test from hanging if the end is never reached. The height is read once a
  // frame and can miss the peak slightly, hence the tolerance of 0.01 below.
  for (int i = 0; i < 120 && reached == 0; ++i) {
    Frames(1);
    highest = std::max(highest, rider->transform().position().y);
  }
  EXPECT_EQ(reached, 1);
  EXPECT_LT(V::Distance(rider->transform().position(), {12, 0, 0}), 1e-4f);
  EXPECT_NEAR(highest, 0.75f, 0.01f);
}

}  // namespace
