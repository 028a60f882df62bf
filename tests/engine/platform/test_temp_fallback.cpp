// When the data folder can't be made, saves go to a folder under the shared
// temp folder: one that no other user can have planted or can read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/state/StateContext.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace zr {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;

class TempFallback : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(sharedTemp);
    std::ofstream(temp.path() / "file") << "not a folder";
    env.Set("TMPDIR", sharedTemp.string());
    env.Set("XDG_DATA_HOME", (temp.path() / "file/below").string());
    Application::Configure({});
  }
  void TearDown() override {
    PlayerPrefs::Close();  // a test that stopped early may have left the game's store open
  }

  static bool Private(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
  }

  ScopedStateContext state;  // this test's own application facts and store
  test::TempDir temp;
  const fs::path sharedTemp = temp.path() / "tmp";
  const fs::path usual = sharedTemp / ("ziprail-" + std::to_string(::getuid()));
  ScopedEnv env;
};

TEST_F(TempFallback, TheFolderIsMadePrivateAndTheWarningSaysProgressWillNotLast) {
  test::LogCapture log;  // not a development build
  const fs::path data = Application::persistentDataPath();
  EXPECT_EQ(data, usual / "data");
  EXPECT_TRUE(fs::is_directory(data));
  EXPECT_TRUE(Private(usual));
  ASSERT_EQ(log.lines.size(), 1u) << log.Text();
  EXPECT_EQ(log.lines[0].first, LogLevel::Warning);
  EXPECT_NE(log.lines[0].second.find("progress is kept there will not last"), std::string::npos)
      << log.Text();
  EXPECT_EQ(Application::persistentDataPath(), data.string());
  EXPECT_EQ(log.lines.size(), 1u) << "said once";

  // A later run finds its own private folder and uses it again.
  Application::Configure({});
  EXPECT_EQ(Application::persistentDataPath(), data.string());
}

TEST_F(TempFallback, APlantedFolderIsNotUsed) {
  const fs::path victim = temp.path() / "someone-elses";
  fs::create_directory(victim);
  struct Case {
    const char* name;
    std::function<bool()> plant;  // false: cannot be set up here
  } cases[] = {
      {"a link to another folder",
       [&] {
         fs::create_directory_symlink(victim, usual);
         return true;
       }},
      {"a folder others can enter",
       [&] {
         fs::create_directory(usual);
         fs::permissions(usual, fs::perms::all);
         return true;
       }},
      {"a private folder of another user",
       [&] {
         if (::geteuid() != 0) return false;  // only root can give a folder away
         fs::create_directory(usual);
         fs::permissions(usual, fs::perms::owner_all);
         return ::chown(usual.c_str(), 65534, 65534) == 0;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(sharedTemp);
    fs::create_directory(sharedTemp);
    if (!c.plant()) continue;
    Application::Configure({});
    const fs::path data = Application::persistentDataPath();
    ASSERT_FALSE(data.empty());
    EXPECT_NE(data.parent_path(), usual);
    EXPECT_TRUE(Private(data.parent_path())) << data;
    EXPECT_EQ(data.parent_path().parent_path(), sharedTemp) << data;
    EXPECT_TRUE(fs::is_empty(victim));
  }
}

TEST_F(TempFallback, WithNoUsableTempFolderTheStoreIsKeptInMemoryAndTheWarningsSaySo) {
  // No one, root included, can make a folder in /proc.
  if (!fs::is_directory("/proc/self")) GTEST_SKIP() << "no /proc";
  env.Set("TMPDIR", "/proc/self");
  Application::Configure({});
  test::LogCapture log;
  EXPECT_EQ(Application::persistentDataPath(), "");
  ASSERT_EQ(log.lines.size(), 1u) << log.Text();
  EXPECT_EQ(log.lines[0].first, LogLevel::Warning);
  EXPECT_NE(log.lines[0].second.find("only in memory and will not last"), std::string::npos) << log.Text();

  // The game's store runs in memory then, and says so too.
  EXPECT_FALSE(PlayerPrefs::Open());
  PlayerPrefs::SetInt("has_coin", 3);
  EXPECT_EQ(PlayerPrefs::GetInt("has_coin"), 3);
  PlayerPrefs::Close();
  ASSERT_EQ(log.lines.size(), 2u) << log.Text();
  EXPECT_NE(log.lines[1].second.find("keeping values in memory for this session only"), std::string::npos)
      << log.Text();
}

}  // namespace
}  // namespace zr
