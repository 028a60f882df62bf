/*
 * Checks where remote configuration values come from, a local file or an HTTP download, and what
 * callers see before, during and after loading. A test builds a service, attaches an Updates
 * counter, calls Fetch and then looks at readiness, failure, the announced updates and the value
 * or its default. Files are loaded by the time Fetch returns, while downloads need frames to be
 * run before their result appears. The last test covers how the shared service is chosen.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "engine/platform/Settings.h"
#include "engine/services/LocalRemoteSettings.h"
#include "engine/services/RemoteSettings.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace zr::services {
namespace {

// Counts the updates a service announces.
struct Updates {
  // The count is declared before the subscription, so it is already 0 when the callback is
  // attached. The callback holds this, which is why the destructor disposes the subscription.
  explicit Updates(IRemoteSettings& service)
      : subscription(service.OnRemoteConfigsUpdated().Subscribe([this](const Unit&) { ++count; })) {}
  ~Updates() { subscription.Dispose(); }
  int count = 0;
  Disposable subscription;
};

std::string WriteFile(const test::TempDir& dir, const std::string& text) {
  const std::string path = dir.str() + "/values.json";
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // path is returned. An earlier file of the same name is replaced.
  std::ofstream(path) << text;
  return path;
}

TEST(LocalRemoteSettings, WithNoSourceItIsReadyAtOnceAndKnowsNothing) {
  LocalRemoteSettings service("");
  Updates updates(service);
  EXPECT_TRUE(service.IsRemoteConfigsReady());
  service.Fetch();
  EXPECT_EQ(updates.count, 0);
  EXPECT_EQ(service.GetRemoteConfigsValueAsString("config_name", "def"), "def");
  // Raises the event by hand: the count goes from 0 to 1 though nothing was loaded.
  service.RaiseRemoteConfigsUpdated();  // for late listeners
  EXPECT_EQ(updates.count, 1);
}

TEST(LocalRemoteSettings, AFileIsReadOnFetch) {
  test::TempDir dir;
  // The second field decides every expectation in the loop. A value means ready, not failed and
  // one update; nullopt means failed, not ready, no update and a logged error. Numbers and
  // booleans become text, null and arrays are skipped so that the default is returned, and a root
  // that is not an object fails the whole load.
  struct Case {
    const char* document;  // nullptr: no file at all
    std::optional<std::string> configName;  // nullopt: not ready
  };
  const Case cases[] = {
      {R"({"config_name": "b", "other": "x"})", "b"},
      {R"({"config_name": 3})", "3"},
      {R"({"config_name": true})", "true"},
      {R"({"config_name": null, "other": "x"})", "def"},  // skipped, the rest loads
      {R"({"config_name": ["b"]})", "def"},
      {"{}", "def"},
      {"[1, 2]", std::nullopt},
      {"not json", std::nullopt},
      {"", std::nullopt},
      {nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document ? c.document : "(no file)");
    const std::string path = c.document ? WriteFile(dir, c.document) : dir.str() + "/missing.json";
    test::LogCapture log(true);
    LocalRemoteSettings service(path);
    Updates updates(service);
    // With a source configured, building the service does not load it; readiness has to wait for
    // Fetch.
    EXPECT_FALSE(service.IsRemoteConfigsReady());
    service.Fetch();
    service.Fetch();  // once only
    EXPECT_EQ(service.IsRemoteConfigsReady(), c.configName.has_value());
    EXPECT_EQ(service.failed(), !c.configName.has_value());
    EXPECT_EQ(updates.count, c.configName ? 1 : 0);
    EXPECT_EQ(service.GetRemoteConfigsValueAsString("config_name", "def"), c.configName.value_or("def"));
    if (!c.configName) {
      EXPECT_NE(log.Text().find("RemoteSettings: could not load"), std::string::npos);
    }
  }
}

class RemoteSettingsDownload : public test::EngineTest {
 protected:
  // Frames with a little real time between them, until `done` or a guard.
  template <class Pred>
  void FramesUntil(Pred done) {
    // Gives up after 5000 frames, at least five seconds, without reporting it, so callers check
    // the condition again afterwards. The sleep gives the server and the transfer real time to
    // proceed between frames.
    for (int i = 0; i < 5000 && !done(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  test::LoopbackServer server{[](httplib::Server& s, test::LoopbackServer&) {
    s.Get("/values.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"config_name": "remote"})", "application/json");
    });
  }};
};

TEST_F(RemoteSettingsDownload, ValuesArriveOverFramesAndAreAnnouncedOnce) {
  LocalRemoteSettings service(server.url("/values.json"));
  Updates updates(service);
  service.Fetch();
  // No frame has run since Fetch, so callers still get their default.
  EXPECT_FALSE(service.IsRemoteConfigsReady());
  EXPECT_EQ(service.GetRemoteConfigsValueAsString("config_name", "def"), "def");
  FramesUntil([&] { return service.IsRemoteConfigsReady(); });
  ASSERT_TRUE(service.IsRemoteConfigsReady());
  EXPECT_EQ(service.GetRemoteConfigsValueAsString("config_name", "def"), "remote");
  // Further frames would bring out a second announcement or a repeated request, which the two
  // counts below rule out.
  Frames(10);
  EXPECT_EQ(updates.count, 1);
  EXPECT_EQ(server.hits.load(), 1);
}

TEST_F(RemoteSettingsDownload, AFailedDownloadLeavesItNotReady) {
  test::LogCapture log(true);
  LocalRemoteSettings service(server.url("/nothing-here.json"));
  Updates updates(service);
  service.Fetch();
  // Waits for failed() and not for readiness, which does not come after a 404 and would use up the
  // whole guard.
  FramesUntil([&] { return service.failed(); });
  EXPECT_TRUE(service.failed());
  EXPECT_FALSE(service.IsRemoteConfigsReady());
  EXPECT_EQ(updates.count, 0);
  EXPECT_NE(log.Text().find("HTTP 404"), std::string::npos) << log.Text();
}

TEST_F(RemoteSettingsDownload, AServiceDroppedMidDownloadLeavesNothingBehind) {
  auto service = std::make_unique<LocalRemoteSettings>(server.url("/values.json"));
  service->Fetch();
  // Dropped before a single frame has run, so the request is still outstanding when its owner goes
  // away.
  service.reset();
  Frames(50);  // the frame hook finds the service gone and removes itself
  EXPECT_EQ(Http::activeCount(), 0);
}

class InstalledRemoteSettings : public ::testing::Test {};

TEST_F(InstalledRemoteSettings, TheDefaultFollowsTheAppSettingAndAnInstalledOneWins) {
  test::TempDir dir;
  const std::string path = WriteFile(dir, R"({"config_name": "from-file"})");

  // Installing null removes an installed service, so the test starts from the default whatever ran
  // before it.
  InstallRemoteSettings(nullptr);
  EXPECT_TRUE(RemoteSettings().IsRemoteConfigsReady());  // no setting: ready, empty
  EXPECT_EQ(RemoteSettings().GetRemoteConfigsValueAsString("config_name", "def"), "def");

  Settings::Define(std::string(kRemoteSettingsSetting), "");
  Settings::Set(kRemoteSettingsSetting, path);
  // Repeated after the setting changes, so the check does not depend on the default used above
  // noticing the new path.
  InstallRemoteSettings(nullptr);
  RemoteSettings().Fetch();
  EXPECT_EQ(RemoteSettings().GetRemoteConfigsValueAsString("config_name", "def"), "from-file");

  auto mine = std::make_shared<LocalRemoteSettings>("");
  InstallRemoteSettings(mine);
  // Compares addresses: the accessor must return the installed object itself, and no longer the
  // default that the setting points to a file.
  EXPECT_EQ(&RemoteSettings(), mine.get());
}

}  // namespace
}  // namespace zr::services
