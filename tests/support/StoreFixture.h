#pragma once
// Shared set-up of the tests of the game's store: a fresh store per test, the
// repository's resources folder, and the development-build switch.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/ConfigManager.h"
#include "support/RepoResources.h"
#include "support/TempStore.h"

namespace ziprail::test {

using zr::test::RepoResources;

inline void SetDevelopmentBuild(bool on) {
  zr::ApplicationOptions options;
  options.developmentBuild = on;
  zr::Application::Configure(options);
}

// Each test gets an empty store in its own folder and the shipped resources
// (and, like every test, a fresh state: an empty configuration sheet).
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot = zr::Resources::Root();
    zr::Resources::SetRoot(RepoResources());
    store.Open();
  }
  void TearDown() override {
    store.Close();
    zr::Resources::SetRoot(savedRoot);
  }
  zr::test::TempStore store;
  const zr::test::TempDir& dir = store.dir;
  std::string savedRoot;
};

}  // namespace ziprail::test
