#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>

#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace zr {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs SQL on a database file directly, for files that our store did not write.
void RawSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

std::vector<fs::path> AsideFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& item : fs::directory_iterator(folder)) {
    std::string name = item.path().filename().string();
    bool companion = name.ends_with("-wal") || name.ends_with("-shm");
    if (name.rfind("prefs.sqlite3.corrupt-", 0) == 0 && !companion) found.push_back(item.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

class PrefsStoreTest : public ::testing::Test {
 protected:
  test::TempDir temp;
  std::string file = (temp.path() / "prefs.sqlite3").string();
  test::LogCapture log;
};

// Keys that would break naive SQL or naive text handling.
const std::string kAwkwardKeys[] = {
    "plain", "", "it's", "a b  c", "\"double\"", "'; DROP TABLE prefs; --", "Robert'); DELETE FROM prefs;--",
    "%_*?", "日本語キー", "nul\0inside"s, "PlayerSkinStatus_3",
};

TEST_F(PrefsStoreTest, EveryTypeRoundTripsThroughReopenForAwkwardKeys) {
  const std::string longText(100000, 'x');
  {
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    int i = 0;
    for (const auto& key : kAwkwardKeys) {
      store.SetInt(key + "#i", std::numeric_limits<int32_t>::min() + i);
      store.SetFloat(key + "#f", 0.1f * static_cast<float>(i));
      store.SetString(key + "#s", "value of " + key + "\0tail"s);
      store.SetString(key, key);  // the key itself, as its own value
      ++i;
    }
    store.SetInt("max", std::numeric_limits<int32_t>::max());
    store.SetFloat("inf", -std::numeric_limits<float>::infinity());
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetString("long", longText);
    store.SetString("empty", "");
    ASSERT_TRUE(store.Save());
  }
  PrefsStore store;
  ASSERT_TRUE(store.Open(file));
  int i = 0;
  for (const auto& key : kAwkwardKeys) {
    SCOPED_TRACE(key);
    EXPECT_EQ(store.GetInt(key + "#i"), std::numeric_limits<int32_t>::min() + i);
    EXPECT_EQ(store.GetFloat(key + "#f"), 0.1f * static_cast<float>(i));
    EXPECT_EQ(store.GetString(key + "#s"), "value of " + key + "\0tail"s);
    EXPECT_EQ(store.GetString(key), key);
    EXPECT_TRUE(store.HasKey(key));
    ++i;
  }
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(store.GetFloat("inf"), -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.f)));
  EXPECT_EQ(store.GetString("long"), longText);
  EXPECT_EQ(store.GetString("empty", "default"), "");
  EXPECT_TRUE(store.HasKey("empty"));

  // A default-constructed view (null data) is the empty key too, not SQL NULL.
  store.SetInt(std::string_view(), 3);
  EXPECT_EQ(store.GetInt(""), 3);
  EXPECT_EQ(store.GetString(std::string_view()), "");
}

TEST_F(PrefsStoreTest, WrongTypeOrMissingKeyGivesTheDefault) {
  PrefsStore store;
  ASSERT_TRUE(store.Open(file));
  store.SetInt("i", 7);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "12");

  EXPECT_EQ(store.GetFloat("i", -1.f), -1.f);
  EXPECT_EQ(store.GetString("i", "d"), "d");
  EXPECT_EQ(store.GetInt("f", -1), -1);
  EXPECT_EQ(store.GetString("f", "d"), "d");
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetFloat("s", -1.f), -1.f);
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetFloat("missing"), 0.f);
  EXPECT_EQ(store.GetString("missing"), "");

  // A write with another type replaces the value and its type.
  store.SetString("i", "now text");
  EXPECT_EQ(store.GetInt("i", -1), -1);
  EXPECT_EQ(store.GetString("i"), "now text");
}

