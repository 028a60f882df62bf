// Models: reading the rider's glTF file into meshes, materials, clips and its
// template; and the per-frame cost of skinned riders — the bones turned each
// frame, their skin matrices worked out (the frame plan alone, no GL), and
// then the whole frame off-screen (matrices, uniform upload, skinned draws
// with a shadow pass, read back so the GPU work is inside the timing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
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
#include "engine/model/Model.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePlan.h"
#include "engine/render/Light.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

using namespace zr;

void BM_LoadRiderModel(benchmark::State& state) {
  Resources::UseDefaultRoot("bench");
  RegisterEngineComponents(ComponentRegistry::Instance());
  for (auto _ : state) {
    Model::ClearCache();
    auto model = Model::Load("Models/Rider");
    if (!model) {
      state.SkipWithError("Models/Rider did not load");
      return;
    }
    benchmark::DoNotOptimize(model.get());
  }
  Model::ClearCache();
}
BENCHMARK(BM_LoadRiderModel)->Unit(benchmark::kMillisecond);

// `count` riders in rows, a camera over them and a shadowing sun.
struct Riders {
  Engine engine;
  std::vector<SceneObject*> riders;
  std::vector<Transform*> arms;
  bool ok = true;
  explicit Riders(int count) {
    Resources::UseDefaultRoot("bench");
    RegisterEngineComponents(ComponentRegistry::Instance());
    engine.SetFixedFrameTime(1.0f / 60.0f);
    engine.scenes().CreateScene("Bench");
    const int perRow = 10;
    for (int i = 0; i < count; ++i) {
      SceneObject* r = Instantiate("Models/Rider");
      if (!r) {
        ok = false;
        return;
      }
      r->transform().SetPosition(
          Vector3(static_cast<float>(i % perRow) - 4.5f, 0, static_cast<float>(i / perRow) * 1.5f));
      riders.push_back(r);
      for (const char* side : {"Left", "Right"})
        if (Transform* arm = r->transform().Find(std::string("Hips/Spine/Chest/") + side + "Shoulder/" +
                                                 side + "UpperArm"))
          arms.push_back(arm);
    }
    SceneObject* cam = SceneObject::Create("Camera");
    cam->SetTag(std::string(Camera::kMainCameraTag));
    cam->AddComponent<Camera>()->SetFieldOfView(50.0f);
    cam->transform().SetPosition(Vector3(0, 4, -8));
    cam->transform().SetEulerAngles(Vector3(20, 0, 0));
    SceneObject* sun = SceneObject::Create("Sun");
    auto* light = sun->AddComponent<Light>();
    light->SetShadows(LightShadows::Soft);
    sun->transform().SetEulerAngles(Vector3(50, -30, 0));
  }
  // Every arm swings a little: every bone matrix changes.
  void Pose(int frame) {
    const float a = std::sin(static_cast<float>(frame) * 0.1f) * 30.0f;
    for (Transform* arm : arms) arm->SetLocalEulerAngles(Vector3(a, 0, 0));
  }
};

void BM_SkinnedRidersFramePlan(benchmark::State& state) {
  Riders scene(static_cast<int>(state.range(0)));
  if (!scene.ok) {
    state.SkipWithError("Models/Rider did not build");
    return;
  }
  FramePlan plan;
  int frame = 0;
  for (auto _ : state) {
    scene.Pose(frame++);
    BuildFramePlan(plan, false);
    benchmark::DoNotOptimize(plan.skins.data());
  }
  state.counters["riders"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SkinnedRidersFramePlan)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_SkinnedRidersFrameOffscreen(benchmark::State& state) {
  Riders scene(static_cast<int>(state.range(0)));
  BackendOptions o;
  o.kind = BackendKind::Offscreen;
  o.width = 540;
  o.height = 960;
  std::string error;
  auto backend = RenderBackend::Create(o, &error);
  if (!backend) {
    state.SkipWithError(("no off-screen GL: " + error).c_str());
    return;
  }
  if (!scene.ok) {
    state.SkipWithError("Models/Rider did not build");
    return;
  }
  FrameImage image;
  backend->RenderFrame();  // the first frame uploads the meshes
  int frame = 0;
  for (auto _ : state) {
    scene.Pose(frame++);
    backend->RenderFrame();
    backend->ReadFrame(image);
    benchmark::DoNotOptimize(image.rgba.data());
  }
  state.counters["riders"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SkinnedRidersFrameOffscreen)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
