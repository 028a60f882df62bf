#pragma once
// Shared set-up of the data tests: a fresh store per test, the repository's
// resources folder, and the development-build switch.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/ConfigManager.h"
#include "support/TempDir.h"

namespace ziprail::test {

// resources/ of this checkout (tests/game/data/ is three folders below the root).
inline std::string RepoResources() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
          "resources")
      .string();
}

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
    zr::PlayerPrefs::UseStoreForTests((dir.path() / "prefs.sqlite3").string());
  }
  void TearDown() override {
    zr::PlayerPrefs::Close();
    zr::Resources::SetRoot(savedRoot);
  }
  zr::test::TempDir dir;
  std::string savedRoot;
};

}  // namespace ziprail::test
