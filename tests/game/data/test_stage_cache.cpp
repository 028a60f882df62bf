// The cached stage list is played only when it passes the checks a download
// passes; a bad cache is moved aside, said in any build, and the built-in
// list is played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/state/StateContext.h"
#include "game/data/RequestStageDataManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace App::Core::Manager {
namespace {

namespace fs = std::filesystem;
using App::Game::Const::StageData;

// Frame 9 is used by none of the cached lists below, so the returned entries show which list was
// played.
const std::string kBuiltin =
    R"({"StageList": [{"GameType": "InGame", "StageFrameNo": 9, "LocationType": 0, "FloorType": -1}]})";
const std::vector<StageData> kBuiltinEntries = {{"InGame", 9, 0, -1}};

class StageCache : public ::testing::Test {
 protected:
  zr::ScopedStateContext state;  // the application facts and the managers are this test's own
  void SetUp() override {
    zr::ApplicationOptions options;
    options.dataDir = data.str();  // not a development build
    zr::Application::Configure(options);
    // Read before SetRoot replaces it, so that TearDown can put the earlier root back.
    oldRoot = zr::Resources::Root();
    std::ofstream(resources.path() / "stage.json") << kBuiltin;
    zr::Resources::SetRoot(resources.str());
    // These stand in for the app's own knowledge of its content: InGame is the one known scene,
    // and frames 1 to 10 exist, both ends included. Frame 500 and the ../ scene name are refused
    // through them.
    RequestStageDataManager::I().SetStageListChecks(
        {[](const std::string& scene) { return scene == "InGame"; },
         [](int frame) { return frame >= 1 && frame <= 10; }});
  }
  void TearDown() override {
    zr::Resources::SetRoot(oldRoot);
  }

  // An output stream does not create missing directories, so they are made first; one test removes
  // the whole directory before each case. Binary mode keeps the bytes exact for the later
  // comparison.
  void WriteCache(const std::string& text) {
    fs::create_directories(RequestStageDataManager::GetDirectoryPath());
    std::ofstream(RequestStageDataManager::GetFilePath(), std::ios::binary) << text;
  }
  // Finds files that were moved aside by the fixed start of their name, whatever follows it. The
  // directory must exist, because directory_iterator throws if it cannot open it.
  std::vector<fs::path> Aside() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(RequestStageDataManager::GetDirectoryPath()))
      if (e.path().filename().string().starts_with("data.json.corrupt-")) out.push_back(e.path());
    return out;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  zr::test::TempDir data, resources;
  std::string oldRoot;
};

TEST_F(StageCache, ACacheADownloadCouldNotBeIsMovedAsideAndTheBuiltInListPlayed) {
  // Between them the cases break each check: scene, look, floor, frame, the shape of a single
  // entry, and the JSON itself. One bad entry is enough to reject the whole list, even when the
  // entry before it is usable.
  struct Case {
    const char* name;
    std::string cache;
  } cases[] = {
      {"a scene path leaving the resources",
       R"({"StageList": [{"GameType": "../../etc/passwd", "StageFrameNo": 1, "LocationType": 0, "FloorType": 0}]})"},
      {"no such look",
       R"({"StageList": [{"GameType": "InGame", "StageFrameNo": 1, "LocationType": 9999, "FloorType": 0}]})"},
      {"no such floor",
       R"({"StageList": [{"GameType": "InGame", "StageFrameNo": 1, "LocationType": 0, "FloorType": -77}]})"},
      {"no such stage template",
       R"({"StageList": [{"GameType": "InGame", "StageFrameNo": 500, "LocationType": 0, "FloorType": 0}]})"},
      {"one bad entry among good ones",
       R"({"StageList": [{"GameType": "InGame", "StageFrameNo": 1, "LocationType": 0, "FloorType": 0}, {"GameType": 3}]})"},
      {"not JSON", "{\"StageList\": [tru"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file the previous case moved aside; otherwise the count of one below would fail
    // from the second case on.
    fs::remove_all(RequestStageDataManager::GetDirectoryPath());
    WriteCache(c.cache);
    zr::test::LogCapture log;  // the log of a player's build
    EXPECT_EQ(RequestStageDataManager::I().GetDataList(), kBuiltinEntries);

    EXPECT_FALSE(fs::exists(RequestStageDataManager::GetFilePath()));
    const auto aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Read(aside[0]), c.cache) << "kept as it was";
    // One warning has to tell the whole story: where the cache was, where it went, and that the
    // built-in list is played instead.
    ASSERT_EQ(log.lines.size(), 1u) << log.Text();
    EXPECT_EQ(log.lines[0].first, zr::LogLevel::Warning);
    EXPECT_NE(log.lines[0].second.find(RequestStageDataManager::GetFilePath()), std::string::npos)
        << log.Text();
    EXPECT_NE(log.lines[0].second.find(aside[0].string()), std::string::npos) << log.Text();
    EXPECT_NE(log.lines[0].second.find("built-in list"), std::string::npos) << log.Text();

    // Once aside, it is not read (nor reported) again.
    log.lines.clear();
    EXPECT_EQ(RequestStageDataManager::I().GetDataList(), kBuiltinEntries);
    EXPECT_TRUE(log.lines.empty()) << log.Text();
  }
}

TEST_F(StageCache, AGoodCacheIsPlayedAndLeftAlone) {
  // Frame 2 and look 4 are within the checks and differ from the built-in entry, so equality below
  // proves that the cache was read.
  const std::string good =
      R"({"StageList": [{"GameType": "InGame", "StageFrameNo": 2, "LocationType": 4, "FloorType": 4}]})";
  WriteCache(good);
  zr::test::LogCapture log;
  EXPECT_EQ(RequestStageDataManager::I().GetDataList(), (std::vector<StageData>{{"InGame", 2, 4, 4}}));
  EXPECT_EQ(Read(RequestStageDataManager::GetFilePath()), good);
  EXPECT_TRUE(Aside().empty());
  EXPECT_TRUE(log.lines.empty()) << log.Text();
}

}  // namespace
}  // namespace App::Core::Manager
