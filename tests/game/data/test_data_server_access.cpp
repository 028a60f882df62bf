// Which data-server addresses the game downloads from, and what a player's
// log says when a download fails or times out.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "game/data/ConfigManager.h"
#include "game/data/RequestConfigDataManager.h"
#include "game/data/RequestDataManager.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace App::Core::Manager {
namespace {

TEST(DataServerUrl, PlainHttpOnlyInDevelopmentOrOnThisMachine) {
  struct Case {
    const char* url;
    bool player, development;
  } cases[] = {
      {"https://data.example/", true, true},
      {"HTTPS://data.example/", true, true},
      {"http://data.example/", false, true},
      {"HTTP://data.example/", false, true},
      {"http://127.0.0.1:8080/", true, true},
      {"http://127.8.9.10/", true, true},
      {"http://localhost:8080", true, true},
      {"http://LocalHost/", true, true},
      {"http://[::1]:8080/", true, true},
      // Looks local, is not.
      {"http://127.0.0.1.data.example/", false, true},
      {"http://127.0.0.1@data.example/", false, true},
      {"http://localhost.data.example/", false, true},
      {"http://[::2]/", false, true},
      {"http://10.0.0.1/", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DataServerUrlAllowed(c.url, false), c.player) << c.url;
    EXPECT_EQ(DataServerUrlAllowed(c.url, true), c.development) << c.url;
  }
}

class DataServerAccess : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    zr::ApplicationOptions options;
    options.dataDir = data.str();  // a player's build: not development
    zr::Application::Configure(options);
  }
  // A handler may still be blocked in Hang() when a test ends, as after the time-out test, so the
  // server is released before the engine goes down.
  void TearDown() override {
    server.Release();
    EngineTest::TearDown();
  }

  // Requests the configuration sheet and runs frames until it has reported.
  int Request(const std::string& name) {
    // Both callbacks add to the same count, so 1 means exactly one of them ran, once; the caller
    // can't tell which.
    int reports = 0;
    RequestConfigDataManager::I().Request(
        name, [&](RequestTime) { ++reports; }, [&] { ++reports; });
    // Frames run on simulated time, while the loopback server needs real time, hence the sleep.
    // The guard gives up after 3000 passes, at least 3 s, and the result is then 0.
    for (int i = 0; i < 3000 && reports == 0; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return reports;
  }

  zr::test::LogCapture log;
  zr::test::TempDir data;
  // Only config_never.json has a route. Any other sheet name gets the HTTP library's own 404,
  // which the "missing" request relies on.
  zr::test::LoopbackServer server{[](httplib::Server& s, zr::test::LoopbackServer& self) {
    s.Get(R"(/commardleziprail/config_never.json)", [&self](const httplib::Request&, httplib::Response& res) {
      self.Hang();
      res.set_content("{}", "application/json");
    });
  }};
};

// The address is looked up directly and then a request is made, yet one warning is expected for
// both: the refusal is not repeated in the log.
TEST_F(DataServerAccess, APlainHttpServerElsewhereIsRefusedOnceWithAMessage) {
  zr::Settings::Define("data_server_url", "http://data.example/");
  EXPECT_EQ(DataServerBaseUrl(), "");
  EXPECT_EQ(Request("def"), 1);  // failed at once, nothing asked
  ASSERT_EQ(log.lines.size(), 1u) << log.Text();
  EXPECT_EQ(log.lines[0].first, zr::LogLevel::Warning);
  EXPECT_NE(log.lines[0].second.find("http://data.example/ is plain http"), std::string::npos) << log.Text();
  EXPECT_NE(log.lines[0].second.find("use https"), std::string::npos) << log.Text();
}

TEST_F(DataServerAccess, FailuresAndTimeOutsNameTheUrlWithoutItsQueryInAPlayersLog) {
  // The loopback address is plain http as well, but it is on this machine, so a player's build
  // accepts it.
  zr::Settings::Define("data_server_url", server.url("/"));
  EXPECT_EQ(DataServerBaseUrl(), server.url("/"));
  ASSERT_EQ(Request("missing"), 1);
  ASSERT_EQ(log.lines.size(), 1u) << log.Text();
  EXPECT_EQ(log.lines[0].first, zr::LogLevel::Warning);
  // The whole line is compared, so a query such as ?nocache=7 after .json would fail the test.
  EXPECT_EQ(log.lines[0].second,
            "RequestDataManager: downloading " + server.url("/") +
                "commardleziprail/config_missing.json failed (HTTP 404 Not Found); the game "
                "goes on with its cached or built-in data");

  // Drops the 404 line, so the count below covers the time-out alone.
  log.lines.clear();
  RequestDataManager* requests = RequestDataManager::GetOrCreate();
  ASSERT_NE(requests, nullptr);
  // The time-out now follows the engine's clock: 310 frames at 60 a second are 5.17 s, and the
  // test need not wait that long in real time.
  requests->SetClock([this] { return engine->clock().unscaledTime; });
  int reports = 0;
  RequestConfigDataManager::I().Request(
      "never", [&](RequestTime) { ++reports; }, [&] { ++reports; });
  Frames(310);  // past the 5 s of the time-out
  EXPECT_EQ(reports, 1);
  ASSERT_EQ(log.lines.size(), 1u) << log.Text();
  EXPECT_EQ(log.lines[0].second,
            "RequestDataManager: no answer from " + server.url("/") +
                "commardleziprail/config_never.json within 5 s; the game goes on with its "
                "cached or built-in data");
}

}  // namespace
}  // namespace App::Core::Manager
