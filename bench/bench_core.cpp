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

// Defines no frame callback, like most of a stage's components.
class Still : public zr::Component {
  ZR_COMPONENT(Still)
};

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

// One frame with 100 updating components among N that define no frame
// callback: the loop should cost the same whatever N.
void BM_FrameAmongStillComponents(benchmark::State& state) {
  zr::Engine engine;
  engine.SetFixedFrameTime(1.f / 60.f);
  engine.scenes().CreateScene("Bench");
  for (int i = 0; i < state.range(0); ++i) {
    zr::SceneObject* o = zr::SceneObject::Create("part");
    o->AddComponent<Still>();
    if (i % (state.range(0) / 100) == 0) o->AddComponent<Spinner>();
  }
  engine.Frame();
  for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_FrameAmongStillComponents)->Arg(100)->Arg(1000)->Arg(10000);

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
