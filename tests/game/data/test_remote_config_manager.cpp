/*
 * Drives a RemoteConfigManager with a fake settings service and counts in told how often its load
 * listeners run. Setup subscribes to the service and fetches; then either a delivery or the
 * five-second fallback ends the load, and whichever comes second tells nobody. The fixture
 * installs the fake before it creates the manager and leaves Setup to the tests, so that a test
 * can prepare the service first. Time passes through Frames, at 60 frames a second.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/rx/Subject.h"
#include "engine/services/RemoteSettings.h"
#include "game/data/RemoteConfigManager.h"
#include "support/EngineFixture.h"

namespace {

using MardleLib::RemoteConfigManager;

// The service as the manager sees it, driven by the test.
class FakeRemoteSettings : public zr::services::IRemoteSettings {
 public:
  void Fetch() override { ++fetches; }
  bool IsRemoteConfigsReady() const override { return ready; }
  // Counts how often the stream is asked for, which stands for the number of subscriptions in the
  // tests.
  zr::Observable<zr::Unit> OnRemoteConfigsUpdated() override {
    ++subscriptions;
    return updated.AsObservable();
  }
  void RaiseRemoteConfigsUpdated() override {
    if (ready) updated.OnNext();
  }
  std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& def) const override {
    auto it = values.find(key);
    return it == values.end() ? def : it->second;
  }
  // Values arrive from the service.
  void Deliver(std::map<std::string, std::string> v) {
    // The values and the flag are set before the notification, because listeners run inside OnNext
    // and may read both.
    values = std::move(v);
    ready = true;
    updated.OnNext();
  }

  bool ready = false;
  int fetches = 0, subscriptions = 0;
  std::map<std::string, std::string> values;
  zr::Subject<zr::Unit> updated;
};

class RemoteConfigManagerTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    zr::services::InstallRemoteSettings(service);
    manager = zr::SceneObject::Create("RemoteConfig")->AddComponent<RemoteConfigManager>();
    manager->DelegateDidLoad += [this] { ++told; };
  }
  // The added half rounds to the nearest frame; a plain cast could lose one when the product falls
  // just below a whole number. 4.8 s gives 288 frames.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

  std::shared_ptr<FakeRemoteSettings> service = std::make_shared<FakeRemoteSettings>();
  RemoteConfigManager* manager = nullptr;
  int told = 0;
};

TEST_F(RemoteConfigManagerTest, FallbackAfterFiveSecondsWinsAndALateDeliveryTellsNobodyAgain) {
  manager->Setup();
  EXPECT_TRUE(manager->Loading());
  Seconds(4.8f);
  EXPECT_EQ(told, 0);
  EXPECT_FALSE(manager->DidLoaded());
  // 24 more frames bring the total to 5.2 s, so the two checks lie on either side of the
  // five-second limit.
  Seconds(0.4f);
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(manager->DidLoaded());
  EXPECT_TRUE(manager->Loaded());
  EXPECT_EQ(manager->GetConfigName(), "def");  // the service has nothing yet

  service->Deliver({{"config_name", "group_b"}});
  Seconds(1.f);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(manager->GetConfigName(), "group_b");  // still asked on every call
}

TEST_F(RemoteConfigManagerTest, DeliveryFirstWinsAndTheFallbackTellsNobodyAgain) {
  manager->Setup();
  Seconds(1.f);
  service->Deliver({{"config_name", "group_a"}});
  EXPECT_EQ(told, 1);  // at once, inside the service's notification
  EXPECT_TRUE(manager->Loaded());
  // A second delivery changes the value that is read, but the listeners have already had their one
  // call. The 6 s that follow also pass the fallback's moment.
  service->Deliver({{"config_name", "group_c"}});
  Seconds(6.f);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(manager->GetConfigName(), "group_c");
}

TEST_F(RemoteConfigManagerTest, AServiceAlreadyReadyCompletesInsideSetup) {
  // Nothing is delivered and no frame runs before the check, so Setup itself has to notice that
  // the service is ready.
  service->ready = true;
  service->values = {{"config_name", "group_a"}};
  manager->Setup();
  EXPECT_EQ(told, 1);
  EXPECT_EQ(manager->status(), RemoteConfigManager::kStatus::DidLoad);
  Seconds(6.f);
  EXPECT_EQ(told, 1);
}

TEST_F(RemoteConfigManagerTest, SetupTwiceSubscribesAndStartsOnce) {
  EXPECT_EQ(manager->status(), RemoteConfigManager::kStatus::None);
  manager->Setup();
  manager->Setup();
  EXPECT_EQ(service->subscriptions, 1);
  EXPECT_EQ(service->fetches, 1);
  Seconds(6.f);
  manager->Setup();  // after the load as well
  EXPECT_EQ(service->subscriptions, 1);
  EXPECT_EQ(told, 1);
}

TEST_F(RemoteConfigManagerTest, ListenersAreDroppedAfterTheyRan) {
  // A listener that makes the service announce again cannot reach anyone twice.
  manager->DelegateDidLoad += [this] { service->updated.OnNext(); };
  manager->Setup();
  // The counting listener from SetUp and the announcing one both run here. If the list were still
  // in place during the nested announcement, told would reach 2.
  service->Deliver({});
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(static_cast<bool>(manager->DelegateDidLoad));
}

TEST_F(RemoteConfigManagerTest, ADestroyedManagerStopsListening) {
  manager->Setup();
  // The load is still open, so a delivery and the fallback could both still fire. The fixture
  // keeps the service alive longer than the manager, so a subscription left behind would call into
  // a destroyed object.
  zr::DestroyImmediate(manager);
  service->Deliver({});
  Seconds(6.f);
  EXPECT_EQ(told, 0);
  EXPECT_FALSE(service->updated.HasObservers());
}

TEST_F(RemoteConfigManagerTest, WithTheBuiltInServiceAndNoSourceTheLoadEndsAtOnce) {
  zr::services::InstallRemoteSettings(nullptr);  // the app's own service, nothing configured
  manager->Setup();
  EXPECT_EQ(told, 1);
  EXPECT_EQ(manager->GetConfigName(), "def");
}

TEST_F(RemoteConfigManagerTest, DevelopmentBuildsUseTheDevelopmentSheet) {
  // Neither Setup nor ready is needed for this: the name is read straight from the service. In a
  // development build the service's value is passed over.
  service->values = {{"config_name", "group_a"}};
  EXPECT_EQ(manager->GetConfigName(), "group_a");
  zr::ApplicationOptions options;
  options.developmentBuild = true;
  zr::Application::Configure(options);
  EXPECT_EQ(manager->GetConfigName(), "development");
}

}  // namespace
