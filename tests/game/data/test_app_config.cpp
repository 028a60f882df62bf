/*
 * Checks how the app configuration is loaded and read: the ad unit ids per platform, the defaults
 * left by a bad asset, the shipped asset, and the attribution key. Most tests write an
 * AppConfig.json into a temporary folder, point the resources root at it and then ask the reader,
 * which loads the asset once and keeps it. The root therefore has to be set before the first read.
 * The attribution key takes another path, through the settings, where it is registered as secret.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/log/Log.h"
#include "engine/platform/Settings.h"
#include "engine/state/StateContext.h"
#include "game/data/AppConfigReader.h"
#include "support/LogCapture.h"
#include "support/StoreFixture.h"
#include "support/TempDir.h"

namespace {

using MardleLib::Config::AppConfigReader;

class AppConfigTest : public ::testing::Test {
 protected:
  // The resources root is shared by the whole process, so the fixture notes it here and puts it
  // back afterwards.
  void SetUp() override { savedRoot = zr::Resources::Root(); }
  void TearDown() override { zr::Resources::SetRoot(savedRoot); }
  void UseResources(const std::string& appConfig) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the root changes.
    std::ofstream(dir.path() / "AppConfig.json") << appConfig;
    zr::Resources::SetRoot(dir.str());
  }
  // Starts from default options each time, so nothing but the platform code carries over from the
  // caller.
  static void Platform(const char* code) {
    zr::ApplicationOptions options;
    options.platformCode = code;
    zr::Application::Configure(options);
  }
  std::string savedRoot;
  zr::test::TempDir dir;
};

TEST_F(AppConfigTest, AdUnitsFollowThePlatform) {
  UseResources(R"({"MaxBannerAdUnitId_iOS": "b-ios", "MaxBannerAdUnitId_Android": "b-and",
                   "MaxInterstitialAdUnitId_iOS": "i-ios", "MaxInterstitialAdUnitId_Android": "i-and",
                   "MaxRewardedAdUnitId_iOS": "r-ios", "MaxRewardedAdUnitId_Android": "r-and",
                   "MaxRectangleAdUnitId_iOS": "m-ios", "MaxRectangleAdUnitId_Android": "m-and"})");
  struct Case {
    const char* platform;
    const char* suffix;
  };
  // Only ios selects the iOS ids. An empty code and the desktop platforms fall back to the Android
  // ones. The asset stays loaded while the platform changes, so the choice must be made when an id
  // is read.
  for (const Case& c : {Case{"ios", "ios"}, Case{"android", "and"}, Case{"", "and"}, Case{"linux", "and"},
                        Case{"windows", "and"}}) {
    Platform(c.platform);
    auto& reader = AppConfigReader::Instance();
    EXPECT_EQ(reader.MaxBannerAdUnitId(), std::string("b-") + c.suffix) << c.platform;
    EXPECT_EQ(reader.MaxInterstitialAdUnitId(), std::string("i-") + c.suffix) << c.platform;
    EXPECT_EQ(reader.MaxRewardedAdUnitId(), std::string("r-") + c.suffix) << c.platform;
    EXPECT_EQ(reader.MaxRectangleAdUnitId(), std::string("m-") + c.suffix) << c.platform;
  }
}

TEST_F(AppConfigTest, TheAssetIsLoadedOnceAndABadOneLeavesTheDefaults) {
  UseResources(R"({"LaunchSceneName": "Main", "MaxBannerBackgroundColor": [0, 0.5, 1, 1]})");
  auto& reader = AppConfigReader::Instance();
  EXPECT_EQ(reader.Config().LaunchSceneName, "Main");
  EXPECT_EQ(reader.Config().MaxBannerBackgroundColor, zr::Color(0.f, 0.5f, 1.f, 1.f));
  UseResources(R"({"LaunchSceneName": "Other"})");
  EXPECT_EQ(reader.Config().LaunchSceneName, "Main");  // kept from the first load

  // Broken JSON, a wrong type, an unknown name and a list in place of an object each discard the
  // asset and leave the defaults, with a log entry that names it.
  for (const char* bad : {"not json", R"({"LaunchSceneName": 5})", R"({"Unknown": "x"})", "[]"}) {
    zr::ScopedStateContext nextRun;  // which loads the asset again
    UseResources(bad);
    zr::test::LogCapture log;
    auto& fresh = AppConfigReader::Instance();
    EXPECT_EQ(fresh.Config().LaunchSceneName, "") << bad;
    EXPECT_EQ(fresh.Config().MaxBannerBackgroundColor, zr::Color(1.f, 1.f, 1.f, 1.f)) << bad;
    EXPECT_NE(log.Text().find("AppConfig"), std::string::npos) << bad;
  }
}

TEST_F(AppConfigTest, TheShippedAssetNamesTheLaunchSceneAndEveryAdUnit) {
  zr::Resources::SetRoot(ziprail::test::RepoResources());
  auto& c = AppConfigReader::Instance().Config();
  EXPECT_EQ(c.LaunchSceneName, "Main");
  for (const std::string* id :
       {&c.MaxBannerAdUnitId_Android, &c.MaxInterstitialAdUnitId_Android, &c.MaxRewardedAdUnitId_Android,
        &c.MaxRectangleAdUnitId_Android, &c.MaxBannerAdUnitId_iOS, &c.MaxInterstitialAdUnitId_iOS,
        &c.MaxRewardedAdUnitId_iOS, &c.MaxRectangleAdUnitId_iOS})
    EXPECT_FALSE(id->empty());
}

// The key is read anew from the settings on each call, so a changed value shows at once.
TEST_F(AppConfigTest, TheAttributionKeyIsASecretSetting) {
  const std::string fileKey = "FILEKEYFROMSETTINGS7";
  zr::Settings::Define(AppConfigReader::kTenjinApiKeySetting, "", /*secret=*/true);
  zr::Settings::Set(AppConfigReader::kTenjinApiKeySetting, fileKey);
  EXPECT_EQ(AppConfigReader::Instance().TenjinApiKey(), fileKey);
  zr::Settings::Set(AppConfigReader::kTenjinApiKeySetting, "ZZZZOVERRIDEKEY1");
  EXPECT_EQ(AppConfigReader::Instance().TenjinApiKey(), "ZZZZOVERRIDEKEY1");

  zr::test::LogCapture log(true);
  zr::Log::Info("key " + AppConfigReader::Instance().TenjinApiKey() + " and " + fileKey);
  EXPECT_EQ(log.Text().find("ZZZZOVERRIDEKEY1"), std::string::npos);
  // The first key has been replaced by now but must still be masked, because it was a secret
  // earlier in the run.
  EXPECT_EQ(log.Text().find(fileKey), std::string::npos);
  for (const auto& line : zr::Settings::Dump())
    EXPECT_EQ(line.find("ZZZZOVERRIDEKEY1"), std::string::npos) << line;
}

TEST_F(AppConfigTest, WithoutAKeyAttributionIsOffAndSaysSoOnceInAnyBuild) {
  zr::test::LogCapture log;  // not a development build
  zr::Settings::Define(AppConfigReader::kTenjinApiKeySetting, "", /*secret=*/true);
  EXPECT_EQ(AppConfigReader::Instance().TenjinApiKey(), "");
  // The second read repeats the empty result but must not add a second log line.
  EXPECT_EQ(AppConfigReader::Instance().TenjinApiKey(), "");
  ASSERT_EQ(log.lines.size(), 1u) << log.Text();
  EXPECT_NE(log.lines[0].second.find("attribution is off"), std::string::npos) << log.Text();
  EXPECT_NE(log.lines[0].second.find("ZIPRAIL_TENJIN_API_KEY"), std::string::npos) << log.Text();
}

}  // namespace
