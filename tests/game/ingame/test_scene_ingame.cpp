// The in-game scene as shipped: opened by itself it wires the scope, prepares
// a stage and plays; a drawn line starts the ride, a touch rewinds it; the
// rider rides the line, lands on the goal or falls to his death.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/GameComponents.h"
#include "game/data/ConfigManager.h"
#include "game/ingame/controller/GameController.h"
#include "game/ingame/controller/GameServiceLocator.h"
#include "game/ingame/controller/InGameLifetimeScope.h"
#include "game/ingame/dispatcher/DrawLineDispatcher.h"
#include "game/ingame/presenter/DrawLinePresenter.h"
#include "game/ingame/view/GoalViews.h"
#include "game/ingame/view/HandleView.h"
#include "game/ingame/view/IDrawLineView.h"
#include "game/util/MoveAlongPositionsController.h"
#include "support/GameRunFixture.h"
#include "support/RepoResources.h"
#include "support/TempStore.h"

namespace {

using App::Core::Const::Define::kInGameStatus;
using App::Game::TimeScope::InGameLifetimeScope;

class InGameSceneTest : public ziprail::test::GameRunTest {
 protected:
  // Loads the scene by itself and runs until its scope has started.
  InGameLifetimeScope* Open() {
    engine->scenes().LoadScene("InGame");
    engine->RunFrames(3);
    // A missing scope object gives null, which the callers turn into a failed assertion.
    auto* object = zr::FindSceneObject("InGameLifetimeScope");
    return object ? object->GetComponent<InGameLifetimeScope>() : nullptr;
  }

  // The stage is taken to be the first child of the container. A missing or empty container gives
  // null instead of asking for a child that isn't there.
  zr::SceneObject* SpawnedStage() {
    auto* container = zr::FindSceneObject("StageContainer");
    if (!container || container->transform().childCount() == 0) return nullptr;
    return &container->transform().GetChild(0)->sceneObject();
  }

  // Screen point of a world point, for scripted touches.
  static zr::Vector2 ScreenOf(const zr::Vector3& world) {
    // Needs a main camera, so the ride test asserts one before its first touch.
    const zr::Vector3 p = zr::Camera::main()->WorldToScreenPoint(world);
    return zr::Vector2(p.x, p.y);
  }

  // A finger drawn through world points, one move a frame, lifted at the last.
  void Draw(const std::vector<zr::Vector3>& points) {
    zr::Input::QueueTouch(0, zr::PointerEventKind::Down, ScreenOf(points.front()));
    engine->RunFrames(1);
    for (size_t i = 1; i < points.size(); ++i) {
      zr::Input::QueueTouch(0, zr::PointerEventKind::Move, ScreenOf(points[i]));
      engine->RunFrames(1);
    }
    zr::Input::QueueTouch(0, zr::PointerEventKind::Up, ScreenOf(points.back()));
    engine->RunFrames(1);
  }

  // Runs frames until `done` or `seconds` of game time have passed.
  template <class F>
  void RunUntil(F done, float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(); ++frame) engine->RunFrames(1);
  }
};

// All three passes load the scene into the same engine, so the second and third also check that it
// opens properly after an earlier run.
TEST_F(InGameSceneTest, OpenedByItselfItPreparesTheChosenStageAndPlays) {
  struct Case {
    int setting;
    const char* stage;
  };
  // The built-in stage list plays Stage1..Stage3 as stages 1..3.
  const Case cases[] = {{0, "Stage1"}, {2, "Stage2"}, {3, "Stage3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    // Must be set before the scene is opened, because the stage is chosen while the scope starts.
    ASSERT_TRUE(zr::Settings::Set("standalone_stage_no", std::to_string(c.setting)));
    auto* scope = Open();
    ASSERT_NE(scope, nullptr);
    ASSERT_NE(scope->gameController(), nullptr);
    EXPECT_EQ(scope->gameController()->status(), kInGameStatus::Playing);
    EXPECT_EQ(App::Core::Service::GameServiceLocator::GetGameController(), scope->gameController());
    auto* stage = SpawnedStage();
    ASSERT_NE(stage, nullptr);
    // rfind with position 0 matches only at the start of the name, so the spawned object may carry
    // extra text after the stage name.
    EXPECT_EQ(stage->name().rfind(c.stage, 0), 0u) << stage->name();
    auto* overlay = zr::FindSceneObject("UIOutGame");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->activeSelf());
  }
}

