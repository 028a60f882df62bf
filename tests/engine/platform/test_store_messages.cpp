// What the store says in a player's build when saved progress is lost or
// cannot be kept: an emptied file, a full disk.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace zr {
namespace {

namespace fs = std::filesystem;

class StoreMessages : public ::testing::Test {
 protected:
  test::TempDir temp;
  std::string file = (temp.path() / "prefs.sqlite3").string();
  test::LogCapture log;  // not a development build
};

TEST_F(StoreMessages, AStoreTruncatedToNothingIsStartedAfreshWithAWarning) {
  {
    PrefsStore fresh;  // no file yet: a first start, nothing to say
    ASSERT_TRUE(fresh.Open(file));
    fresh.SetInt("has_coin", 12);
    ASSERT_TRUE(fresh.Save());
  }
  EXPECT_TRUE(log.lines.empty()) << log.Text();

  fs::remove(file + "-wal");
  fs::remove(file + "-shm");
  fs::resize_file(file, 0);
  PrefsStore store;
  EXPECT_TRUE(store.Open(file));
  EXPECT_EQ(store.GetInt("has_coin", -1), -1);
  ASSERT_EQ(log.lines.size(), 1u) << log.Text();
  EXPECT_EQ(log.lines[0].first, LogLevel::Warning);
  EXPECT_NE(log.lines[0].second.find("'" + file + "' was an empty file (0 bytes)"), std::string::npos)
      << log.Text();
  EXPECT_NE(log.lines[0].second.find("started it afresh"), std::string::npos) << log.Text();
}

TEST_F(StoreMessages, AFullDiskIsSaidOnceUntilSavingWorksAgain) {
  PrefsStore store;
  ASSERT_TRUE(store.Open(file));
  store.SetInt("has_coin", 1);
  ASSERT_TRUE(store.Save());

  // A file size limit makes every write past it fail, as a full disk would
  // (permissions would not: tests may run as root).
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  std::error_code ec;
  small.rlim_cur = std::max(fs::file_size(file, ec), fs::file_size(file + "-wal", ec)) + 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool saved[2];
  for (bool& s : saved) {
    store.SetString("big", std::string(200'000, 'x'));
    s = store.Save();
  }
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved[0]);
  EXPECT_FALSE(saved[1]);
  ASSERT_EQ(log.lines.size(), 1u) << "said once: " << log.Text();
  EXPECT_EQ(log.lines[0].first, LogLevel::Error);
  EXPECT_NE(log.lines[0].second.find("saving to '" + file + "' failed ("), std::string::npos) << log.Text();

  store.SetInt("has_coin", 2);
  EXPECT_TRUE(store.Save());
  ASSERT_EQ(log.lines.size(), 2u) << log.Text();
  EXPECT_EQ(log.lines[1].second, "PlayerPrefs: saving to '" + file + "' works again");
}

TEST_F(StoreMessages, NoFolderMeansMemoryAndSaysProgressWillNotLast) {
  PrefsStore store;
  EXPECT_FALSE(store.Open(""));
  EXPECT_TRUE(store.inMemory());
  store.SetInt("a", 1);
  EXPECT_TRUE(store.Save());
  ASSERT_EQ(log.lines.size(), 1u) << log.Text();
  EXPECT_NE(log.lines[0].second.find("progress will not last"), std::string::npos) << log.Text();
}

}  // namespace
}  // namespace zr
