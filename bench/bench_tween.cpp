// Cost of the tween update per frame, and of building a small sequence.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweening.h"

namespace {

using namespace zr;

struct BenchEngine {
  Engine engine;
  BenchEngine() {
    engine.SetFixedFrameTime(1.f / 60.f);
    engine.scenes().CreateScene("Bench");
  }
};

// One frame with N endless moves playing.
void BM_TweenFrame(benchmark::State& state) {
  BenchEngine bench;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    Transform& t = SceneObject::Create("mover")->transform();
    DOLocalMove(t, {1.f, 2.f, 3.f}, 1.f).SetLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) bench.engine.Frame();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000);

// A three-step sequence made, played to its end and dropped.
void BM_SequenceLifetime(benchmark::State& state) {
  BenchEngine bench;
  Transform& t = SceneObject::Create("target")->transform();
  for (auto _ : state) {
    Tweens::Sequence()
        .Append(DOLocalMoveX(t, 1.f, 0.05f))
        .Join(DOScale(t, 1.2f, 0.05f))
        .AppendCallback([] {})
        .Append(DOLocalMoveX(t, 0.f, 0.05f));
    bench.engine.RunFrames(7);
  }
}
BENCHMARK(BM_SequenceLifetime);

}  // namespace
