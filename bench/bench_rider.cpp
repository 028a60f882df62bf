// Cost of one rider per engine frame, headless: hanging while the player draws
// (the animator and its humanoid pose on, the ragdoll held by the handle),
// riding (the handle's path follower moving its kinematic body in the physics
// step, the animator off, eleven bodies swinging under it) and after letting
// go (eleven bodies falling and tumbling on a floor, every contact judged by
// the player presenter).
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

enum class Phase { Hanging, Riding, Falling };

void RiderFrame(benchmark::State& state, Phase phase) {
  const bool falling = phase == Phase::Falling;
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
    if (phase == Phase::Riding) player->PlayStart({{0, 4, 0}, {1000, 4, 0}});  // 200 s of riding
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
  state.SetLabel(phase == Phase::Falling  ? "let go: physics, contacts, views"
                 : phase == Phase::Riding ? "riding: follower, physics, views"
                                          : "hanging: animator on");
  player->Dispose();
}

void BM_RiderHanging(benchmark::State& state) { RiderFrame(state, Phase::Hanging); }
void BM_RiderRiding(benchmark::State& state) { RiderFrame(state, Phase::Riding); }
void BM_RiderFalling(benchmark::State& state) { RiderFrame(state, Phase::Falling); }
BENCHMARK(BM_RiderHanging)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RiderRiding)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RiderFalling)->Unit(benchmark::kMicrosecond);

}  // namespace
