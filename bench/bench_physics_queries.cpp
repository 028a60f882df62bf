// Queries in a still stage: a ray cast (closest hit, and every hit) among N
// static colliders after the world has caught up once. Nothing moves between
// casts, so a cast should cost the same with 10 colliders as with 1,000.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

using namespace zr;

// A floor and N - 1 small boxes on a grid behind it, like the parts of a
// large stage; the rays all end on the floor near the middle.
void BuildStillStage(int count) {
  SceneObject* floor = SceneObject::Create("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  for (int i = 1; i < count; ++i) {
    SceneObject* o = SceneObject::Create("Part");
    o->transform().SetPosition(
        {static_cast<float>(i % side) - side * 0.5f, 1.f, 10.f + static_cast<float>(i / side)});
    o->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
  }
}

template <bool All>
void BM_RaycastStill(benchmark::State& state) {
  Engine engine;
  engine.SetFixedFrameTime(1.f / 60.f);
  engine.scenes().CreateScene("Bench");
  BuildStillStage(static_cast<int>(state.range(0)));
  engine.RunFrames(2);
  int i = 0;
  size_t hits = 0;
  for (auto _ : state) {
    const float a = static_cast<float>(i++ % 64) * 0.05f;
    const Ray ray({std::sin(a), 5.f, -5.f}, {0.f, -0.7f, 0.7f});
    if constexpr (All) {
      hits += Physics::RaycastAll(ray, 30.f, LayerMask::DefaultRaycastLayers).size();
    } else {
      RaycastHit hit;
      hits += Physics::Raycast(ray, hit, 30.f, LayerMask::DefaultRaycastLayers) ? 1 : 0;
    }
  }
  if (hits == 0) state.SkipWithError("no ray met the floor");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_TEMPLATE(BM_RaycastStill, false)->Arg(10)->Arg(1000);
BENCHMARK_TEMPLATE(BM_RaycastStill, true)->Arg(10)->Arg(1000);

}  // namespace
