// Drawing a line against real colliders: a camera looking at a touchable
// board, obstacles on it, in front of it and behind it, and touches given as
// the screen points of world positions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/GameComponents.h"
#include "game/ingame/dispatcher/DrawLineDispatcher.h"
#include "game/ingame/model/DrawLineModel.h"
#include "game/ingame/model/DrawPointHolder.h"
#include "game/ingame/presenter/DrawLinePresenter.h"
#include "game/ingame/view/IDrawLineView.h"
#include "game/util/GenerateMeshFromReferencePointsService.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/RepoResources.h"

namespace {

using App::Game::Model::DrawLineModel;
using App::Game::Model::DrawPointHolder;
using App::Game::Presenter::DrawLinePresenter;
using App::Game::View::IDrawLineView;
using zr::Vector3;

// What a line view was asked to do, kept apart from the view because
// Dispose destroys the view's object.
struct ViewLog {
  // Method names in the order they were called. SetType is left out of this list and goes into
  // type instead, so the expected sequences in the tests hold drawing calls only.
  std::vector<std::string> calls;
  std::vector<Vector3> points;
  std::vector<Vector3> obstaclePoints;
  std::shared_ptr<zr::Mesh> mesh;
  // Stays -1 until SetType is called, because the view casts the line type to int only then.
  int type = -1;
};

// A line view that draws nothing and writes each drawing call into its ViewLog. DrawLinePresenter
// is driven through it, so the tests see both which calls were made and in what order. The useMesh
// field picks the path: when it is false the points arrive through SetPoints, when it is true a
// finished mesh arrives through SetMesh.
class RecordingLineView : public zr::Component, public IDrawLineView {
  ZR_COMPONENT(RecordingLineView)
 public:
  bool UseMesh() const override { return useMesh; }
  void SetType(App::Game::Const::kDrawLineType lineType) override { log->type = static_cast<int>(lineType); }
  void SetMesh(const std::shared_ptr<zr::Mesh>& mesh) override {
    log->calls.push_back("SetMesh");
    log->mesh = mesh;
  }
  void SetPoints(const std::vector<Vector3>& points) override {
    log->calls.push_back("SetPoints");
    log->points = points;
  }
  void AddObstacleDrawPoint(const Vector3& point) override {
    log->calls.push_back("Obstacle");
    log->obstaclePoints.push_back(point);
  }
  void DrawEnd() override { log->calls.push_back("DrawEnd"); }
  void Dispose() override {
    log->calls.push_back("Dispose");
    // The object goes at the end of the frame, not here, so a test has to run a frame before it
    // can expect the object to be gone.
    zr::Destroy(&sceneObject());
  }

  bool useMesh = false;
  // Shared ownership lets the fixture hold on to the log. After Dispose and a frame, the component
  // is gone but the recorded calls can still be read.
  std::shared_ptr<ViewLog> log = std::make_shared<ViewLog>();
};

// The default tolerance allows for the trip a point makes from world to screen and back through a
// ray onto the board, which does not return exact floats. Callers that compare values computed
// from the same input pass a tighter one.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// The board's front face, where every accepted point lies.
constexpr float kFace = -0.1f;

// Builds the scene the line tests share and counts what a line reports. NewLine makes a view and a
// presenter, and the test then calls TouchStart, TouchMove and TouchEnd with points from OnBoard
// or Screen. The done and added counters keep running over all lines of one test, so a test
// looping over cases sets the one it checks back to zero.
class DrawLineTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    zr::SceneObject* cameraObject = zr::SceneObject::Create("Main Camera");
    // DrawLinePresenter is handed no camera, and without this one it reports that there is no main
    // camera, so the tag is what makes touches work.
    cameraObject->SetTag(std::string(zr::Camera::kMainCameraTag));
    cameraObject->transform().SetPosition({0, 0, -10});  // looking along +z
    camera = cameraObject->AddComponent<zr::Camera>();