TEST_F(PrefsStoreTest, HasKeyDeleteKeyDeleteAll) {
  PrefsStore store;
  ASSERT_TRUE(store.Open(file));
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.SetString("'", "quote");
  ASSERT_TRUE(store.Save());

  store.DeleteKey("a");
  store.DeleteKey("no such key");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_TRUE(store.HasKey("b"));
  EXPECT_TRUE(store.HasKey("'"));
  ASSERT_TRUE(store.Save());
  store.Close();
  ASSERT_TRUE(store.Open(file));
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("b"), 2);

  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_FALSE(store.HasKey("'"));
  ASSERT_TRUE(store.Save());
  store.Close();
  ASSERT_TRUE(store.Open(file));
  EXPECT_FALSE(store.HasKey("b"));
}

TEST_F(PrefsStoreTest, OnlySavedWritesSurviveACrash) {
  PrefsStore store;
  ASSERT_TRUE(store.Open(file));
  store.SetInt("saved", 1);
  store.SetString("overwritten", "old");
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(store.hasUnsavedChanges());

  store.SetInt("unsaved", 2);
  store.SetString("overwritten", "new");
  store.DeleteKey("saved");
  EXPECT_TRUE(store.hasUnsavedChanges());
  // Reads see the pending writes.
  EXPECT_EQ(store.GetInt("unsaved"), 2);
  EXPECT_FALSE(store.HasKey("saved"));
  store.CloseWithoutSaveForTests();

  ASSERT_TRUE(store.Open(file));
  EXPECT_EQ(store.GetInt("saved"), 1);
  EXPECT_EQ(store.GetString("overwritten"), "old");
  EXPECT_FALSE(store.HasKey("unsaved"));
}

TEST_F(PrefsStoreTest, CleanCloseAndDestructionCommitPendingWrites) {
  {
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("closed", 1);
    store.Close();
    ASSERT_TRUE(store.Open(file));
    store.SetInt("destroyed", 2);
  }
  PrefsStore store;
  ASSERT_TRUE(store.Open(file));
  EXPECT_EQ(store.GetInt("closed"), 1);
  EXPECT_EQ(store.GetInt("destroyed"), 2);
}

TEST_F(PrefsStoreTest, SavedWritesSurviveSigkill) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PrefsStore store;
    store.Open(file);
    store.SetInt("saved", 42);
    if (!store.Save()) _exit(1);
    store.SetInt("unsaved", 1);
    store.SetInt("saved", 43);
    raise(SIGKILL);
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  PrefsStore store;
  ASSERT_TRUE(store.Open(file));
  EXPECT_EQ(store.GetInt("saved"), 42);
  EXPECT_FALSE(store.HasKey("unsaved"));
}

// Writes a store with enough rows to span many pages.
void WriteBigStore(const std::string& file) {
  PrefsStore store;
  ASSERT_TRUE(store.Open(file));
  for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
  ASSERT_TRUE(store.Save());
}

