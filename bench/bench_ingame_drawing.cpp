// Drawing in the in-game scene as shipped, headless: scripted touches go the
// real way (input, user input, controller, line presenter, model, point
// holder, line view, line renderer) and every frame also builds the frame
// plan, the CPU half of what the window and off-screen backends draw.
//
//   BM_InGameDrag/N            a whole drag of N points from a fresh scene:
//                              the time per frame, and "point" the time per
//                              added point.
//   BM_InGameFrameAddingPoint/N  one frame that adds a point to a line of N.
//   BM_InGameFrameNoNewPoint/N   one frame with the finger held still on a
//                              line of N points (nothing added).
// A flat cost per point shows as the same figures at 100 and at 10,000.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePlan.h"
#include "engine/render/LineRenderer.h"
#include "engine/state/StateContext.h"
#include "engine/ui/EventSystem.h"
#include "game/GameComponents.h"

namespace {

// The first stage, opened by itself, with the finger down on its touch board.
class InGameDrawing {
 public:
  // Each run has state of its own (store, settings, input, the game's
  // singletons), made fresh here and gone with it.
  InGameDrawing() {
    _dir = std::filesystem::temp_directory_path() /
           ("ziprail-bench-" + std::to_string(static_cast<long long>(std::rand())));
    std::filesystem::create_directories(_dir);
    zr::Resources::SetRoot(ZIPRAIL_SOURCE_RESOURCES);
    zr::PlayerPrefs::UseStoreForTests((_dir / "prefs.sqlite3").string());
    auto& registry = zr::ComponentRegistry::Instance();
    zr::RegisterEngineComponents(registry);
    ziprail::RegisterGameComponents(registry);
    _engine = std::make_unique<zr::Engine>(_state.context());
    _engine->SetFixedFrameTime(1.f / 60.f);
    zr::InstallInput(*_engine);
    zr::InstallUi(*_engine);
    zr::Resources::InstallSceneSource(_engine->scenes());
    _engine->scenes().LoadScene("InGame");
    _engine->RunFrames(3);
    zr::Input::QueueTouch(0, zr::PointerEventKind::Down, ScreenPoint(0));
    Frame();
  }
  ~InGameDrawing() {
    _engine.reset();
    zr::PlayerPrefs::Close();
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
  }

  // Moves the finger to the next point of the path and runs the frame.
  void MoveAndFrame() {
    zr::Input::QueueTouch(0, zr::PointerEventKind::Move, ScreenPoint(++_step));
    Frame();
  }
  // Runs a frame with the finger held where it is.
  void Frame() {
    _engine->Frame();
    zr::BuildFramePlan(_plan);
  }

  // Points of the drawn line as its renderer holds them (0 before the line).
  int points() {
    if (!_line) {
      auto* lines = zr::FindSceneObject("LineContainer");
      if (!lines || lines->transform().childCount() == 0) return 0;
      _line = zr::Ref<zr::LineRenderer>(
          lines->transform().GetChild(0)->sceneObject().GetComponent<zr::LineRenderer>());
    }
    return _line ? _line->positionCount() : 0;
  }

 private:
  // Laps round a circle on the touch board, left of the obstacle, 0.05 units
  // apart: every move lands on a surface and adds a point.
  static zr::Vector2 ScreenPoint(int step) {
    constexpr float kRadius = 1.4f, kStep = 0.05f;
    const float angle = static_cast<float>(step) * kStep / kRadius;
    const zr::Vector3 world(-3.6f + kRadius * std::cos(angle), 6.4f + kRadius * std::sin(angle), 0.55f);
    const zr::Vector3 p = zr::Camera::main()->WorldToScreenPoint(world);
    return zr::Vector2(p.x, p.y);
  }

  zr::ScopedStateContext _state;
  std::filesystem::path _dir;
  std::unique_ptr<zr::Engine> _engine;
  zr::FramePlan _plan;
  zr::Ref<zr::LineRenderer> _line;
  int _step = 0;
};

// Draws until the line has `count` points; false when a move failed to add one.
bool DrawUntil(InGameDrawing& run, int count) {
  for (int guard = 0; run.points() < count; ++guard) {
    if (guard > 2 * count + 10) return false;
    run.MoveAndFrame();
  }
  return true;
}

void BM_InGameDrag(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<InGameDrawing>();
    state.ResumeTiming();
    if (!DrawUntil(*run, count)) {
      state.SkipWithError("the drag stopped adding points");
      break;
    }
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
  state.counters["point"] =
      benchmark::Counter(static_cast<double>(count),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InGameDrag)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Frames measured per figure: few enough that the line stays about N long.
constexpr int kMeasuredFrames = 100;

void BM_InGameFrameAddingPoint(benchmark::State& state) {
  InGameDrawing run;
  if (!DrawUntil(run, static_cast<int>(state.range(0)))) {
    state.SkipWithError("the drag stopped adding points");
    return;
  }
  const int before = run.points();
  for (auto _ : state) run.MoveAndFrame();
  if (run.points() - before != static_cast<int>(state.iterations()))
    state.SkipWithError("a measured frame added no point");
}
BENCHMARK(BM_InGameFrameAddingPoint)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

void BM_InGameFrameNoNewPoint(benchmark::State& state) {
  InGameDrawing run;
  if (!DrawUntil(run, static_cast<int>(state.range(0)))) {
    state.SkipWithError("the drag stopped adding points");
    return;
  }
  const int before = run.points();
  for (auto _ : state) run.Frame();
  if (run.points() != before) state.SkipWithError("a frame with the finger still added a point");
}
BENCHMARK(BM_InGameFrameNoNewPoint)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
