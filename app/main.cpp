// ziprail: command line, backend choice and the frame loop.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppLoop.h"
#include "app/AppOptions.h"
#include "app/AppServices.h"
#include "app/AppSettings.h"
#include "app/ButtonPress.h"
#include "app/InputScript.h"
#include "app/ReportError.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderBackend.h"
#include "engine/state/StateContext.h"

namespace {

// Where the app starts when no --scene is given: the launcher, whose consent
// flow leads to boot and the main scene.
constexpr const char* kStartScene = "Launcher";

// A bad command line or an unreadable file.
int Fail(const std::string& message) {
  ziprail::ReportError(message);
  return 2;
}

// The switch has no default, so a compiler that checks enum switches can point out a Backend value
// added later. The return after it covers a value outside the enum and picks the Null backend.
zr::BackendKind KindOf(ziprail::Backend backend) {
  switch (backend) {
    case ziprail::Backend::Window:
      return zr::BackendKind::Window;
    case ziprail::Backend::Offscreen:
      return zr::BackendKind::Offscreen;
    case ziprail::Backend::Headless:
      return zr::BackendKind::Null;
  }
  return zr::BackendKind::Null;
}

// SDL falls back to an invisible "offscreen" video driver when there is no
// display, which would make a window run unseen. A display, or a video driver
// the user chose, is needed for a window.
bool CanOpenWindow(std::string& why) {
#ifdef __linux__
  // One variable with a non-empty value is enough. A variable set to nothing counts as unset, so
  // DISPLAY="" alone still ends in the message below.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* v = std::getenv(name); v && *v) return true;
  why = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
  return false;
#else
  (void)why;
  // Other platforms are not checked here and leave the reason empty, so any message must come from
  // creating the backend.
  return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ziprail::AppOptions options = ziprail::ParseCommandLine(args);
  if (!options.error.empty()) return Fail(options.error + "\nTry 'ziprail --help'.");
  if (options.help) {
    std::cout << ziprail::UsageText();
    return 0;
  }

  // The run's state: filled from the flags here, then the engine runs on it.
  zr::ScopedStateContext runState;
  zr::ApplicationOptions app;
  app.dataDir = options.dataDir;
  app.developmentBuild = options.development;
  zr::Application::Configure(app);
  if (options.version) {
    std::cout << "ziprail " << zr::Application::version() << "\n";
    return 0;
  }
  zr::Log::SetEnabled(options.development);

  ziprail::DefineAppSettings();
  std::string settingsError;
  if (!options.settingsFile.empty() && !zr::Settings::LoadFile(options.settingsFile, &settingsError))
    return Fail(settingsError + "; nothing was started");
  zr::Settings::LoadEnvironment();
  for (auto& [key, value] : options.settings)
    if (!zr::Settings::Set(key, value)) return Fail("unknown setting '" + key + "' (see README)");
  if (zr::Settings::GetInt("internet_reachable", 1) == 0) {
    app.internetReachable = false;
    zr::Application::Configure(app);
  }

  // A bad script ends the run before any window opens.
  std::optional<ziprail::InputScript> script;
  if (!options.scriptFile.empty()) {
    std::string error;
    script = ziprail::LoadInputScript(options.scriptFile, &error);
    if (!script) return Fail(error);
  }

  // Now rather than on first use: a second instance on the same data folder,
  // or a damaged store, is said before the game starts.
  zr::PlayerPrefs::Open();

  zr::Random::InitState(options.seed.value_or(ziprail::kDefaultSeed));
  if (!zr::Resources::UseDefaultRoot(argv[0])) return Fail("can't find the game's resources folder");

  zr::Screen::SetNativeSize(options.width, options.height);
  zr::BackendOptions backendOptions;
  backendOptions.kind = KindOf(options.backend);
  backendOptions.width = options.width;
  backendOptions.height = options.height;
  std::string qualityNote;
  backendOptions.quality = ziprail::RenderQualityFromSettings(&qualityNote);
  if (!qualityNote.empty() && options.backend != ziprail::Backend::Headless)
    zr::Log::Always(zr::LogLevel::Warning, "render quality: " + qualityNote);
  std::string backendError;
  std::unique_ptr<zr::RenderBackend> backend;
  if (options.backend != ziprail::Backend::Window || CanOpenWindow(backendError))
    backend = zr::RenderBackend::Create(backendOptions, &backendError);
  if (!backend) {
    const char* what = options.backend == ziprail::Backend::Window      ? "the window"
                       : options.backend == ziprail::Backend::Offscreen ? "off-screen rendering"
                                                                        : "the headless backend";
    ziprail::ReportError(
        std::string("can't start ") + what + ": " + backendError +
        (options.backend == ziprail::Backend::Window ? "\n(try --offscreen or --headless)" : ""));
    return 1;
  }

  zr::Trace::SetEnabled(options.trace);
  int status = 0;
  const bool window = options.backend == ziprail::Backend::Window;
  {
    zr::Engine engine(runState.context());
    zr::Trace::SetClock([] { return zr::Time::timeAsDouble(); });

    // The script's hook goes in before the input hook, so a touch due in a
    // frame is applied in that same frame.
    std::string scriptError;
    std::optional<ziprail::ScriptPlayer> player;
    if (script) {
      player.emplace(std::move(*script), &ziprail::PressButtonAt);
      engine.AddHook(zr::FramePhase::Input, [&] {
        if (scriptError.empty()) player->Deliver(zr::Time::timeAsDouble(), &scriptError);
      });
    }
    ziprail::InstallAppServices(engine, window, options.urlParams);

    const bool fixed = !window || options.frames || options.seconds || script;
    engine.SetFixedFrameTime(fixed ? 1.f / 60.f : 0.f);

    ziprail::ScreenshotSchedule shots(options.screenshots);
    ziprail::LoopContext loop{engine,
                              *backend,
                              shots,
                              ziprail::MakeRunLimits(options, player ? &*player : nullptr, shots),
                              window,
                              &scriptError,
                              options.scene.empty() ? kStartScene : options.scene};
    status = ziprail::RunLoop(loop);
    zr::Trace::Event("exit", {{"frames", zr::Time::frameCount()}, {"status", status}});
    zr::Audio::CloseDevice();
  }
  zr::Trace::SetClock({});
  ziprail::RemoveAppServices();
  zr::PlayerPrefs::Close();
  return status;
}