// A screen taller than the authored 750 x 1334 widens the view, and the
// stage's backdrop grows with it (2s - 1) so it still fills the picture.
TEST_F(InGameSceneTest, TallScreensWidenTheCameraAndTheBackdropFollows) {
  struct Case {
    int width, height;
    float scale;
  };
  const Case cases[] = {{540, 960, 1.f}, {1080, 2340, (2340.f / 1080.f) * 750.f / 1334.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    zr::Screen::SetNativeSize(c.width, c.height);
    ASSERT_TRUE(zr::Settings::Set("standalone_stage_no", "1"));
    ASSERT_NE(Open(), nullptr);
    const auto* camera = zr::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->fieldOfView(), 50.f * c.scale, 1e-3f);
    auto* stage = SpawnedStage();
    ASSERT_NE(stage, nullptr);
    const auto* backdrop = stage->transform().Find("Backdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_NEAR(backdrop->localScale().y, 2.f * c.scale - 1.f, 1e-3f);
    // The stage's goal is the flag goal, tagged for landing.
    const auto* flag = stage->transform().Find("Goal/Flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->sceneObject().activeInHierarchy());
    EXPECT_NE(flag->sceneObject().GetComponent<App::Game::View::GoalView>(), nullptr);
  }
}

TEST_F(InGameSceneTest, ADrawnLineStartsTheRideAndATouchRewindsIt) {
  auto* scope = Open();
  ASSERT_NE(scope, nullptr);
  auto* controller = scope->gameController();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(zr::Camera::main(), nullptr);

  // The scene's own line presenters, kept where the test can read them.
  auto* lines = zr::FindSceneObject("DrawLineDispatcher")->GetComponent<App::Game::Dispatcher::DrawLineDispatcher>();
  ASSERT_NE(lines, nullptr);
  std::shared_ptr<App::Game::Presenter::DrawLinePresenter> drawn;
  // The replacement builds the same kind of presenter from the same arguments and also keeps a
  // shared pointer to it, so the path can still be read after the finger is lifted. If several
  // lines were drawn, the last presenter would be the one kept.
  lines->SetFactory([&](zr::Ref<App::Game::View::IDrawLineView> view, const zr::Vector2& size) {
    drawn = std::make_shared<App::Game::Presenter::DrawLinePresenter>(std::move(view), size);
    return drawn;
  });

  // Across the touch board in front of the stage, from the start rightwards.
  const zr::Vector3 from = controller->startHandlePoint();
  zr::Input::QueueTouch(0, zr::PointerEventKind::Down, ScreenOf(from + zr::Vector3(0.3f, -0.3f, 0)));
  // Each touch event gets a frame of its own, so the press, the moves and the release are handled
  // one after another.
  engine->RunFrames(1);
  for (int i = 1; i <= 6; ++i) {
    // The offsets run from (0.8, -0.4) at i = 1 to (3.3, -2.4) at i = 6, and the release below
    // happens at that same last point.
    zr::Input::QueueTouch(0, zr::PointerEventKind::Move, ScreenOf(from + zr::Vector3(0.3f + 0.5f * i, -0.4f * i, 0)));
    engine->RunFrames(1);
  }
  zr::Input::QueueTouch(0, zr::PointerEventKind::Up, ScreenOf(from + zr::Vector3(3.3f, -2.4f, 0)));
  engine->RunFrames(1);
  EXPECT_EQ(controller->status(), kInGameStatus::CantTouchPlaying);
  EXPECT_GT(zr::FindSceneObject("LineContainer")->transform().childCount(), 0);
  // The ride's path begins at the handle and follows the finger.
  ASSERT_NE(drawn, nullptr);
  const auto path = drawn->GetPath();
  ASSERT_GE(path.size(), 3u);
  // The finger went down about 0.42 units from the handle, so a path that simply began at the
  // first touch would fail this check.
  EXPECT_LT((path.front() - from).magnitude(), 1e-4f);

  // Unless the ride already ended in a rewind, a touch asks for one.
  if (controller->status() == kInGameStatus::CantTouchPlaying) {
    zr::Input::QueueTouch(0, zr::PointerEventKind::Down, ScreenOf(from));
    engine->RunFrames(1);
    zr::Input::QueueTouch(0, zr::PointerEventKind::Up, ScreenOf(from));
    engine->RunFrames(1);
    EXPECT_EQ(controller->status(), kInGameStatus::Rewind);
  }
  // One second of game time, within which the rewind has to finish and hand control back to the
  // player.
  engine->RunFrames(60);
  EXPECT_EQ(controller->status(), kInGameStatus::Playing);
}

TEST_F(InGameSceneTest, ALineToTheGoalIsRiddenAndTheRiderLandsThere) {
  auto* scope = Open();
  ASSERT_NE(scope, nullptr);
  auto* controller = scope->gameController();
  ASSERT_NE(controller, nullptr);
  auto* handle = zr::FindObjectOfType<App::Game::View::HandleView>();
  ASSERT_NE(handle, nullptr);
  auto* goal = zr::FindSceneObject("Goal");
  ASSERT_NE(goal, nullptr);
  const zr::Vector3 from = controller->startHandlePoint();
  EXPECT_LT((handle->transform().position() - from).magnitude(), 1e-3f) << "the line starts at the handle";

  // Over the obstacles and down onto the goal.
  const zr::Vector3 above = goal->transform().position() + zr::Vector3(0, 0.6f, 0);
  Draw({from + zr::Vector3(0.3f, -0.2f, 0), from + zr::Vector3(1.5f, -0.6f, 0),
        from + zr::Vector3(2.6f, -1.0f, 0), above + zr::Vector3(-0.3f, 0.6f, 0), above});
  ASSERT_EQ(controller->status(), kInGameStatus::CantTouchPlaying);
  auto* mover = handle->moveController();
  ASSERT_TRUE(mover->isPlaying());

  // The rider is carried along under the handle.
  auto* chest = handle->transform().parent()->Find("Rider/Hips/Chest");
  ASSERT_NE(chest, nullptr);
  engine->RunFrames(30);
  const zr::Vector3 riding = handle->transform().position();
  EXPECT_GT((riding - from).magnitude(), 1.f) << "the handle rides";
  const zr::Vector3 below = riding - chest->position();
  EXPECT_GT(below.y, 0.2f) << "the rider hangs below the handle";
  EXPECT_LT(below.magnitude(), 1.5f) << "and holds on";

  // He lets go over the goal and lands: the stage clears.
  RunUntil([&] { return controller->status() == kInGameStatus::Clear; }, 8);
  EXPECT_EQ(controller->status(), kInGameStatus::Clear);
  // The flag greeted him once and the confetti flies.
  auto* flag = goal->transform().Find("Flag")->sceneObject().GetComponent<App::Game::View::GoalView>();
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->reachedCount(), 1);
  const auto* confetti =
      goal->transform().Find("Flag/ClearParticles")->sceneObject().GetComponent<zr::ParticleSystem>();
  ASSERT_NE(confetti, nullptr);
  EXPECT_GT(confetti->particleCount(), 0);
}

TEST_F(InGameSceneTest, AtTheEndOfALineInTheAirHeFallsToHisDeathAndAFreshRiderWaits) {
  auto* scope = Open();
  ASSERT_NE(scope, nullptr);
  auto* controller = scope->gameController();
  ASSERT_NE(controller, nullptr);
  auto* handle = zr::FindObjectOfType<App::Game::View::HandleView>();
  ASSERT_NE(handle, nullptr);
  std::vector<kInGameStatus> statuses;
  auto watch =
      controller->ObservableStatus().Subscribe([&](const kInGameStatus& s) { statuses.push_back(s); });

  // Away from the stage, over the open floor.
  const zr::Vector3 from = controller->startHandlePoint();
  Draw({from + zr::Vector3(-0.3f, 0.1f, 0), from + zr::Vector3(-1.0f, 0.2f, 0),
        from + zr::Vector3(-1.8f, 0.3f, 0), from + zr::Vector3(-2.4f, 0.3f, 0)});
  ASSERT_EQ(controller->status(), kInGameStatus::CantTouchPlaying);
  const zr::Vector3 end = handle->moveController()->ReachPoint();

  // The floor kills him and the stage rewinds by itself; a fresh rider waits at the start.
  RunUntil([&] { return !statuses.empty() && statuses.back() == kInGameStatus::Playing; }, 8);
  watch.Dispose();
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.back(), kInGameStatus::Playing);
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), kInGameStatus::Rewind), statuses.end())
      << "only a death rewinds without a touch";
  engine->RunFrames(2);
  auto* fresh = zr::FindObjectOfType<App::Game::View::HandleView>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_LT((fresh->transform().position() - from).magnitude(), 1e-3f);
  EXPECT_GT((end - from).magnitude(), 1.f) << "the ride went somewhere";
}

