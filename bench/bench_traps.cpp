// Cost of a headless engine frame of a stage crowded with traps: every trap
// template of resources/Stage/Traps side by side, the pendulum swinging, the
// saw, the shark and the block on their paths, the fan's wind and the stove's
// flames playing, the cannon firing at the rider, and the rider riding
// through them (a fresh one every two seconds), each contact judged by the
// player presenter and answered by the trap.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/GameComponents.h"
#include "game/ingame/dispatcher/PlayerDispatcher.h"
#include "game/ingame/presenter/IPlayerPresenter.h"
#include "game/ingame/view/IStageObjectView.h"

namespace {

void BM_TrapStageFrame(benchmark::State& state) {
  zr::Resources::SetRoot(ZIPRAIL_SOURCE_RESOURCES);
  zr::Engine engine;
  engine.SetFixedFrameTime(1.f / 60.f);
  engine.scenes().CreateScene("Bench");
  zr::RegisterEngineComponents(zr::ComponentRegistry::Instance());
  ziprail::RegisterGameComponents(zr::ComponentRegistry::Instance());
  auto* floor = zr::SceneObject::Create("Floor");
  floor->SetTag("Floor");
  floor->transform().SetPosition({0, -1, 0});
  floor->AddComponent<zr::BoxCollider>()->SetSize({80, 2, 20});
  auto* stage = zr::SceneObject::Create("Stage");

  // Along x, each where a rider riding at y 4 meets it.
  struct Placed {
    const char* name;
    float x, y;
  };
  const std::vector<Placed> traps = {
      {"Cannon", -16, 2.2f},       {"Bomb", -12, 2.3f},     {"Explosion", -10, 2.7f}, {"Fan", -8, 0},
      {"MoveBlock", -6, 1.0f},     {"MoveTrap", -4, 2.7f},  {"Spikes", -2, 2.6f},     {"Pendulum", 0, 5.6f},
      {"Stove", 2, 1.5f},          {"SimpleTrap", 4, 2.6f}, {"Shark", 6, 0.35f},      {"WaterFloor", 6, 0.3f},
      {"ElectricFloor", 12, 0.3f},
  };
  std::vector<App::Game::View::IStageObjectView*> views;
  for (const auto& t : traps) {
    zr::SceneObject* trap = zr::Instantiate(std::string("Stage/Traps/") + t.name, &stage->transform());
    if (!trap) {
      state.SkipWithError(t.name);
      return;
    }
    trap->transform().SetPosition({t.x, t.y, 0});
  }
  engine.RunFrames(1);
  for (auto* view : stage->GetComponentsInChildren<App::Game::View::IStageObjectView>())
    views.push_back(view);

  auto* root = zr::SceneObject::Create("InGame");
  auto* dispatcher = root->AddComponent<App::Game::Dispatcher::PlayerDispatcher>();
  std::shared_ptr<App::Game::Presenter::IPlayerPresenter> player;
  float startX = -20;
  auto spawn = [&] {
    if (player) player->Dispose();
    for (auto* view : views) view->Rewind(0.f);
    for (auto* view : views) view->DidRewind();
    player = dispatcher->Dispatch(App::Game::Const::kPlayerType::Male, {startX, 4, 0}, {0, 0, 1}, false,
                                  false, false);
    engine.RunFrames(2);
    for (auto* view : views) view->PlayStart();
    player->PlayStart({{startX, 4, 0}, {40, 4, 0}});
    // The next rider sets off a little further on, so every trap gets its turn.
    startX = startX >= 8 ? -20 : startX + 4;
  };
  spawn();
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 120 == 0) {
      state.PauseTiming();
      spawn();
      state.ResumeTiming();
    }
    engine.RunFrames(1);
  }
  state.SetLabel("13 traps moving, firing and answering the rider");
  player->Dispose();
}
BENCHMARK(BM_TrapStageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
