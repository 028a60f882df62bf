/*
 * Plays one input script through the InGame scene without drawing and returns what the game
 * traced. Settings, preferences, screen size and the trace are process-wide, so they are set up
 * before the engine is built and the trace, preferences and services are put back after it is
 * gone. Within a frame the input hook feeds the script player, the game's trace lines pass through
 * the sink into report.trace, and the caller's observer then reads that list and decides whether
 * to go on.
 */
#include "tools/solver/HeadlessRun.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "app/AppServices.h"
#include "app/AppSettings.h"
#include "app/ButtonPress.h"
#include "app/InputScript.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderBackend.h"
#include "engine/rx/Disposable.h"
#include "engine/state/StateContext.h"

namespace ziprail::solver {
namespace {

namespace fs = std::filesystem;

// A fresh, empty data folder for each run, gone when the run ends.
class RunFolder {
 public:
  // The process id keeps parallel processes apart and the counter keeps runs within one process
  // apart: the second run of process 4242 gets ziprail-solve-4242-1. Clearing the path first
  // matters because a process id can come round again and meet a leftover folder.
  RunFolder() {
    static std::atomic<int> counter{0};
    std::error_code ec;
    _path = fs::temp_directory_path(ec) /
            ("ziprail-solve-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(_path, ec);
    fs::create_directories(_path, ec);
  }
  ~RunFolder() {
    std::error_code ec;
    fs::remove_all(_path, ec);
  }
  // A copy would make two owners, and the first one destroyed would delete the folder under the
  // other.
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const fs::path& path() const { return _path; }

 private:
  fs::path _path;
};

// Parsing runs with exceptions off, so malformed text gives a non-object and comes back with an
// empty event, which the sink drops. A player line whose "what" is "landing" gets the detail
// "landing"; "what" is checked to be a string because get would throw on another type.
TraceLine ReadTraceLine(std::string_view text) {
  TraceLine line;
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return line;
  line.t = j.value("t", 0.0);
  line.event = j.value("event", "");
  if (line.event == "ingame_status")
    line.detail = j.value("status", "");
  else if (j.contains("what") && j["what"].is_string())
    line.detail = j["what"].get<std::string>();
  return line;
}

}  // namespace

// The script is parsed before any shared state is touched, so a bad one returns at once with
// started still false.
RunReport RunHeadless(const RunSetup& setup, const std::string& scriptJson, double maxSeconds,
                      const std::function<bool(const RunView&)>& observe) {
  RunReport report;
  std::string error;
  auto script = ParseInputScript(scriptJson, "solver line", &error);
  if (!script) {
    report.error = error;
    return report;
  }

  // Locals are destroyed in reverse order, so the folder is removed after the backend and runState
  // are gone.
  RunFolder folder;
  zr::ScopedStateContext runState;
  zr::ApplicationOptions app;
  app.dataDir = folder.path().string();
  zr::Application::Configure(app);
  zr::Log::SetEnabled(false);
  DefineAppSettings();
  zr::Settings::Set("standalone_stage_no", std::to_string(setup.stageNo));
  for (const auto& [key, value] : setup.settings)
    if (!zr::Settings::Set(key, value)) {
      report.error = "unknown setting '" + key + "'";
      return report;
    }
  zr::PlayerPrefs::Open();
  zr::Random::InitState(setup.seed ? setup.seed : kDefaultSeed);
  zr::Screen::SetNativeSize(setup.width, setup.height);
  zr::BackendOptions backendOptions;
  backendOptions.kind = zr::BackendKind::Null;
  backendOptions.width = setup.width;
  backendOptions.height = setup.height;
  auto backend = zr::RenderBackend::Create(backendOptions, &error);

  // The trace is on, as in a traced replay, and read here instead of printed.
  zr::Trace::SetEnabled(true);
  zr::Trace::SetSink([&](std::string_view line) {
    TraceLine read = ReadTraceLine(line);
    if (!read.event.empty() && read.event != "touch") report.trace.push_back(std::move(read));
  });
  {
    // The enclosing block destroys the engine while the sink and app services are still in place.
    zr::Engine engine(runState.context());
    zr::Trace::SetClock([] { return zr::Time::timeAsDouble(); });
    std::string scriptError;
    ScriptPlayer player(std::move(*script), &PressButtonAt);
    engine.AddHook(zr::FramePhase::Input, [&] {
      if (scriptError.empty()) player.Deliver(zr::Time::timeAsDouble(), &scriptError);
    });
    InstallAppServices(engine, false, "");
    engine.SetFixedFrameTime(1.f / 60.f);

    bool loaded = false;
    // Subscribed before LoadScene so that the load event can't be missed.
    zr::Disposable watch = engine.scenes().sceneLoaded().Subscribe([&](const zr::SceneEvent& e) {
      if (e.scene->name() == "InGame") loaded = true;
    });
    engine.scenes().LoadScene("InGame");
    for (;;) {
      engine.Frame(1.f / 60.f);
      ++report.frames;
      // The scene has one frame to load; without it there is nothing to observe.
      if (report.frames == 1) {
        if (!loaded) {
          report.error = "the in-game scene did not load";
          break;
        }
        report.started = true;
      }
      // A script can also fail midway, after started is set, so callers need to check error as
      // well.
      if (!scriptError.empty()) {
        report.error = scriptError;
        break;
      }
      const double now = zr::Time::timeAsDouble();
      // The observer runs before the time check and so sees the last frame too. The small margin
      // lets a clock at 0.9999999999 count as 1.0 instead of costing another frame.
      if (!observe(RunView{now, report.trace}) || now + 1e-9 >= maxSeconds) break;
    }
    report.gameSeconds = zr::Time::timeAsDouble();
    watch.Dispose();
    zr::Audio::CloseDevice();
  }
  zr::Trace::SetClock({});
  // The sink refers to the local report, so it must not outlive this call.
  zr::Trace::SetSink({});
  zr::Trace::SetEnabled(false);
  RemoveAppServices();
  zr::PlayerPrefs::Close();
  return report;
}

}  // namespace ziprail::solver
