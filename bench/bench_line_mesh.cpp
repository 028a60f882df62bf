// The drawn rail's mesh while the finger draws: the cost of one added point,
// mesh update plus upload into a real GL context (off-screen EGL), for lines
// of 100, 1,000 and 10,000 points. The incremental builder should cost the
// same per point at any length; the full rebuild (a new mesh from all points
// for every point, uploaded whole) is there for comparison and grows with
// the line. "per_point" is the time per added point.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"
#include "game/util/GenerateMeshFromReferencePointsService.h"
#include "game/util/ReferencePointsMeshBuilder.h"

namespace {

using namespace zr;

// The backend only provides the current context; a renderer of our own in it
// uploads without drawing frames.
struct Gl {
  std::unique_ptr<RenderBackend> backend;
  std::unique_ptr<GlRenderer> renderer;
  std::string error;
  Gl() {
    BackendOptions o;
    o.kind = BackendKind::Offscreen;
    o.width = 64;
    o.height = 64;
    backend = RenderBackend::Create(o, &error);
    if (!backend) return;
    renderer = std::make_unique<GlRenderer>();
    if (!renderer->Init(&error)) renderer.reset();
  }
  static Gl& Get() {
    static Gl gl;
    return gl;
  }
};

// A wavy stroke in the z = 0 plane, points about 0.05 apart.
std::vector<Vector3> Stroke(size_t n) {
  std::vector<Vector3> p;
  p.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const float s = static_cast<float>(i);
    p.emplace_back(0.045f * s, 0.4f * std::sin(s * 0.06f), 0.0f);
  }
  return p;
}

constexpr float kWidth = 0.1f, kDepth = 0.01f;
const Vector3 kLhs(0, 0, 1);

void PerPoint(benchmark::State& state, size_t n) {
  state.counters["per_point"] = benchmark::Counter(static_cast<double>(n),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

bool HaveGl(benchmark::State& state, const Gl& gl) {
  if (!gl.renderer) state.SkipWithError(("no off-screen GL: " + gl.error).c_str());
  return gl.renderer != nullptr;
}

void BM_LineMeshIncremental(benchmark::State& state) {
  Gl& gl = Gl::Get();
  if (!HaveGl(state, gl)) return;
  const size_t n = static_cast<size_t>(state.range(0));
  const auto stroke = Stroke(n);
  MardleLib::ReferencePointsMeshBuilder builder(kLhs, kWidth, 0.0f, kDepth);
  for (auto _ : state) {
    builder.Clear();
    for (const Vector3& p : stroke) {
      builder.Append(p);
      gl.renderer->UploadMesh(*builder.mesh());
    }
    glFinish();
  }
  PerPoint(state, n);
}
BENCHMARK(BM_LineMeshIncremental)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LineMeshFullRebuild(benchmark::State& state) {
  Gl& gl = Gl::Get();
  if (!HaveGl(state, gl)) return;
  const size_t n = static_cast<size_t>(state.range(0));
  const auto stroke = Stroke(n);
  for (auto _ : state) {
    std::vector<Vector3> drawn;
    std::shared_ptr<Mesh> mesh;
    for (const Vector3& p : stroke) {
      drawn.push_back(p);
      mesh = MardleLib::GenerateMeshFromReferencePointsService::Generate(drawn, kLhs, kWidth, 0.0f, kDepth);
      gl.renderer->UploadMesh(*mesh);
    }
    glFinish();
  }
  PerPoint(state, n);
}
BENCHMARK(BM_LineMeshFullRebuild)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