TEST_F(PrefsStoreTest, UnusableFileIsMovedAsideAndReplacedByAFreshStore) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"random bytes",
       [](const std::string& f) {
         std::mt19937 random(7);
         std::string bytes(8192, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         std::ofstream(f, std::ios::binary) << bytes;
         std::ofstream(f + "-wal", std::ios::binary) << bytes.substr(0, 100);
       }},
      {"text file", [](const std::string& f) { std::ofstream(f) << "{\"coins\": 100}\n"; }},
      {"truncated store",
       [](const std::string& f) {
         WriteBigStore(f);
         fs::resize_file(f, fs::file_size(f) / 2);
       }},
      {"store with a damaged page",
       [](const std::string& f) {
         WriteBigStore(f);
         std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
         io.seekp(4096 * 3 + 8);
         io << std::string(200, '\xff');
       }},
      {"damaged store with saved values still in its WAL",
       [](const std::string& f) {
         WriteBigStore(f);
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
         sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);  // as if killed
         EXPECT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('zzz', 1, 5, NULL, NULL)", nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
         ASSERT_TRUE(fs::exists(f + "-wal"));
         std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
         io.seekp(4096 * 20 + 8);
         io << std::string(200, '\x55');
       }},
      {"another program's database",
       [](const std::string& f) { RawSql(f, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);"); }},
      {"our table under an unknown schema version",
       [](const std::string& f) {
         RawSql(f,
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL,"
                " sval TEXT) WITHOUT ROWID; PRAGMA user_version = 9;");
       }},
      {"a prefs table of another shape",
       [](const std::string& f) { RawSql(f, "CREATE TABLE prefs (k TEXT, v TEXT); PRAGMA user_version = 1;"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir folder;
    const std::string path = (folder.path() / "prefs.sqlite3").string();
    c.make(path);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::string original = ReadAll(path);
    const bool hadWal = fs::exists(path + "-wal");
    const std::string originalWal = hadWal ? ReadAll(path + "-wal") : "";
    log.lines.clear();

    PrefsStore store;
    EXPECT_TRUE(store.Open(path));
    EXPECT_FALSE(store.inMemory());

    auto aside = AsideFiles(folder.path());
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(ReadAll(aside[0]) == original) << "the bad file must be kept untouched";
    if (hadWal) {
      EXPECT_TRUE(ReadAll(aside[0].string() + "-wal") == originalWal) << "its WAL goes with it, untouched";
    }
    ASSERT_EQ(log.lines.size(), 1u) << log.Text();
    EXPECT_EQ(log.lines[0].first, LogLevel::Warning);
    EXPECT_NE(log.lines[0].second.find(path + "'"), std::string::npos) << log.lines[0].second;
    EXPECT_NE(log.lines[0].second.find(aside[0].string()), std::string::npos) << log.lines[0].second;

    // The fresh store is empty and durable.
    EXPECT_FALSE(store.HasKey("key1"));
    store.SetInt("fresh", 5);
    ASSERT_TRUE(store.Save());
    store.Close();
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("fresh"), 5);
    EXPECT_EQ(AsideFiles(folder.path()).size(), aside.size()) << "a healthy store is not moved";
  }
}

TEST_F(PrefsStoreTest, SecondCorruptionTheSameSecondGetsItsOwnName) {
  for (int round = 0; round < 2; ++round) {
    { std::ofstream(file) << "garbage " << round; }
    PrefsStore store;
    EXPECT_TRUE(store.Open(file));
  }
  auto aside = AsideFiles(temp.path());
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_EQ(ReadAll(aside[0]) + ReadAll(aside[1]), "garbage 0garbage 1");
}

TEST_F(PrefsStoreTest, UnopenableLocationFallsBackToMemory) {
  std::ofstream(temp.path() / "blocker") << "a file where a folder should be";
  const std::string path = (temp.path() / "blocker" / "prefs.sqlite3").string();

  PrefsStore store;
  EXPECT_FALSE(store.Open(path));
  EXPECT_TRUE(store.inMemory());
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.Text().find(path), std::string::npos);

  // The session still works.
  store.SetInt("coins", 30);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.GetInt("coins"), 30);
  EXPECT_EQ(ReadAll(temp.path() / "blocker"), "a file where a folder should be");
}

TEST_F(PrefsStoreTest, StoreThatWasNeverOpenedIsInert) {
  PrefsStore store;
  store.SetInt("a", 1);
  EXPECT_EQ(store.GetInt("a", 9), 9);
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_TRUE(store.Save());
}

TEST(PlayerPrefs, FacadeOpensTheStoreInTheDataFolder) {
  test::TempDir temp;
  ApplicationOptions options;
  options.dataDir = temp.str();
  Application::Configure(options);
  PlayerPrefs::Close();

  PlayerPrefs::SetInt("StageNo", 12);
  PlayerPrefs::SetFloat("Volume", 0.5f);
  PlayerPrefs::SetString("Name", "rider");
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_TRUE(fs::exists(temp.path() / "prefs.sqlite3"));
  PlayerPrefs::Close();

  EXPECT_EQ(PlayerPrefs::GetInt("StageNo"), 12);  // reopened lazily
  EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("Name"), "rider");
  PlayerPrefs::DeleteKey("Name");
  EXPECT_FALSE(PlayerPrefs::HasKey("Name"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("StageNo"));

  const std::string other = (temp.path() / "other.sqlite3").string();
  PlayerPrefs::UseStoreForTests(other);
  PlayerPrefs::SetInt("x", 1);
  PlayerPrefs::Close();  // commits
  PlayerPrefs::UseStoreForTests(other);
  EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
  PlayerPrefs::Close();
}

}  // namespace
}  // namespace zr
