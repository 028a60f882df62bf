// Cost of the physics: one fixed step of a pile of bodies, one step of the
// rider ragdoll hanging from a moving handle in a stage-sized scene, and ray
// casts against that scene.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/Ragdoll.h"

namespace {

using namespace zr;

struct BenchEngine {
  Engine engine;
  BenchEngine() {
    engine.SetFixedFrameTime(1.f / 60.f);
    Time::SetFixedDeltaTime(1.f / 60.f);  // one physics step per frame
    engine.scenes().CreateScene("Bench");
  }
};

SceneObject* StaticBox(const Vector3& pos, const Vector3& size) {
  SceneObject* o = SceneObject::Create("Static");
  o->transform().SetPosition(pos);
  o->AddComponent<BoxCollider>()->SetSize(size);
  return o;
}

// About thirty static colliders laid out like a stage: floor, walls, blocks.
void BuildStage() {
  StaticBox({0, -0.5f, 0}, {40, 1, 10});
  for (int i = 0; i < 29; ++i) {
    float x = -14.f + static_cast<float>(i);
    StaticBox({x, 0.5f + static_cast<float>(i % 4) * 0.8f, (i % 3) - 1.f}, {0.6f, 0.6f + (i % 2) * 0.5f, 0.6f});
  }
}

// Bodies dropped into a pile: the first two seconds (120 steps), from a fresh
// scene each time, so sleeping bodies never make the figure drift. Items are steps.
void BM_PhysicsStepPile(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  constexpr int kSteps = 120;
  for (auto _ : state) {
    state.PauseTiming();
    auto bench = std::make_unique<BenchEngine>();
    StaticBox({0, -0.5f, 0}, {20, 1, 20});
    for (int i = 0; i < count; ++i) {
      SceneObject* o = SceneObject::Create("Body");
      o->transform().SetPosition({static_cast<float>(i % 5) * 1.1f - 2.2f, 1.f + static_cast<float>(i / 25) * 1.1f,
                                  static_cast<float>((i / 5) % 5) * 1.1f - 2.2f});
      if (i % 2) o->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
      else o->AddComponent<SphereCollider>()->SetRadius(0.45f);
      o->AddComponent<Rigidbody>();
    }
    state.ResumeTiming();
    bench->engine.RunFrames(kSteps);
    state.PauseTiming();
    bench.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_PhysicsStepPile)->Arg(100);

// The rider: eleven jointed bodies held by two fixed joints under a kinematic
// handle that slides back and forth, among thirty static colliders.
void BM_RagdollHangingStep(benchmark::State& state) {
  BenchEngine bench;
  BuildStage();
  test::Ragdoll rider = test::BuildRagdoll({0, 4, 3});
  SceneObject* handle = SceneObject::Create("Handle");
  handle->transform().SetPosition({0, 4.8f, 3});
  auto* mover = handle->AddComponent<Rigidbody>();
  mover->SetIsKinematic(true);
  for (Rigidbody* hand : {rider.leftHand, rider.rightHand})
    hand->sceneObject().AddComponent<FixedJoint>()->SetConnectedBody(mover);
  long long frame = 0;
  for (auto _ : state) {
    float x = 3.f * std::sin(static_cast<float>(frame++) * 0.02f);
    mover->MovePosition({x, 4.8f, 3});
    bench.engine.Frame();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RagdollHangingStep);

void BM_Raycast(benchmark::State& state) {
  BenchEngine bench;
  BuildStage();
  test::BuildRagdoll({0, 4, 0});
  bench.engine.RunFrames(1);
  int i = 0;
  int hits = 0;
  for (auto _ : state) {
    float a = static_cast<float>(i++ % 360) * Mathf::Deg2Rad;
    Ray ray({0, 10, -10}, {std::sin(a) * 0.6f, -0.7f, std::cos(a)});
    hits += Physics::Raycast(ray, 30.f, LayerMask::DefaultRaycastLayers) ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raycast);

}  // namespace
