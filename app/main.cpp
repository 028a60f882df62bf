// ziprail: command line, backend choice and the frame loop.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/AppSettings.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/EngineComponents.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Trace.h"
#include "game/GameComponents.h"

namespace {

// Where the app starts when no --scene is given.
constexpr const char* kStartScene = "Empty";
// A headless run with no --frames/--seconds simulates this long and stops.
constexpr long long kDefaultHeadlessFrames = 300;

int Fail(const std::string& message) {
  std::cerr << "ziprail: " << message << "\n";
  return 2;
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
  if (!options.settingsFile.empty() && !zr::Settings::LoadFile(options.settingsFile))
    return Fail("can't read the settings file '" + options.settingsFile + "'");
  zr::Settings::LoadEnvironment();
  for (auto& [key, value] : options.settings)
    if (!zr::Settings::Set(key, value)) return Fail("unknown setting '" + key + "' (see README)");

  zr::Random::InitState(options.seed.value_or(ziprail::kDefaultSeed));
  if (!zr::Resources::UseDefaultRoot(argv[0])) return Fail("can't find the game's resources folder");

  zr::Trace::SetEnabled(options.trace);
  zr::Engine engine;
  zr::Trace::SetClock([] { return zr::Time::timeAsDouble(); });

  auto& registry = zr::ComponentRegistry::Instance();
  zr::RegisterEngineComponents(registry);
  ziprail::RegisterGameComponents(registry);
  zr::Resources::InstallSceneSource(engine.scenes());

  if (options.backend != ziprail::Backend::Headless)
    zr::Log::Always(zr::LogLevel::Warning, "the window and off-screen backends aren't built yet; running headless");
  engine.SetFixedFrameTime(1.f / 60.f);

  const std::string startScene = options.scene.empty() ? kStartScene : options.scene;
  bool startLoaded = false;
  engine.scenes().sceneLoaded().Subscribe([&](const zr::SceneEvent& e) {
    if (e.scene->name() == startScene) startLoaded = true;
    zr::Trace::Event("scene_loaded", {{"scene", e.scene->name()}});
  });
  engine.scenes().LoadScene(startScene);
  engine.Frame();
  if (!startLoaded) return Fail("there is no scene named '" + startScene + "'");

  long long frameLimit = options.frames.value_or(-1);
  double secondsLimit = options.seconds.value_or(-1);
  if (frameLimit < 0 && secondsLimit < 0) frameLimit = kDefaultHeadlessFrames;
  while ((frameLimit < 0 || zr::Time::frameCount() < frameLimit) &&
         (secondsLimit < 0 || zr::Time::timeAsDouble() + 1e-9 < secondsLimit)) {
    engine.Frame();
  }
  zr::Trace::Event("exit", {{"frames", zr::Time::frameCount()}});
  zr::PlayerPrefs::Close();
  return 0;
}
