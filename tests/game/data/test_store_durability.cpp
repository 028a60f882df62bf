// The store keeps every value whose save returned, however the process dies.
// A child process (this test binary re-run on the child test below) writes
// and saves in a loop, reporting each saved value through a pipe; the parent
// kills it with SIGKILL at a random moment, many times over, and checks the
// file after each kill.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "game/data/UserDataHelper.h"
#include "support/Emulator.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

using App::Core::Data::UserDataHelper;

constexpr const char* kChildVariable = "ZIPRAIL_DURABILITY_CHILD";  // "<round> <store path>"
constexpr int kReportFd = 3;

TEST(StoreDurabilityChild, WritesUntilKilled) {
  const char* job = std::getenv(kChildVariable);
  if (!job) GTEST_SKIP() << "the child of StoreDurability.SavedValuesSurviveSigkill";
  std::istringstream in(job);
  int round = 0;
  std::string path;
  in >> round;
  std::getline(in >> std::ws, path);
  zr::PlayerPrefs::UseStoreForTests(path);
  for (int i = 0; i < 1'000'000; ++i) {
    UserDataHelper::AddHasCoin(1);  // saves itself
    const std::string key = "r" + std::to_string(round) + "_" + std::to_string(i);
    zr::PlayerPrefs::SetString(key, "v" + std::to_string(i));
    zr::PlayerPrefs::SetInt("last_" + std::to_string(round), i);
    if (!zr::PlayerPrefs::Save()) continue;
    // Reported only once the save has returned.
    const std::string line =
        key + " " + std::to_string(i) + " " + std::to_string(UserDataHelper::GetHasCoin()) + "\n";
    if (write(kReportFd, line.data(), line.size()) < 0) break;
  }
  _exit(0);
}

struct Report {
  std::string key;
  int index = 0, coins = 0;
};

// Appends what the pipe holds to `text`: everything up to its end, or (with
// a wait limit) the first chunk that arrives within it. False at the end.
bool ReadPipe(int fd, std::string& text, int waitMillis = -1) {
  char buf[4096];
  for (;;) {
    if (waitMillis >= 0) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, waitMillis) <= 0) return true;
    }
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.append(buf, static_cast<size_t>(n));
    if (waitMillis >= 0) return true;
  }
}

std::vector<Report> ParseReports(const std::string& text) {
  std::vector<Report> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    Report r;
    // A line cut by the kill has no end of line; getline still gives it, and
    // its fields may be short: only whole lines count.
    if (lines.eof() && !text.ends_with('\n')) break;
    if (fields >> r.key >> r.index >> r.coins) out.push_back(r);
  }
  return out;
}

TEST(StoreDurability, SavedValuesSurviveSigkill) {
  zr::test::TempDir dir;
  const std::string path = (dir.path() / "prefs.sqlite3").string();
  zr::PlayerPrefs::Close();  // no connection of ours may cross the fork

  unsigned seed = std::random_device{}();
  if (const char* s = std::getenv("ZIPRAIL_DURABILITY_SEED"))
    seed = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMicros(0, 40'000);
  SCOPED_TRACE("ZIPRAIL_DURABILITY_SEED=" + std::to_string(seed));

  const int kRounds = 200;
  // A budget, so a slow machine tries fewer kills instead of running long.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(18);
  int rounds = 0, kills = 0, reported = 0, lastCoins = 0;
  std::map<std::string, std::string> saved;  // everything reported so far, all rounds

  for (int round = 0; round < kRounds && std::chrono::steady_clock::now() < deadline; ++round) {
    ++rounds;
    // Everything the child needs is made before the fork.
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, kChildVariable, std::strlen(kChildVariable)) != 0) envText.emplace_back(*e);
    envText.push_back(std::string(kChildVariable) + "=" + std::to_string(round) + " " + path);
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=StoreDurabilityChild.WritesUntilKilled";
    std::string self = zr::test::SelfExecutable().string();
    // Under an emulator (a cross build) the child is the emulator running this executable.
    std::string emulator = zr::test::EmulatorCommand();
    std::vector<char*> argv;
    if (!emulator.empty()) argv.push_back(emulator.data());
    argv.push_back(self.data());
    argv.push_back(filter.data());
    argv.push_back(nullptr);

    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      dup2(fds[1], kReportFd);  // dup2 clears close-on-exec on the copy
      dup2(devNull, STDOUT_FILENO);
      dup2(devNull, STDERR_FILENO);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    close(fds[1]);
    close(devNull);
    // Half the kills count from the start (they also land while the store
    // opens or makes its table), half from the first save, so that writes
    // are under way however slowly the child starts (sanitizer builds).
    std::string text;
    if (round % 2 == 1) ReadPipe(fds[0], text, /*waitMillis=*/5000);
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicros(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      ++kills;
    else
      ADD_FAILURE() << "round " << round << ": the child ended by itself (status " << status << ")";
    ReadPipe(fds[0], text);
    close(fds[0]);
    const auto reports = ParseReports(text);

    // The file opens cleanly: not set aside as damaged, not replaced by memory.
    zr::PrefsStore store;
    ASSERT_TRUE(store.Open(path)) << "round " << round;
    ASSERT_FALSE(store.inMemory());
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      ASSERT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();

    for (const auto& r : reports) saved[r.key] = "v" + std::to_string(r.index);
    reported += static_cast<int>(reports.size());
    for (const auto& [key, value] : saved)
      ASSERT_EQ(store.GetString(key), value) << key << " lost after round " << round;
    if (!reports.empty()) {
      const int last = store.GetInt("last_" + std::to_string(round), -1);
      EXPECT_TRUE(last == reports.back().index || last == reports.back().index + 1) << last;
      lastCoins = reports.back().coins;
    }
    // The kill may fall between the coin's save and the report, never further.
    const int coins = store.GetInt("has_coin");
    ASSERT_TRUE(coins == lastCoins || coins == lastCoins + 1) << coins << " vs reported " << lastCoins;
    lastCoins = coins;
    store.Close();
  }
  std::cout << "[ durability ] " << kills << " kills in " << rounds << " rounds, " << reported
            << " saves reported, seed " << seed << "\n";
  RecordProperty("kills", kills);
  EXPECT_GT(kills, 0);
  EXPECT_GT(reported, 0);  // the child got to write: the check was not empty
}

}  // namespace
