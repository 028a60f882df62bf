#pragma once
// The game as the app runs it, headless and stepped frame by frame: the
// shipped resources and component types, a fresh store and data folder, and
// an engine with input, interface and the scene source. Request time-outs
// run on game time, so a server that never answers costs frames, not seconds.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/state/StateContext.h"
#include "engine/ui/EventSystem.h"
#include "game/GameComponents.h"
#include "support/RepoResources.h"
#include "support/TempStore.h"

namespace ziprail::test {

class GameRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot = zr::Resources::Root();
    zr::Resources::SetRoot(zr::test::RepoResources());
    Configure(false);
    store.Open();
    auto& registry = zr::ComponentRegistry::Instance();
    zr::RegisterEngineComponents(registry);
    RegisterGameComponents(registry);
    engine = std::make_unique<zr::Engine>(zr::StateContext::Current());
    engine->SetFixedFrameTime(1.f / 60.f);
    zr::InstallInput(*engine);
    zr::InstallUi(*engine);
    zr::Resources::InstallSceneSource(engine->scenes());
  }
  void TearDown() override {
    engine.reset();
    store.Close();
    zr::Resources::SetRoot(savedRoot);
  }

  // The app's facts: the data folder beside the store, development or not.
  void Configure(bool development) {
    zr::ApplicationOptions options;
    options.dataDir = (store.dir.path() / "data").string();
    options.developmentBuild = development;
    zr::Application::Configure(options);
  }

  // Frames, with a little real time for a loopback server, until `done`
  // holds or `maxSeconds` of game time have passed. Whether it held.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = zr::Time::timeAsDouble() + maxSeconds;
    while (!done()) {
      if (zr::Time::timeAsDouble() > end) return false;
      engine->RunFrames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
  }

  bool SceneLoaded(const std::string& name) const {
    for (int i = 0; i < engine->scenes().sceneCount(); ++i)
      if (engine->scenes().GetSceneAt(i)->name() == name) return true;
    return false;
  }

  static double GameTime() { return zr::Time::timeAsDouble(); }

  zr::test::TempStore store;
  std::string savedRoot;
  std::unique_ptr<zr::Engine> engine;
};

}  // namespace ziprail::test
