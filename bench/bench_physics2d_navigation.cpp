// The navigation-mesh bake of the largest built-in stage (the one with the
// most static colliders) and of a trap stage's size built here (a 40 x 40
// floor with sixty blocks, ramps and walls), and one 2D physics step with
// the movers' load: a kinematic mover, force-steered bodies and falling
// stones on a static floor.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/GameComponents.h"
#include "game/util/RigidbodyAddForceMover.h"
#include "game/util/RigidbodyMover2D.h"

namespace {

using namespace zr;

// Counts the solid, unmoving colliders under a root: triggers and colliders tied to a rigidbody
// are left out. The largest-stage bake ranks the stages by this number.
int StaticColliders(SceneObject& root) {
  int n = 0;
  for (Collider* c : root.GetComponentsInChildren<Collider>())
    if (!c->isTrigger() && !c->attachedRigidbody()) ++n;
  return n;
}

// Times one whole BuildNavMesh per iteration on the same surface. The polygon count is read after
// the loop, so it describes the last bake; the collider count is only reported and doesn't affect
// the bake.
void Bake(benchmark::State& state, NavMeshSurface* surface, int colliders) {
  for (auto _ : state) benchmark::DoNotOptimize(surface->BuildNavMesh());
  state.counters["colliders"] = colliders;
  state.counters["polygons"] = surface->polygonCount();
}

// Spawns the stages one after another and keeps only the one with the most static colliders, so a
// single stage stands in the scene when the bake is timed. The search and the spawning lie outside
// the timed loop.
void BM_NavMeshBakeLargestStage(benchmark::State& state) {
  Engine engine;
  engine.scenes().CreateScene("Bench");
  Resources::SetRoot(ZIPRAIL_SOURCE_RESOURCES);
  RegisterEngineComponents(ComponentRegistry::Instance());
  ziprail::RegisterGameComponents(ComponentRegistry::Instance());
  SceneObject* largest = nullptr;
  // Starts below zero so that even a stage without static colliders can be picked.
  int most = -1;
  std::string name;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(ZIPRAIL_SOURCE_RESOURCES) + "/Stage")) {
    const std::string file = entry.path().filename().string();
    if (!file.starts_with("Stage") || entry.path().extension() != ".json") continue;
    SceneObject* stage = Instantiate("Stage/" + entry.path().stem().string());
    if (!stage) continue;
    const int n = StaticColliders(*stage);
    if (n > most) {
      // The former leader must go before its pointer is overwritten, or it would stay in the scene
      // beside the new one. On a tie the stage found first stays.
      if (largest) engine.DestroyImmediate(largest);
      largest = stage;
      most = n;
      name = entry.path().stem().string();
    } else {
      engine.DestroyImmediate(stage);
    }
  }
  if (!largest) {
    state.SkipWithError("no built-in stage spawned");
    return;
  }
  auto* surface = SceneObject::Create("Surface")->AddComponent<NavMeshSurface>();
  // Leaves the baking to the timed loop alone.
  surface->buildOnStart = false;
  state.SetLabel(name);
  Bake(state, surface, most);
}
BENCHMARK(BM_NavMeshBakeLargestStage)->Unit(benchmark::kMillisecond);

void BM_NavMeshBakeTrapStageSize(benchmark::State& state) {
  Engine engine;
  engine.scenes().CreateScene("Bench");
  auto box = [](const Vector3& at, const Vector3& size, float turn) {
    auto* o = SceneObject::Create("Block");
    o->transform().SetPosition(at);
    o->transform().SetRotation(Quaternion::Euler(0, turn, 0));
    o->AddComponent<BoxCollider>()->SetSize(size);
  };
  box({0, -0.5f, 0}, {40, 1, 40}, 0);
  for (int i = 0; i < 60; ++i) {
    // Multiplying by 7 and 13 modulo 36 scatters the blocks without random numbers, so every run
    // bakes the same layout. Block 1 lands at x = -18 + 7 = -11, z = -18 + 13 = -5.
    const float x = -18.f + static_cast<float>((i * 7) % 36), z = -18.f + static_cast<float>((i * 13) % 36);
    // The centre rises by half of what the height gains, so each block stands on the floor's top
    // at y = 0: for i = 2 the centre is at 1 and the height is 2.
    box({x, 0.5f + 0.25f * static_cast<float>(i % 3), z},
        {1.f + static_cast<float>(i % 4), 1 + 0.5f * (i % 3), 1.5f}, static_cast<float>(i * 37 % 90));
  }
  // Ramps up onto two platforms.
  for (int i = 0; i < 2; ++i) {
    const float side = i == 0 ? -1.f : 1.f;
    box({side * 10, 1, 14}, {6, 2, 6}, 0);
    auto* ramp = SceneObject::Create("Ramp");
    ramp->transform().SetPosition({side * 10, 0.9f, 8.5f});
    // The tilt lifts the far end by about 2.75 * sin 20 = 0.94, to y = 1.84 near z = 11, where the
    // platform's front face stands with its top at 2.
    ramp->transform().SetRotation(Quaternion::Euler(-20, 0, 0));
    ramp->AddComponent<BoxCollider>()->SetSize({3, 0.2f, 5.5f});
  }
  auto* surface = SceneObject::Create("Surface")->AddComponent<NavMeshSurface>();
  surface->buildOnStart = false;
  // 65 is the floor, sixty blocks, two platforms and two ramps; keep it in step with the layout
  // above.
  Bake(state, surface, 65);
}
BENCHMARK(BM_NavMeshBakeTrapStageSize)->Unit(benchmark::kMillisecond);

// The scene runs on from one iteration to the next without a reset, so the figure averages over
// the changing state of the stones and movers.
void BM_Physics2DStep(benchmark::State& state) {
  Engine engine;
  engine.SetFixedFrameTime(0.02f);  // one physics step per frame
  engine.scenes().CreateScene("Bench");
  auto* floor = SceneObject::Create("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider2D>()->SetSize({60, 1});
  auto* block = SceneObject::Create("MovingBlock");
  block->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  block->AddComponent<BoxCollider2D>()->SetSize({2, 0.5f});
  auto* mover = block->AddComponent<MardleLib::RigidbodyMover2D>();
  mover->_LoopMode = MardleLib::RigidbodyMover2D::kLoopMode::Reverse;
  mover->SetPositions({{-10, 3}, {10, 3}, {10, 6}});
  mover->Play();
  for (int i = 0; i < 8; ++i) {
    auto* o = SceneObject::Create("Chaser");
    o->transform().SetPosition({-20.f + 5.f * static_cast<float>(i), 1, 0});
    // Without gravity the chasers are steered by their force mover and don't drop to the floor.
    o->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    o->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
    auto* force = o->AddComponent<MardleLib::RigidbodyAddForceMover2D>();
    force->SetPositions({{-20, 1}, {20, 1}, {20, 8}, {-20, 8}});
    force->Play();
  }
  for (int i = 0; i < 24; ++i) {
    auto* o = SceneObject::Create("Stone");
    // Stones start one unit apart in x with a radius of 0.3, so none overlap at the start.
    o->transform().SetPosition({-12.f + static_cast<float>(i), 4.f + static_cast<float>(i % 5), 0});
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
  }
  // Keeps the first frames, with their start-up work, out of the timing.
  engine.RunFrames(5);
  for (auto _ : state) engine.RunFrames(1);
  // The mover, the chasers and the stones; the floor has no Rigidbody2D and isn't counted.
  state.counters["bodies"] = 1 + 8 + 24;
}
BENCHMARK(BM_Physics2DStep);

}  // namespace
