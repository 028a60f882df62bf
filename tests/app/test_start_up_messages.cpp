// What the app says when it can't start: what is wrong, with which file, and
// that nothing was run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/PlayerPrefs.h"
#include "support/AppRun.h"

namespace ziprail {
namespace {

using test::AppRun;
using test::Outcome;
using ::testing::HasSubstr;

TEST_F(AppRun, ASettingsFileThatIsNotUsableSaysWhatIsWrongWithIt) {
  const auto notJson = Write("broken.json", "{\"data_server_url\": ");
  const auto list = Write("list.json", "[1, 2]");
  const auto missing = dir.path() / "missing.json";
  struct Case {
    std::string file;
    const char* message;
  } cases[] = {
      {notJson.string(), "' is not JSON: parse error at line 1"},
      {list.string(), "' is JSON but not an object of settings (it is array)"},
      {missing.string(), "' (No such file or directory)"},
      {dir.str(), "' is a folder"},
  };
  for (const auto& c : cases) {
    Outcome r = Start("--headless --frames 1 --settings '" + c.file + "'");
    EXPECT_EQ(r.status, 2) << c.file;
    EXPECT_THAT(r.err, HasSubstr(c.file + c.message)) << r.err;
    EXPECT_THAT(r.err, HasSubstr("nothing was started"));
  }
}

TEST_F(AppRun, ABrokenSceneFileIsNotReportedAsAMissingScene) {
  const auto resources = dir.path() / "resources";
  std::filesystem::create_directories(resources / "Scenes");
  Write("resources/Scenes/Broken.json", R"({"a": 1})");
  const std::string environment = "ZIPRAIL_RESOURCES='" + resources.string() + "'";

  Outcome broken = Start("--headless --frames 3 --scene Broken", environment);
  EXPECT_EQ(broken.status, 2);
  EXPECT_THAT(broken.err, HasSubstr("the scene 'Broken' (resources/Scenes/Broken.json) is broken"));
  EXPECT_THAT(broken.err, HasSubstr("Scenes/Broken.json"));  // the loader's own line names the fault
  EXPECT_EQ(broken.err.find("no scene named"), std::string::npos) << broken.err;

  Outcome missing = Start("--headless --frames 3 --scene Nowhere", environment);
  EXPECT_EQ(missing.status, 2);
  EXPECT_THAT(missing.err, HasSubstr("there is no scene named 'Nowhere'"));
}

TEST_F(AppRun, ASecondInstanceOnTheSameDataFolderSaysSoAtStart) {
  // This test holds the store, as a first instance of the game would.
  zr::PrefsStore first;
  ASSERT_TRUE(first.Open((dir.path() / "data" / "prefs.sqlite3").string()));
  Outcome second = Start("--headless --frames 2");
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_THAT(second.err, HasSubstr("another running copy of the game is using the store '" +
                                    (dir.path() / "data" / "prefs.sqlite3").string() + "'"));
  first.Close();

  // With an attribution key, so that a run on its own has nothing at all to say.
  Outcome alone = Start("--headless --frames 2", "ZIPRAIL_TENJIN_API_KEY=test-key ");
  EXPECT_EQ(alone.status, 0) << alone.err;
  EXPECT_EQ(alone.err, "");
}

}  // namespace
}  // namespace ziprail
