// Cost of animating riders: 1, 10 and 50 rigs of the rider's skeleton (19
// humanoid bones and three face parts), each with an animator playing a
// looping clip on every bone and, in the IK run, an IK pass pinning both
// hands to a bar and turning the head toward a point. Headless: one engine
// frame per iteration, so the figure is the whole per-frame animation cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "tests/support/AnimationRig.h"

namespace {

using namespace zr;

// Pins the hands to a bar above the rider and looks ahead, as the rider's IK does while he hangs.
class HangIK : public Component, public AnimatorIKCallback {
  ZR_COMPONENT(HangIK)
  void OnAnimatorIK(int) override {
    Animator* a = GetComponent<Animator>();
    const Vector3 p = transform().position();
    a->SetIKPosition(AvatarIKGoal::LeftHand, p + Vector3{-0.25f, 1.8f, 0.1f});
    a->SetIKPosition(AvatarIKGoal::RightHand, p + Vector3{0.25f, 1.8f, 0.1f});
    a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
    a->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
    a->SetIKRotationWeight(AvatarIKGoal::LeftHand, 0.5f);
    a->SetIKRotationWeight(AvatarIKGoal::RightHand, 0.5f);
    a->SetLookAtPosition(p + Vector3{2, 1.5f, 3});
    a->SetLookAtWeight(1, 0.2f, 1, 0, 0.5f);
  }
};

void AnimateRiders(benchmark::State& state, bool ik) {
  const int riders = static_cast<int>(state.range(0));
  Engine engine;
  engine.SetFixedFrameTime(1.f / 60.f);
  engine.scenes().CreateScene("Bench");
  ClipLibrary::Register("Bench/Rider#Idle", test::RigIdleClip());
  TemplateError error;
  auto controller = AnimatorController::Parse(
      R"({"parameters": [{"name": "CycleOffset", "type": "Float"}],
          "states": [{"name": "Idle", "clip": "Bench/Rider#Idle", "loop": true,
                      "cycleOffsetParameter": "CycleOffset"}]})",
      "bench.json", &error);
  for (int i = 0; i < riders; ++i) {
    SceneObject* rider = test::BuildRig();
    rider->transform().SetPosition({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
    Animator* a = rider->AddComponent<Animator>();
    a->SetController(controller);
    a->SetFloat("CycleOffset", 0.1f * static_cast<float>(i % 6));
    a->SetHumanoid(true);
    if (ik) rider->AddComponent<HangIK>();
  }
  engine.RunFrames(2);
  for (auto _ : state) engine.RunFrames(1);
  state.SetItemsProcessed(state.iterations() * riders);
  state.counters["riders"] = riders;
}

void BM_AnimateRidersWithIK(benchmark::State& state) { AnimateRiders(state, true); }
void BM_AnimateRidersNoIK(benchmark::State& state) { AnimateRiders(state, false); }

}  // namespace

BENCHMARK(BM_AnimateRidersWithIK)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimateRidersNoIK)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);
