// The path follower on a drawn line: one move step when it passes 1, 10 or
// 100 points (a line's points lie about 0.05 apart; the handle at its fastest
// passes about three per frame), and one headless engine frame of the bar
// handle riding (physics step, follower, memory, spinning wheel).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/GameComponents.h"
#include "game/ingame/view/HandleView.h"
#include "game/util/MoveAlongPositionsController.h"

namespace {

using namespace zr;
using MardleLib::MoveAlongPositionsController;

// A wavy drawn line of `n` points 0.05 apart, starting next to the origin.
std::vector<Vector3> Line(size_t n) {
  std::vector<Vector3> p;
  p.reserve(n);
  for (size_t i = 1; i <= n; ++i) {
    const float s = static_cast<float>(i);
    p.emplace_back(0.045f * s, 0.4f * std::sin(s * 0.06f), 0.0f);
  }
  return p;
}

void BM_PathFollowerStep(benchmark::State& state) {
  const float pointsPerStep = static_cast<float>(state.range(0));
  Engine engine;
  engine.scenes().CreateScene("Bench");
  SceneObject* object = SceneObject::Create("Mover");
  auto* mover = object->AddComponent<MoveAlongPositionsController>();
  mover->_LoopMode = MoveAlongPositionsController::kLoopMode::Loop;
  mover->NeedForward = true;
  mover->SetSpeed(10);
  mover->SetPositions(Line(1000));
  mover->Play();
  // About 0.05 units per point at 10 units per second.
  const float dt = pointsPerStep * 0.05f / 10.0f;
  for (auto _ : state) mover->MoveStep(dt);
  benchmark::DoNotOptimize(object->transform().position());
  state.counters["points_per_step"] = pointsPerStep;
}
BENCHMARK(BM_PathFollowerStep)->Arg(1)->Arg(10)->Arg(100);

void BM_HandleRideFrame(benchmark::State& state) {
  Engine engine;
  engine.SetFixedFrameTime(1.f / 60.f);
  engine.scenes().CreateScene("Bench");
  Resources::SetRoot(ZIPRAIL_SOURCE_RESOURCES);
  RegisterEngineComponents(ComponentRegistry::Instance());
  ziprail::RegisterGameComponents(ComponentRegistry::Instance());
  SceneObject* object = Instantiate("Stage/Player/Handle");
  if (!object) {
    state.SkipWithError("Stage/Player/Handle did not spawn");
    return;
  }
  auto* handle = object->GetComponent<App::Game::View::HandleView>();
  handle->moveController()->_LoopMode = MoveAlongPositionsController::kLoopMode::Loop;
  engine.RunFrames(1);
  handle->PlayStart(Line(1000));
  engine.RunFrames(2);
  for (auto _ : state) engine.RunFrames(1);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandleRideFrame);

}  // namespace