    // A touchable board facing the camera, y from -3 to 3, with a plain
    // (not touchable) strip below it.
    Box("Board", {0, 0, 0}, {8, 6, 0.2f}, zr::Layers::Touchable, "Floor");
    // It covers y from -5.5 to -3.5, half a unit below the board's lower edge. Being neither on
    // the touchable layer nor tagged as an obstacle, it should neither take a point nor block one.
    Box("Strip", {0, -4.5f, 0}, {8, 2, 0.2f}, zr::Layers::Default, "Untagged");
    // Obstacles: one through the board, one floating in front of it, and two
    // behind it on the rays to board points, the second out of the ray's reach.
    Box("Wall", {2, 0, 0}, {1, 1, 1}, zr::Layers::Default, "Obstacle");
    // Seen from the camera its centre covers the board near (-2.83, 2.83), since 2 * 9.9 / 7 is
    // about 2.83. That is still on the board, so a touch there is refused because of the obstacle
    // and not for want of a surface.
    Box("Front", {-2, 2, -3}, {0.5f, 0.5f, 0.5f}, zr::Layers::Default, "Obstacle");
    const Vector3 eye{0, 0, -10};
    // The board's face is about 10.3 units from the eye on this ray, so a centre at 14 lies behind
    // the board and well within a reach of 30.
    Box("Back", eye + (Vector3(-2, -2, kFace) - eye).normalized() * 14.f, {1, 1, 1}, zr::Layers::Default,
        "Obstacle");
    // With the centre at 32 units the near side is still about 31.5 away, past a reach of 30, so
    // the board point (1, -2) in front of it counts as clear.
    Box("FarBack", eye + (Vector3(1, -2, kFace) - eye).normalized() * 32.f, {1, 1, 1}, zr::Layers::Default,
        "Obstacle");
    Frames(1);
  }

  static void Box(const char* name, Vector3 position, Vector3 size, int layer, const char* tag) {
    zr::SceneObject* o = zr::SceneObject::Create(name);
    o->SetLayer(layer);
    o->SetTag(tag);
    o->transform().SetPosition(position);
    o->AddComponent<zr::BoxCollider>()->SetSize(size);
  }

  // The screen point (pixels, z = 0) showing a world position.
  Vector3 Screen(const Vector3& world) const {
    // The depth that the projection returns is dropped, because a real touch carries pixels only.
    // The surface has to be found again by a ray.
    const Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y, 0.f};
  }
  // The screen point of (x, y) on the board's face.
  Vector3 OnBoard(float x, float y) const { return Screen({x, y, kFace}); }

  // A line whose start point (the handle) is at (-3, 0) on the board.
  std::unique_ptr<DrawLinePresenter> NewLine(bool useMesh = false) {
    view = zr::SceneObject::Create("Line")->AddComponent<RecordingLineView>();
    view->useMesh = useMesh;
    // Each line gets a fresh view and so an empty log. Keeping the pointer here means the tests
    // never need to go through view, which may have been destroyed by Dispose.
    log = view->log;
    auto line = std::make_unique<DrawLinePresenter>(zr::RefTo<IDrawLineView>(view), zr::Vector2(0.1f, 0.01f));
    // Both subscriptions are made before AddStartPoint, so the counters would also catch an event
    // raised by the handle. The tests expect none: a path of two points counts as one added.
    line->ObservableDone().Subscribe([this] { ++done; }).AddTo(subscriptions);
    line->ObservableAddPoint().Subscribe([this] { ++added; }).AddTo(subscriptions);
    line->AddStartPoint(kStart);
    return line;
  }

  const Vector3 kStart{-3, 0, kFace};
  zr::Camera* camera = nullptr;
  RecordingLineView* view = nullptr;
  std::shared_ptr<ViewLog> log;
  zr::CompositeDisposable subscriptions;
  int done = 0;
  int added = 0;
};