// The built-in stage 11 starts on a pole: the waiting rider goes up and down
// with it, a line begins at the handle where it is when the finger goes down,
// the start halts for the ride and travels on once a fresh rider waits on it.
TEST_F(InGameSceneTest, AMovingStartCarriesTheRiderAndTheLineBeginsAtTheHandleAsItIsThen) {
  ASSERT_TRUE(zr::Settings::Set("standalone_stage_no", "11"));
  auto* scope = Open();
  ASSERT_NE(scope, nullptr);
  auto* controller = scope->gameController();
  ASSERT_NE(controller, nullptr);
  auto* stage = SpawnedStage();
  ASSERT_NE(stage, nullptr);
  auto* start = stage->transform().Find("PlayerPosition");
  ASSERT_NE(start, nullptr);
  auto* handle = zr::FindObjectOfType<App::Game::View::HandleView>();
  ASSERT_NE(handle, nullptr);
  auto* lines =
      zr::FindSceneObject("DrawLineDispatcher")->GetComponent<App::Game::Dispatcher::DrawLineDispatcher>();
  ASSERT_NE(lines, nullptr);
  std::shared_ptr<App::Game::Presenter::DrawLinePresenter> drawn;
  lines->SetFactory([&](zr::Ref<App::Game::View::IDrawLineView> view, const zr::Vector2& size) {
    drawn = std::make_shared<App::Game::Presenter::DrawLinePresenter>(std::move(view), size);
    return drawn;
  });

  const zr::Vector3 spawnedAt = handle->transform().position();
  engine->RunFrames(40);
  const zr::Vector3 waiting = handle->transform().position();
  EXPECT_GT(waiting.y - spawnedAt.y, 0.5f) << "the rider rides the start up";
  EXPECT_NEAR(waiting.x, spawnedAt.x, 1e-3f);
  EXPECT_LT((start->position() - waiting).magnitude(), 1e-3f) << "the handle stays on the start";

  // A line up and away; its first point is the handle, not where he was spawned.
  Draw({waiting + zr::Vector3(0.4f, 0.4f, 0), waiting + zr::Vector3(1.0f, 0.8f, 0),
        waiting + zr::Vector3(1.6f, 1.0f, 0), waiting + zr::Vector3(2.2f, 1.0f, 0)});
  ASSERT_NE(drawn, nullptr);
  const auto path = drawn->GetPath();
  ASSERT_GE(path.size(), 3u);
  EXPECT_LT((path.front() - waiting).magnitude(), 0.05f);
  EXPECT_GT((path.front() - spawnedAt).magnitude(), 0.5f);
  EXPECT_LT((controller->startHandlePoint() - path.front()).magnitude(), 1e-4f);

  // The start stays where the line began while he rides.
  const zr::Vector3 halted = start->position();
  engine->RunFrames(20);
  EXPECT_LT((start->position() - halted).magnitude(), 1e-4f);

  // A touch rewinds; with a fresh rider on it the start travels on, carrying him.
  if (controller->status() == kInGameStatus::CantTouchPlaying) {
    zr::Input::QueueTouch(0, zr::PointerEventKind::Down, ScreenOf(halted));
    engine->RunFrames(1);
    zr::Input::QueueTouch(0, zr::PointerEventKind::Up, ScreenOf(halted));
    engine->RunFrames(1);
  }
  RunUntil([&] { return controller->status() == kInGameStatus::Playing; }, 4.f);
  ASSERT_EQ(controller->status(), kInGameStatus::Playing);
  auto* fresh = zr::FindObjectOfType<App::Game::View::HandleView>();
  ASSERT_NE(fresh, nullptr);
  const zr::Vector3 before = fresh->transform().position();
  engine->RunFrames(20);
  EXPECT_GT((fresh->transform().position() - before).magnitude(), 0.2f);
  EXPECT_LT((start->position() - fresh->transform().position()).magnitude(), 1e-3f);
}

}  // namespace
