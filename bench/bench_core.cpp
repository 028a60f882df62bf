// Cost of the frame loop itself: one frame with N updating components, and
// N routines resuming every frame.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace {

class Spinner : public zr::Component {
 public:
  float angle = 0;

 protected:
  void Update() override { angle += 1.f; }
};

// Has no Update of its own; it is only there to host the routines, so the measured frame holds
// little besides resuming them.
class Waiter : public zr::Component {};

// Never finishes by itself. It counts through the caller's reference, so that variable must
// outlive the last frame that resumes the routine.
zr::Routine EveryFrame(long long& ticks) {
  for (;;) {
    ++ticks;
    co_await zr::NextFrame();
  }
}

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
  zr::Engine engine;
  engine.SetFixedFrameTime(1.f / 60.f);
  engine.scenes().CreateScene("Bench");
  for (int i = 0; i < state.range(0); ++i) zr::SceneObject::Create("spinner")->AddComponent<Spinner>();
  // One frame runs before timing starts, which keeps the components' first-frame work out of the
  // figure.
  engine.Frame();
  for (auto _ : state) engine.Frame();
  // Items are component updates: 200 iterations with 1000 spinners count as 200,000.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(100)->Arg(1000)->Arg(10000);

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  zr::Engine engine;
  engine.SetFixedFrameTime(1.f / 60.f);
  engine.scenes().CreateScene("Bench");
  long long ticks = 0;
  auto* host = zr::SceneObject::Create("host")->AddComponent<Waiter>();
  for (int i = 0; i < state.range(0); ++i) host->StartCoroutine(EveryFrame(ticks));
  for (auto _ : state) engine.Frame();
  benchmark::DoNotOptimize(ticks);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(100)->Arg(1000);

}  // namespace
