// One store per file: a second instance of the game on the same data folder
// says so and keeps its changes in memory, reading what the first has saved.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace zr {
namespace {

class StoreLock : public ::testing::Test {
 protected:
  test::TempDir temp;
  std::string file = (temp.path() / "prefs.sqlite3").string();
  test::LogCapture log;  // a player's build
};

TEST_F(StoreLock, ASecondStoreOnTheFileReadsItButNeverWritesIt) {
  PrefsStore first;
  ASSERT_TRUE(first.Open(file));
  first.SetInt("has_coin", 5);
  ASSERT_TRUE(first.Save());
  EXPECT_TRUE(log.lines.empty()) << log.Text();

  PrefsStore second;
  EXPECT_FALSE(second.Open(file));
  EXPECT_TRUE(second.inMemory());
  ASSERT_EQ(log.lines.size(), 1u) << log.Text();
  EXPECT_EQ(log.lines[0].first, LogLevel::Warning);
  EXPECT_NE(log.lines[0].second.find("another running copy of the game is using the store '" + file + "'"),
            std::string::npos)
      << log.Text();
  EXPECT_NE(log.lines[0].second.find("will not last"), std::string::npos) << log.Text();

  EXPECT_EQ(second.GetInt("has_coin"), 5);  // the saved progress
  second.SetInt("has_coin", 1000);
  EXPECT_TRUE(second.Save());
  EXPECT_EQ(second.GetInt("has_coin"), 1000);

  EXPECT_EQ(first.AddInt("has_coin", 2), 7);
  ASSERT_TRUE(first.Save());
  first.Close();
  second.Close();

  // With the first one gone, the file opens normally and holds only its writes.
  PrefsStore again;
  ASSERT_TRUE(again.Open(file));
  EXPECT_FALSE(again.inMemory());
  EXPECT_EQ(again.GetInt("has_coin"), 7);
}

TEST_F(StoreLock, AnotherProcessHoldingTheStoreKeepsThisOneOff) {
  int toChild[2], toParent[2];
  ASSERT_EQ(pipe2(toChild, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(toParent, O_CLOEXEC), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PrefsStore store;
    if (!store.Open(file)) _exit(1);
    store.SetInt("has_coin", 40);
    if (!store.Save()) _exit(2);
    char c = 'r';
    if (write(toParent[1], &c, 1) != 1) _exit(3);
    if (read(toChild[0], &c, 1) != 1) _exit(4);  // hold the store until told
    if (store.AddInt("has_coin", 2) != 42 || !store.Save()) _exit(5);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(toParent[0], &c, 1), 1);

  {
    PrefsStore store;
    EXPECT_FALSE(store.Open(file));
    EXPECT_EQ(store.GetInt("has_coin"), 40);
    store.AddInt("has_coin", 100);  // kept in memory only
    EXPECT_NE(log.Text().find("another running copy"), std::string::npos) << log.Text();
  }

  ASSERT_EQ(write(toChild[1], &c, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);

  PrefsStore store;
  ASSERT_TRUE(store.Open(file));
  EXPECT_EQ(store.GetInt("has_coin"), 42);
}

TEST_F(StoreLock, AddIntSaturatesAtTheIntRange) {
  PrefsStore store;
  ASSERT_TRUE(store.Open(file));
  EXPECT_EQ(store.AddInt("c", 3), 3);
  EXPECT_EQ(store.AddInt("c", 4'000'000'000LL), 2147483647);
  EXPECT_EQ(store.AddInt("c", -9'000'000'000LL), -2147483647 - 1);
  store.SetString("s", "text");
  EXPECT_EQ(store.AddInt("s", 1), 1);  // not an int: counted from 0, as GetInt reads it
}

}  // namespace
}  // namespace zr
