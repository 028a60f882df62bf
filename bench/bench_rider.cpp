// Cost of one rider per engine frame, headless: hanging while the player draws
// (the animator and its humanoid pose on, the ragdoll held by the handle) and
// after letting go (animator off, eleven bodies falling and tumbling on a
// floor, every contact judged by the player presenter).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/GameComponents.h"
#include "game/ingame/dispatcher/PlayerDispatcher.h"
#include "game/ingame/presenter/IPlayerPresenter.h"
#include "game/ingame/view/HumanBodyViews.h"

namespace {

void RiderFrame(benchmark::State& state, bool falling) {
  zr::Resources::SetRoot(ZIPRAIL_SOURCE_RESOURCES);
  zr::Engine engine;
  engine.SetFixedFrameTime(1.f / 60.f);
  engine.scenes().CreateScene("Bench");
  zr::RegisterEngineComponents(zr::ComponentRegistry::Instance());
  ziprail::RegisterGameComponents(zr::ComponentRegistry::Instance());
  auto* floor = zr::SceneObject::Create("Floor");
  floor->SetTag("Floor");
  floor->transform().SetPosition({0, -1, 0});
  floor->AddComponent<zr::BoxCollider>()->SetSize({40, 2, 40});
  auto* root = zr::SceneObject::Create("InGame");
  auto* dispatcher = root->AddComponent<App::Game::Dispatcher::PlayerDispatcher>();
  std::shared_ptr<App::Game::Presenter::IPlayerPresenter> player;
  auto spawn = [&] {
    if (player) player->Dispose();
    player =
        dispatcher->Dispatch(App::Game::Const::kPlayerType::Male, {0, 4, 0}, {0, 0, 1}, false, false, false);
    engine.RunFrames(2);
    if (!falling) return;
    player->PlayStart({{0, 4, 0}, {3, 2, 0}});
    root->GetComponentInChildren<App::Game::View::HumanSimpleBodyView>()->Fall();
  };
  spawn();
  int frame = 0;
  for (auto _ : state) {
    if (falling && ++frame % 120 == 0) {
      state.PauseTiming();
      spawn();
      state.ResumeTiming();
    }
    engine.RunFrames(1);
  }
  state.SetLabel(falling ? "let go: physics, contacts, views" : "hanging: animator on");
  player->Dispose();
}

void BM_RiderHanging(benchmark::State& state) { RiderFrame(state, false); }
void BM_RiderFalling(benchmark::State& state) { RiderFrame(state, true); }
BENCHMARK(BM_RiderHanging)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RiderFalling)->Unit(benchmark::kMicrosecond);

}  // namespace