TEST_F(DrawLineTest, ATouchStartsALineOnlyOnAClearTouchableSpot) {
  const struct {
    const char* where;
    Vector3 screen;
    bool starts;
  } cases[] = {
      {"clear board", OnBoard(0, 1), true},
      {"plain strip below the board", Screen({0, -4.5f, kFace}), false},
      {"empty sky", Screen({0, 8, 0}), false},
      {"obstacle through the board", OnBoard(2, 0), false},
      {"obstacle in front of the board", Screen({-2, 2, -3}), false},
      {"obstacle behind the board", OnBoard(-2, -2), false},
      {"obstacle behind, beyond the ray's reach", OnBoard(1, -2), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    added = 0;
    auto line = NewLine();
    EXPECT_EQ(line->TouchStart(c.screen), c.starts);
    const auto path = line->GetPath();
    // The handle is always in the path, so a refused touch leaves one point and an accepted one
    // makes two.
    ASSERT_EQ(path.size(), c.starts ? 2u : 1u);
    ExpectNear(path[0], kStart);
    EXPECT_EQ(added, c.starts ? 1 : 0);
    // Placing the handle sends nothing to the view, and neither does a refused touch: an obstacle
    // met at the very start is not reported as an obstacle point. Drawing begins with the first
    // accepted point.
    EXPECT_EQ(log->calls, c.starts ? std::vector<std::string>{"SetPoints"} : std::vector<std::string>{});
    if (c.starts) {
      EXPECT_EQ(log->points, path);
    }
  }
}

TEST_F(DrawLineTest, TheModelReportsTheSurfaceTagAndNeedsACamera) {
  // The mask holds the touchable layer only, while the obstacles sit on the default layer. They
  // must therefore be recognised by their tag whatever the mask says.
  DrawLineModel model(zr::Ref<zr::Camera>(camera), 30.f, 1 << zr::Layers::Touchable, "Obstacle");
  Vector3 point;
  std::string tag;
  // Starts out true so that the check below proves the call writes false, and does not just leave
  // the variable alone.
  bool obstacle = true;
  ASSERT_TRUE(model.DetectHitPoint(OnBoard(1, 1), point, tag, obstacle));
  ExpectNear(point, {1, 1, kFace});
  EXPECT_EQ(tag, "Floor");
  EXPECT_FALSE(obstacle);

  // A blocked spot still reports where it is.
  ASSERT_TRUE(model.DetectHitPoint(OnBoard(2, 0), point, tag, obstacle));
  // The point is on the board's face at z = -0.1, not on the wall's front at z = -0.5, so the
  // surface and the obstacle are looked up separately along the ray.
  ExpectNear(point, {2, 0, kFace});
  EXPECT_TRUE(obstacle);

  DrawLineModel blind(zr::Ref<zr::Camera>(), 30.f, 1 << zr::Layers::Touchable, "Obstacle");
  // The outputs still hold the blocked spot from the call before. The checks that follow show that
  // a failed detection clears all three, so a caller cannot pick up an old point.
  EXPECT_FALSE(blind.DetectHitPoint(OnBoard(1, 1), point, tag, obstacle));
  EXPECT_EQ(point, Vector3::zero);
  EXPECT_TRUE(tag.empty());
  EXPECT_FALSE(obstacle);
}

// The wall spans x from 1.5 to 2.5 and the finger enters it at x = 1.6. The distance that decides
// is measured from that first blocked point: coming back to x = 1.3 is 0.30 from the entry and
// resumes, though it is more than 0.9 from the latest blocked point at (2.2, 0.2). At 1.27 the
// distance is 0.33 and the line stays frozen.
TEST_F(DrawLineTest, CrossingAnObstacleFreezesTheLineUntilTheFingerReturnsNearTheEntry) {
  const struct {
    const char* name;
    float backX, backY;  // where the finger comes back clear
    bool resumes;
  } cases[] = {
      {"0.30 from the entry", 1.3f, 0.f, true},
      {"0.33 from the entry", 1.27f, 0.f, false},
      {"far from the entry", 0.f, 2.f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto line = NewLine();
    ASSERT_TRUE(line->TouchStart(OnBoard(-2, 0)));
    line->TouchMove(OnBoard(0, 0));
    line->TouchMove(OnBoard(1.6f, 0));  // into the wall
    line->TouchMove(OnBoard(2.2f, 0.2f));
    EXPECT_TRUE(line->isObstacle());
    const std::vector<Vector3> before = line->GetPath();
    // The handle, the touch and the move to (0, 0). Neither of the two blocked moves has entered
    // the path.
    ASSERT_EQ(before.size(), 3u);
    ASSERT_EQ(log->obstaclePoints.size(), 2u);
    ExpectNear(log->obstaclePoints[0], {1.6f, 0, kFace});  // the entry first
    ExpectNear(log->obstaclePoints[1], {2.2f, 0.2f, kFace});

    line->TouchMove(OnBoard(c.backX, c.backY));
    EXPECT_EQ(line->isObstacle(), !c.resumes);
    const auto path = line->GetPath();
    if (c.resumes) {
      // The point that ends the freeze is itself added, so the line runs straight on from (0, 0)
      // to where the finger came back.
      ASSERT_EQ(path.size(), 4u);
      ExpectNear(path.back(), {c.backX, c.backY, kFace});
      EXPECT_EQ(log->calls.back(), "SetPoints");
    } else {
      EXPECT_EQ(path, before);
      // The finger is over clear board here, yet while the line is frozen the view is still sent
      // the position as an obstacle point.
      EXPECT_EQ(log->calls.back(), "Obstacle");
      ExpectNear(log->obstaclePoints.back(), {c.backX, c.backY, kFace});
    }
  }
}

// A release over an obstacle still finishes the line, because it already has more than the handle.
// The path ends at (0, 0), and the release sends the view DrawEnd only, with no second obstacle
// point.
TEST_F(DrawLineTest, LiftingWhileBlockedFinishesAtTheLastGoodPoint) {
  auto line = NewLine();
  ASSERT_TRUE(line->TouchStart(OnBoard(-2, 0)));
  line->TouchMove(OnBoard(0, 0));
  line->TouchMove(OnBoard(1.8f, 0));
  line->TouchEnd(OnBoard(1.8f, 0));
  EXPECT_EQ(done, 1);
  const auto path = line->GetPath();
  ASSERT_EQ(path.size(), 3u);
  ExpectNear(path.back(), {0, 0, kFace});
  EXPECT_EQ(log->calls, (std::vector<std::string>{"SetPoints", "SetPoints", "Obstacle", "DrawEnd"}));
}

// Merging compares with the last stored point, and a merged point is not stored. After (-2, 0),
// the move to (-1.98, 0.01) is dropped, so (-1.95, 0.01) is measured from (-2, 0) at 0.051 and
// kept. Measured from the dropped point it would be only 0.03 away, a step too short to be
// accepted.
TEST_F(DrawLineTest, MovesOffTheBoardAreIgnoredAndClosePointsMerge) {
  auto line = NewLine();
  ASSERT_TRUE(line->TouchStart(OnBoard(-2, 0)));
  line->TouchMove(Screen({0, 8, 0}));           // sky
  line->TouchMove(Screen({-1, -4.5f, kFace}));  // plain strip
  line->TouchMove(OnBoard(-1.98f, 0.01f));      // 0.022 from the last point
  EXPECT_EQ(line->GetPath().size(), 2u);
  line->TouchMove(OnBoard(-1.95f, 0.01f));  // 0.051 from it
  line->TouchMove(OnBoard(-1, 1));
  line->TouchEnd(OnBoard(1, -1));  // the release point is not added, even on clear board
  const auto path = line->GetPath();
  ASSERT_EQ(path.size(), 4u);
  ExpectNear(path[2], {-1.95f, 0.01f, kFace});
  ExpectNear(path[3], {-1, 1, kFace});
  // One for the touch and two for the moves that were kept. The handle, the ignored moves, the
  // merged one and the release raise nothing.
  EXPECT_EQ(added, 3);
  EXPECT_EQ(log->points, path);
  EXPECT_EQ(done, 1);
}

// A tap that merges with the handle leaves a path of one point, which cannot be a line. TouchEnd
// then disposes the view and raises no done event, while a tap 0.2 away gives two points and
// finishes normally.
TEST_F(DrawLineTest, ALineOfOnePointIsRemovedWithoutFinishing) {
  const struct {
    const char* name;
    Vector3 tap;
    bool finishes;
  } cases[] = {
      {"tap on the start point", OnBoard(-3, 0), false},
      {"tap just beside it", OnBoard(-3.01f, 0.01f), false},
      {"tap a little away", OnBoard(-2.8f, 0), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    done = 0;
    auto line = NewLine();
    EXPECT_TRUE(line->TouchStart(c.tap));  // starts even when the point merges
    line->TouchEnd(c.tap);
    EXPECT_EQ(done, c.finishes ? 1 : 0);
    EXPECT_EQ(line->GetPath().size(), c.finishes ? 2u : 1u);
    EXPECT_EQ(log->calls.back(), c.finishes ? "DrawEnd" : "Dispose");
    // Dispose only marks the object for removal, so the lookup by name below needs this frame to
    // have passed.
    Frames(1);
    EXPECT_EQ(zr::FindSceneObject("Line") != nullptr, c.finishes);
    // A finished line keeps its object in the scene. It is removed here so that a lookup for the
    // name cannot find the line of another case.
    if (c.finishes) zr::DestroyImmediate(zr::FindSceneObject("Line"));
  }
}

// Each accepted point must rebuild the mesh from the whole path, not append to the last one. The
// expected ribbon is generated from the same path with 0.1 and 0.01, the size NewLine gives the
// presenter, so the tolerance can be as tight as 1e-5.
TEST_F(DrawLineTest, AMeshViewGetsTheRibbonOfAllPointsAfterEachPoint) {
  auto line = NewLine(true);
  ASSERT_TRUE(line->TouchStart(OnBoard(-2, 0)));
  const Vector3 moves[] = {{-1, 0.5f, 0}, {0, 1, 0}, {0.5f, -1, 0}};
  for (const Vector3& m : moves) {
    line->TouchMove(OnBoard(m.x, m.y));
    SCOPED_TRACE(line->GetPath().size());
    ASSERT_NE(log->mesh, nullptr);
    const auto expected = MardleLib::GenerateMeshFromReferencePointsService::Generate(
        line->GetPath(), {0, 0, 1}, 0.1f, 0.f, 0.01f);
    // Stops the test when the counts differ, since the loop below uses the expected count to index
    // the recorded mesh.
    ASSERT_EQ(log->mesh->vertexCount(), expected->vertexCount());
    for (int i = 0; i < expected->vertexCount(); ++i)
      ExpectNear(log->mesh->vertices()[i], expected->vertices()[i], 1e-5f);
    EXPECT_EQ(log->mesh->triangles(), expected->triangles());
    EXPECT_EQ(log->mesh->uv().size(), expected->uv().size());
  }
  // One call for the touch and three for the moves. A mesh view is not sent SetPoints as well, as
  // the empty point list confirms.
  EXPECT_EQ(log->calls, std::vector<std::string>(4, "SetMesh"));
  EXPECT_TRUE(log->points.empty());
}

// IsExistPoints is false for an empty holder and also for a single point, because one point does
// not make a line. The limit on distance is tested on the squared value, between 0.00096, which is
// refused, and 0.00102, which is accepted.
TEST(DrawPointHolderTest, RefusesOnlyPointsTooCloseToTheLast) {
  DrawPointHolder holder;
  EXPECT_FALSE(holder.IsExistPoints());
  EXPECT_TRUE(holder.AddPoint({0, 0, 0}));
  EXPECT_FALSE(holder.IsExistPoints());
  EXPECT_FALSE(holder.AddPoint({0.031f, 0, 0}));  // squared 0.00096
  // Measured from the origin, as the refused 0.031 was not stored. From 0.031 this would be a step
  // of only 0.001.
  EXPECT_TRUE(holder.AddPoint({0.032f, 0, 0}));   // squared 0.00102
  EXPECT_TRUE(holder.AddPoint({0, 0, 0}));        // only the last point counts
  EXPECT_TRUE(holder.IsExistPoints());
  EXPECT_EQ(holder.GetPoints().size(), 3u);
  holder.Clear();
  EXPECT_TRUE(holder.GetPoints().empty());
  // The same position was the last point before Clear, so it would be refused if Clear kept
  // anything to compare with.
  EXPECT_TRUE(holder.AddPoint({0, 0, 0}));
}

TEST_F(DrawLineTest, TheDispatcherSpawnsALineUnderItsContainer) {
  const std::string savedRoot = zr::Resources::Root();
  zr::Resources::SetRoot(zr::test::RepoResources());
  auto& registry = zr::ComponentRegistry::Instance();
  zr::RegisterEngineComponents(registry);
  ziprail::RegisterGameComponents(registry);

  zr::SceneObject* container = zr::SceneObject::Create("LineContainer");
  // Set away from the origin so that the check for a zero local position means something: a line
  // left at the world origin would have the local position (-1, -2, -3).
  container->transform().SetPosition({1, 2, 3});
  auto* dispatcher = zr::SceneObject::Create("DrawLineDispatcher")
                         ->AddComponent<App::Game::Dispatcher::DrawLineDispatcher>();
  dispatcher->_container = container;
  dispatcher->_Size = {0.2f, 0.05f};

  // Without a factory the line never starts.
  auto inert = dispatcher->Dispatch(App::Game::Const::kDrawLineType::Line3);
  ASSERT_NE(inert, nullptr);
  EXPECT_FALSE(inert->TouchStart(OnBoard(0, 0)));
  EXPECT_EQ(container->transform().childCount(), 0);

  IDrawLineView* givenView = nullptr;
  zr::Vector2 givenSize;
  // The factory notes what Dispatch hands it and then builds a real presenter, so the cases below
  // can check the wiring and also draw with the result.
  dispatcher->SetFactory([&](zr::Ref<IDrawLineView> v, const zr::Vector2& size) {
    givenView = v.get();
    givenSize = size;
    return std::make_shared<DrawLinePresenter>(std::move(v), size);
  });

  const struct {
    const char* prefab;
    bool useMesh;
    bool warns;
  } cases[] = {
      {"DrawLine/DrawLine", false, false},
      {"DrawLine/DrawLineMesh", true, false},
      {"", false, false},                      // no template: a plain polyline
      {"DrawLine/Missing", false, true},       // cannot be spawned
      {"DrawLine/ObstacleLine", false, true},  // carries no line view
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefab);
    zr::test::LogCapture logs(true);
    dispatcher->_Prefab.path = c.prefab;
    // Cleared for each case, so that a view left from the previous one cannot pass for a new one.
    givenView = nullptr;
    auto line = dispatcher->Dispatch(App::Game::Const::kDrawLineType::Line3);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(logs.Text().find("DrawLineDispatcher") != std::string::npos, c.warns) << logs.Text();
    // A copy given up on goes at the end of the frame.
    std::vector<zr::SceneObject*> lines;
    for (int i = 0; i < container->transform().childCount(); ++i) {
      zr::SceneObject& child = container->transform().GetChild(i)->sceneObject();
      if (!child.isDestroying()) lines.push_back(&child);
    }
    // Holds for the warning cases too: when the template cannot be used, exactly one working line
    // must still hang under the container.
    ASSERT_EQ(lines.size(), 1u);
    zr::SceneObject& spawned = *lines[0];
    EXPECT_EQ(spawned.transform().localPosition(), Vector3::zero);
    ASSERT_NE(givenView, nullptr);
    EXPECT_EQ(spawned.GetComponentInChildren<IDrawLineView>(true), givenView);
    EXPECT_EQ(givenView->UseMesh(), c.useMesh);
    EXPECT_EQ(givenSize, zr::Vector2(0.2f, 0.05f));

    // It draws and finishes like any other line; Dispose removes its object.
    line->AddStartPoint(kStart);
    ASSERT_TRUE(line->TouchStart(OnBoard(-2, 0)));
    line->TouchMove(OnBoard(-1, 0));
    line->TouchEnd(OnBoard(-1, 0));
    EXPECT_EQ(line->GetPath().size(), 3u);
    line->Dispose();
    Frames(1);
    // This counts every child, those being destroyed included, so it also shows that a copy given
    // up on has gone by now.
    EXPECT_EQ(container->transform().childCount(), 0);
  }
  zr::Resources::SetRoot(savedRoot);
}

// Content and wiring mistakes that would leave the player unable to draw say
// so, and the dispatcher keeps its promise of never handing back null.
TEST_F(DrawLineTest, ALineThatCannotWorkSaysWhy) {
  // Worked out first, because OnBoard projects through the camera that is destroyed below.
  const Vector3 touch = OnBoard(0, 1);
  {
    zr::test::LogCapture logs(true);
    zr::DestroyImmediate(&camera->sceneObject());
    camera = nullptr;
    auto line = NewLine();
    EXPECT_FALSE(line->TouchStart(touch));
    EXPECT_NE(logs.Text().find("no main camera"), std::string::npos) << logs.Text();
  }
  zr::test::LogCapture logs(true);
  zr::SceneObject* container = zr::SceneObject::Create("LineContainer");
  auto* dispatcher = zr::SceneObject::Create("DrawLineDispatcher")
                         ->AddComponent<App::Game::Dispatcher::DrawLineDispatcher>();
  dispatcher->_container = container;
  // A factory that returns null must not reach the caller. Dispatch answers with a line that
  // refuses touches, logs the reason and leaves no object under the container.
  dispatcher->SetFactory([](zr::Ref<IDrawLineView>, const zr::Vector2&) { return nullptr; });
  auto line = dispatcher->Dispatch(App::Game::Const::kDrawLineType::Line1);
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->TouchStart(touch));
  EXPECT_NE(logs.Text().find("DrawLineDispatcher"), std::string::npos) << logs.Text();
  Frames(1);
  EXPECT_EQ(container->transform().childCount(), 0) << "no line object is left behind";
}

// The cross-section comes from the scene file: one no line can have (no
// width, a negative depth, wider than the stage) is reported and replaced by
// the usual thin line; a flat line is fine.
TEST_F(DrawLineTest, TheDispatcherRefusesACrossSectionNoLineCanHave) {
  zr::Vector2 givenSize;
  // The size expected in place of a refused one. Both numbers are replaced together: {0.1, -0.01}
  // comes out as {0.1, 0.01}, and {1e30, 0.01} does too.
  const zr::Vector2 thin{0.1f, 0.01f};
  const struct {
    zr::Vector2 size;
    bool refused;
  } cases[] = {
      {{0.2f, 0.05f}, false}, {{0.2f, 0.f}, false}, {{0.f, 0.01f}, true},
      {{-0.1f, 0.01f}, true}, {{0.1f, -0.01f}, true}, {{1e30f, 0.01f}, true}, {{0.1f, 1e30f}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.size.x << " x " << c.size.y);
    // A new dispatcher for each case, because the warning is given once per dispatcher and a
    // shared one would stay silent after the first refused size.
    auto* dispatcher = zr::SceneObject::Create("DrawLineDispatcher")
                           ->AddComponent<App::Game::Dispatcher::DrawLineDispatcher>();
    dispatcher->SetFactory([&](zr::Ref<IDrawLineView> v, const zr::Vector2& size) {
      givenSize = size;
      return std::make_shared<DrawLinePresenter>(std::move(v), size);
    });
    dispatcher->_Size = c.size;
    zr::test::LogCapture logs(true);
    // Two lines from one dispatcher: both must get the right size, but only the first may cause
    // the warning.
    for (int i = 0; i < 2; ++i) {
      auto line = dispatcher->Dispatch(App::Game::Const::kDrawLineType::Line1);
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(givenSize, c.refused ? thin : c.size);
      line->Dispose();
    }
    // Said once per dispatcher, not once per line.
    size_t said = 0;
    // Each comparison adds 0 or 1, which counts the warnings that mention the field and passes
    // over others.
    for (const std::string& m : logs.Messages(zr::LogLevel::Warning)) said += m.find("_Size") != std::string::npos;
    EXPECT_EQ(said, c.refused ? 1u : 0u) << logs.Text();
  }
}

}  // namespace
