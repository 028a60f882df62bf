// Rendering: one frame of the demo scene (the Render3D and UiDemo examples)
// drawn off-screen (GL, read back so the GPU work is inside the timing), and
// the CPU cost of building that frame's draw list alone, interface batches
// included (no GL).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/FramePlan.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiComponents.h"

namespace {

using namespace zr;

// The demo's two halves spawned into a fresh engine, stepped into the particle burst.
struct ExampleScene {
  Engine engine;
  bool ok = false;
  ExampleScene() {
    Resources::UseDefaultRoot("bench");
    RegisterRenderComponents(ComponentRegistry::Instance());
    RegisterUiComponents(ComponentRegistry::Instance());
    InstallUi(engine);
    engine.SetFixedFrameTime(1.0f / 60.0f);
    engine.scenes().CreateScene("Bench");
    ok = Instantiate("Examples/Render3D") != nullptr && Instantiate("Examples/UiDemo") != nullptr;
    engine.RunFrames(18);
  }
};

void BM_BuildFramePlan(benchmark::State& state) {
  ExampleScene scene;
  if (!scene.ok) {
    state.SkipWithError("the demo examples did not build");
    return;
  }
  FramePlan plan;
  for (auto _ : state) {
    BuildFramePlan(plan);
    benchmark::DoNotOptimize(plan.passes.data());
  }
}
BENCHMARK(BM_BuildFramePlan);

void BM_RenderFrameOffscreen(benchmark::State& state) {
  ExampleScene scene;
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
    state.SkipWithError("the demo examples did not build");
    return;
  }
  FrameImage image;
  backend->RenderFrame();  // first frame uploads meshes and textures
  for (auto _ : state) {
    backend->RenderFrame();
    backend->ReadFrame(image);
    benchmark::DoNotOptimize(image.rgba.data());
  }
}
BENCHMARK(BM_RenderFrameOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace
