// The data requests against a loopback data server: configuration sheet,
// stage list and its cache.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "game/data/ConfigManager.h"
#include "game/data/RequestConfigDataManager.h"
#include "game/data/RequestDataManager.h"
#include "game/data/RequestStageDataManager.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace App::Core::Manager {
namespace {

namespace fs = std::filesystem;
using App::Game::Const::StageData;
using std::chrono::system_clock;

constexpr const char* kServerDate = "Sun, 06 Nov 1994 08:49:37 GMT";
// The same moment as kServerDate in seconds since 1970: 784111777 is 9075 whole days and 31777 s,
// and 31777 s is 08:49:37.
const RequestTime kServerTime{std::chrono::seconds(784111777)};

// Both entries pass the checks installed in SetUp: the scenes are known and the frames 1 and 2 lie
// within 1..10.
const std::string kGoodList =
    R"({"StageList": [{"GameType": "InGame", "StageFrameNo": 1, "LocationType": 2, "FloorType": -1},
                      {"GameType": "Other", "StageFrameNo": 2, "LocationType": 3, "FloorType": 0}]})";
const std::vector<StageData> kGoodEntries = {{"InGame", 1, 2, -1}, {"Other", 2, 3, 0}};
// The download, the old cache and the built-in list use different frame numbers (1 and 2, 5, 9),
// so the list a test gets back shows which source it came from.
const std::string kOldCache = R"({"StageList": [{"GameType": "InGame", "StageFrameNo": 5, "LocationType": 1, "FloorType": 1}]})";
const std::vector<StageData> kOldEntries = {{"InGame", 5, 1, 1}};
const std::string kBuiltin = R"({"StageList": [{"GameType": "InGame", "StageFrameNo": 9, "LocationType": 0, "FloorType": -1}]})";
const std::vector<StageData> kBuiltinEntries = {{"InGame", 9, 0, -1}};

// The table of replies fills these fields by position, so their order matters. An entry that gives
// only a status and a body is answered at once with kServerDate.
struct Reply {
  int status = 200;
  std::string body;
  const char* date = kServerDate;  // nullptr: no header
  bool hang = false;
};

// Returns the bytes unchanged, for exact comparison. A file that can't be opened gives an empty
// string, not an error.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Makes the parent folders first and replaces a file that is already there.
void Write(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Files in the folder other than the cache itself (temporary leftovers).
std::vector<std::string> Leftovers(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  // With the error code, a folder that doesn't exist gives an empty list instead of an exception.
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().filename() != "data.json") out.push_back(e.path().filename().string());
  return out;
}

// Runs the real request managers against a loopback server, with a temporary data folder for the
// cache and another folder as the resource root. Tests prepare a cache or pick a sheet, make a
// request, and then compare the callbacks, the log, the cache file and the addresses the server
// saw.
class RequestTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    zr::ApplicationOptions options;
    options.dataDir = data.str();
    zr::Application::Configure(options);
    zr::Settings::Define("data_server_url", server.url("/"));
    // The resource root is kept outside the fixture, so the old one is remembered here and put
    // back in TearDown; otherwise later tests would read from this test's temporary folder.
    oldRoot = zr::Resources::Root();
    // This is the built-in list that GetDataList falls back on when there is no usable cache.
    Write(resources.str() + "/stage.json", kBuiltin);
    zr::Resources::SetRoot(resources.str());
    // The scene and frame checks are replaced by small fixed rules, so no real scenes or templates
    // are needed. The noscene sheet (scene "Nowhere") and the notemplate sheet (frame 99) each
    // break just one of them.
    RequestStageDataManager::I().SetStageListChecks(
        {[](const std::string& scene) { return scene == "InGame" || scene == "Other"; },
         [](int frame) { return frame >= 1 && frame <= 10; }});
  }
  void TearDown() override {
    // Lets a handler that still waits in Hang() finish before the engine is torn down.
    server.Release();
    EngineTest::TearDown();
    zr::Resources::SetRoot(oldRoot);
  }

  // What one request reported.
  struct Outcome {
    int successes = 0, failures = 0;
    RequestTime date{};
    bool done() const { return successes + failures > 0; }
  };
  // The callback writes through a reference, so the outcome must stay alive until the request has
  // reported. Successes and failures are counted rather than flagged, so that a double report
  // shows up.
  RequestStageDataManager::SuccessCallback OnSuccess(Outcome& o) {
    return [&o](RequestTime t) {
      ++o.successes;
      o.date = t;
    };
  }
  std::function<void()> OnFailed(Outcome& o) {
    return [&o] { ++o.failures; };
  }

  // Frames, with a little real time for the loopback server, until the
  // request has reported (or a guard far beyond any loopback answer).
  void RunUntilDone(const Outcome& o) {
    // An outcome that is already done runs no frame at all, which suits requests that report
    // inside Request. Otherwise the loop ends after 3000 passes, at least 3 s, and leaves both
    // counts at 0 for the test to fail on.
    for (int i = 0; i < 3000 && !o.done(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  Outcome RequestConfig(const std::string& name) {
    Outcome o;
    RequestConfigDataManager::I().Request(name, OnSuccess(o), OnFailed(o));
    RunUntilDone(o);
    return o;
  }
  Outcome RequestStage(const std::string& sheet) {
    Outcome o;
    RequestStageDataManager::I().Request(sheet, OnSuccess(o), OnFailed(o));
    RunUntilDone(o);
    return o;
  }

  std::string CachePath() const { return RequestStageDataManager::GetFilePath(); }
  std::string CacheFolder() const { return data.str() + "/Stage"; }
  // Returns a copy made under the lock, because the server's handler adds to the list from another
  // thread.
  std::vector<std::string> Targets() {
    std::lock_guard lock(mutex);
    return targets;
  }

  zr::test::LogCapture log{true};
  zr::test::TempDir data, resources;
  std::string oldRoot;
  // The key is the file name as the route captures it. Stage sheets carry 1.0.0 directly after
  // their name, so sheet "a" is asked for as data_a1.0.0.json. A name that isn't listed is
  // answered with 404.
  std::map<std::string, Reply> replies = {
      {"config_def.json", {200, R"({"test_name": "group-a"})"}},
      {"config_nodate.json", {200, R"({"test_name": "group-b"})", nullptr}},
      {"config_baddate.json", {200, R"({"test_name": "group-c"})", "yesterday at noon"}},
      {"config_never.json", {200, "{}", kServerDate, true}},
      {"data_a1.0.0.json", {200, kGoodList}},
      {"data_broken1.0.0.json", {200, "{\"StageList\": [{\"GameType\": "}},
      {"data_notalist1.0.0.json", {200, R"({"stages": []})"}},
      {"data_empty1.0.0.json", {200, R"({"StageList": []})"}},
      {"data_badentry1.0.0.json",
       {200, R"({"StageList": [{"GameType": "InGame", "StageFrameNo": "1", "LocationType": 0, "FloorType": 0}]})"}},
      {"data_noscene1.0.0.json",
       {200, R"({"StageList": [{"GameType": "Nowhere", "StageFrameNo": 1, "LocationType": 0, "FloorType": 0}]})"}},
      {"data_notemplate1.0.0.json",
       {200, R"({"StageList": [{"GameType": "InGame", "StageFrameNo": 99, "LocationType": 0, "FloorType": 0}]})"}},
      // A valid list padded past the 1 MiB cap.
      {"data_huge1.0.0.json", {200, kGoodList + std::string((1u << 20), ' ')}},
  };
  // Guards targets, which the handler writes and the tests read. The members the handler uses
  // stand before the server, so they are built before it starts and destroyed only after it is
  // gone.
  std::mutex mutex;
  std::vector<std::string> targets;
  zr::test::LoopbackServer server{[this](httplib::Server& s, zr::test::LoopbackServer& self) {
    s.Get(R"(/commardleziprail/(.+))", [this, &self](const httplib::Request& req, httplib::Response& res) {
      {
        // The lock covers only the recording. A hanging reply waits further down without it, so
        // Targets() never blocks on a held-back answer.
        std::lock_guard lock(mutex);
        // The target still has its query, which the tests need to check the stamp; the route and
        // the reply table work on the path without it.
        targets.push_back(req.target);
      }
      const auto it = replies.find(req.matches[1]);
      if (it == replies.end()) {
        res.status = 404;
        return;
      }
      // Waits before any part of the reply is set, so the client gets nothing until the server is
      // released.
      if (it->second.hang) self.Hang();
      if (it->second.date) res.set_header("Date", it->second.date);
      res.status = it->second.status;
      res.set_content(it->second.body, "application/json");
    });
  }};
};

// One sheet per run, since a run downloads its sheet only once.
struct SheetCase {
  // Also becomes the suffix of the generated test's name, so it may hold only letters, digits and
  // underscores.
  const char* name;
  const char* testName;
  // True when the reported time must be the server's Date header, false when it must be the
  // device's own time.
  bool serverDate;
};

class ConfigSheetTest : public RequestTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(ConfigSheetTest, ArrivesWithTheServerDateOrTheDeviceTime) {
  const SheetCase& c = GetParam();
  // The device time can't be known exactly, so it is bracketed: a date taken during the request
  // must lie between these two readings.
  const RequestTime before = system_clock::now();
  const Outcome o = RequestConfig(c.name);
  const RequestTime after = system_clock::now();
  ASSERT_EQ(o.successes, 1);
  EXPECT_EQ(o.failures, 0);
  if (c.serverDate) {
    EXPECT_EQ(o.date, kServerTime);
  } else {
    EXPECT_GE(o.date, before);
    EXPECT_LE(o.date, after);
  }
  EXPECT_EQ(ConfigManager::I().GetTestName(), c.testName);  // handed to SetJson
  // The address asked for: app key, name, and a stamp within 0..999.
  ASSERT_EQ(Targets().size(), 1u);
  const std::string target = Targets().front();
  // The marker is 14 characters long, so q + 14 is the first digit of the stamp.
  const auto q = target.find(".json?nocache=");
  ASSERT_NE(q, std::string::npos) << target;
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(target.rfind(std::string("/commardleziprail/config_") + c.name, 0), 0u) << target;
  const int stamp = std::stoi(target.substr(q + 14));
  EXPECT_GE(stamp, 0);
  EXPECT_LE(stamp, 999);
}

// "nodate" sends no Date header and "baddate" sends one that can't be parsed; both must fall back
// to the device time and still succeed.
INSTANTIATE_TEST_SUITE_P(Sheets, ConfigSheetTest,
                         ::testing::Values(SheetCase{"def", "group-a", true}, SheetCase{"nodate", "group-b", false},
                                           SheetCase{"baddate", "group-c", false}),
                         [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

TEST_F(RequestTest, ASecondRequestInTheRunIsAnsweredFromTheStoredDate) {
  ASSERT_EQ(RequestConfig("def").successes, 1);
  ASSERT_EQ(RequestStage("a").successes, 1);
  // Taken after the first round, so that any further download raises the count.
  const size_t downloads = Targets().size();
  // Empties the configuration as a marker: if the second request handed the sheet over again, the
  // test name would be "group-a" and not the default.
  ConfigManager::I().SetJson("{}");  // would be filled again by a second SetJson

  Outcome config, stage;
  RequestConfigDataManager::I().Request("def", OnSuccess(config), OnFailed(config));
  RequestStageDataManager::I().Request("a", OnSuccess(stage), OnFailed(stage));
  // At once, before any frame.
  EXPECT_EQ(config.successes, 1);
  EXPECT_EQ(stage.successes, 1);
  EXPECT_EQ(config.date, kServerTime);
  EXPECT_EQ(stage.date, kServerTime);
  Frames(5);
  // A few frames are run first, so that a download merely queued by the second requests would have
  // a chance to show up.
  EXPECT_EQ(Targets().size(), downloads);
  EXPECT_EQ(ConfigManager::I().GetTestName(), ConfigManager::DefaultValue::TestName);
}

TEST_F(RequestTest, NotFoundFailsWithALogLineAndKeepsTheCache) {
  // With a cache in place, the check at the end can tell a kept cache from the built-in list.
  Write(CachePath(), kOldCache);
  const Outcome config = RequestConfig("nosuchsheet");
  const Outcome stage = RequestStage("nosuchsheet");
  EXPECT_EQ(config.failures, 1);
  EXPECT_EQ(stage.failures, 1);
  EXPECT_EQ(config.successes + stage.successes, 0);
  int errorLines = 0;
  for (const auto& line : log.Messages())
    if (line.rfind("Request Error: HTTP 404", 0) == 0) ++errorLines;
  // One line for the configuration sheet and one for the stage list.
  EXPECT_EQ(errorLines, 2) << log.Text();
  EXPECT_EQ(ConfigManager::I().GetTestName(), ConfigManager::DefaultValue::TestName);
  EXPECT_EQ(Read(CachePath()), kOldCache);
  EXPECT_EQ(RequestStageDataManager::I().GetDataList(), kOldEntries);
  // A failure must not count as loaded, or the next request in the run would be answered without a
  // download.
  EXPECT_FALSE(RequestConfigDataManager::I().alreadyLoaded());
  EXPECT_FALSE(RequestStageDataManager::I().alreadyLoaded());
}

TEST_F(RequestTest, AServerThatNeverAnswersFailsAfterFiveSecondsAndItsLateAnswerIsIgnored) {
  // The time-out clock follows the fixed 1/60 s frames, so "5 s" is 300 frames.
  RequestDataManager* requests = RequestDataManager::GetOrCreate();
  ASSERT_NE(requests, nullptr);
  // Without this the outcome would depend on how fast the machine runs the frames.
  requests->SetClock([this] { return engine->clock().unscaledTime; });
  Outcome o;
  RequestConfigDataManager::I().Request("never", OnSuccess(o), OnFailed(o));
  Frames(290);  // 4.83 s
  EXPECT_FALSE(o.done());
  Frames(20);  // 5.17 s
  EXPECT_EQ(o.failures, 1);
  EXPECT_EQ(o.successes, 0);

  server.Release();  // the server answers now
  // Real time for the late answer to arrive and frames in which it could be handled. It is a valid
  // 200 reply, so if it weren't ignored, successes would become 1.
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(o.failures, 1);
  EXPECT_EQ(o.successes, 0);
  // A time-out is no "Request Error" (test_data_server_access.cpp checks what it says).
  EXPECT_EQ(log.Text().find("Request Error"), std::string::npos) << log.Text();
  EXPECT_EQ(ConfigManager::I().GetTestName(), ConfigManager::DefaultValue::TestName);
  EXPECT_FALSE(RequestConfigDataManager::I().alreadyLoaded());
}

TEST_F(RequestTest, AGoodStageListReplacesTheCacheExactly) {
  Write(CachePath(), kOldCache);
  const Outcome o = RequestStage("a");
  ASSERT_EQ(o.successes, 1);
  EXPECT_EQ(o.date, kServerTime);
  // The cache must hold the downloaded text byte for byte, not a list written out again from the
  // parsed entries.
  EXPECT_EQ(Read(CachePath()), kGoodList);
  // Any other file in the folder would be a temporary one that was not renamed or removed.
  EXPECT_TRUE(Leftovers(CacheFolder()).empty());
  EXPECT_EQ(RequestStageDataManager::I().GetDataList(), kGoodEntries);
  EXPECT_EQ(Targets().back().rfind("/commardleziprail/data_a1.0.0.json?nocache=", 0), 0u);
}

TEST_F(RequestTest, AStageListThatIsBadOrTooLargeLeavesTheOldCache) {
  // Each sheet fails for its own reason: cut-off JSON, no StageList, an empty list, a frame number
  // given as text, an unknown scene, a frame out of range, and size. "huge" is a good list
  // followed by 1 MiB of spaces, so only its length can get it refused.
  const char* sheets[] = {"broken", "notalist", "empty", "badentry", "noscene", "notemplate", "huge"};
  for (const char* sheet : sheets) {
    SCOPED_TRACE(sheet);
    // Written anew for each sheet, so that one bad result can't carry over to the next. The
    // requests can follow one another in one run because a failed one leaves alreadyLoaded()
    // false.
    Write(CachePath(), kOldCache);
    // Also the index of the first new line, which is where the reason is expected.
    const size_t linesBefore = log.lines.size();
    const Outcome o = RequestStage(sheet);
    EXPECT_EQ(o.failures, 1);
    EXPECT_EQ(o.successes, 0);
    EXPECT_FALSE(RequestStageDataManager::I().alreadyLoaded());
    EXPECT_EQ(Read(CachePath()), kOldCache);
    EXPECT_TRUE(Leftovers(CacheFolder()).empty());
    EXPECT_EQ(RequestStageDataManager::I().GetDataList(), kOldEntries);
    ASSERT_GT(log.lines.size(), linesBefore);  // says why
    const std::string& why = log.lines[linesBefore].second;
    if (std::string(sheet) == "huge") {
      // The size limit stops the download itself, so this line comes from the request and not from
      // the check of the stage list.
      EXPECT_EQ(why, "Request Error: response too large");
    } else {
      EXPECT_NE(why.find("downloaded stage list refused"), std::string::npos) << why;
    }
  }
}

TEST_F(RequestTest, TheCacheIsUsedOnlyWhenItHoldsUsableEntries) {
  struct Case {
    const char* name;
    std::optional<std::string> cache;  // nullopt: no file
    bool makeFolder;
    std::vector<StageData> expected;
    // A missing file is normal on a first start and stays silent; a file that is there but can't
    // be used must be logged.
    bool logged;
  };
  const Case cases[] = {
      {"no folder", std::nullopt, false, kBuiltinEntries, false},
      {"folder without file", std::nullopt, true, kBuiltinEntries, false},
      {"good cache", kOldCache, true, kOldEntries, false},
      {"not JSON", std::string("{\"StageList\": [tru"), true, kBuiltinEntries, true},
      {"empty text", std::string(""), true, kBuiltinEntries, true},
      {"no entries", std::string(R"({"StageList": []})"), true, kBuiltinEntries, true},
      {"no usable entry", std::string(R"({"StageList": [{"GameType": 3}]})"), true, kBuiltinEntries, true},
      // A download like it would be refused, so the cache is not played either.
      {"one usable entry of two",
       std::string(
           R"({"StageList": [{"GameType": "InGame"}, {"GameType": "InGame", "StageFrameNo": 5, "LocationType": 1, "FloorType": 1}]})"),
       true, kBuiltinEntries, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the case before left behind, so that "no folder" and "folder without file" hold
    // whatever the order of the cases.
    fs::remove_all(CacheFolder());
    if (c.makeFolder) fs::create_directories(CacheFolder());
    if (c.cache) Write(CachePath(), *c.cache);
    const size_t linesBefore = log.lines.size();
    // The list is asked for again in every case without a restart, so it has to follow the file as
    // it is now.
    EXPECT_EQ(RequestStageDataManager::I().GetDataList(), c.expected);
    // Compared in both directions: an unwanted line fails the case just as a missing one does.
    EXPECT_EQ(log.lines.size() > linesBefore, c.logged) << log.Text();
  }
}

TEST_F(RequestTest, NoDataServerFailsAtOnceWithoutARequest) {
  // No frame runs after this, so both failures have to be reported inside Request.
  zr::Settings::Set("data_server_url", "");
  Outcome config, stage;
  RequestConfigDataManager::I().Request("def", OnSuccess(config), OnFailed(config));
  RequestStageDataManager::I().Request("a", OnSuccess(stage), OnFailed(stage));
  EXPECT_EQ(config.failures, 1);
  EXPECT_EQ(stage.failures, 1);
  EXPECT_TRUE(Targets().empty());
  EXPECT_NE(log.Text().find("no data server"), std::string::npos);
}

TEST_F(RequestTest, AFailedCacheWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  // A file size limit makes every write past it fail, as a full disk would.
  // (Permissions would not do: tests may run as root.)
  Write(CachePath(), kOldCache);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default this signal ends the process when a write passes the limit. Once it is ignored, the
  // write returns an error instead, which is the case to be tested.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // 16 bytes is less than kGoodList needs. Only the soft limit is lowered, so the process may
  // raise it again without special rights. The old cache was written before and keeps its full
  // length.
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool written = RequestStageDataManager::WriteFileAtomically(CachePath(), kGoodList, &error);
  // The limit holds for the whole process, so it is lifted before the checks, whose own output may
  // go to a file. It is lifted before the signal handler is put back, so the default action never
  // meets the small limit.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Read(CachePath()), kOldCache);
  EXPECT_TRUE(Leftovers(CacheFolder()).empty());

  // The stage folder cannot be made (a file is in its place): the download
  // is reported as failed and logged.
  fs::remove_all(CacheFolder());
  // A plain file now has the folder's name, so neither the folder nor the cache inside it can be
  // created, even as root.
  Write(CacheFolder(), "in the way");
  const Outcome o = RequestStage("a");
  EXPECT_EQ(o.failures, 1);
  EXPECT_NE(log.Text().find("could not save the stage list"), std::string::npos) << log.Text();
  // The download was good but never reached the cache, so the game plays the built-in list.
  EXPECT_EQ(RequestStageDataManager::I().GetDataList(), kBuiltinEntries);
}

}  // namespace
}  // namespace App::Core::Manager
