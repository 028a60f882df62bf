#pragma once
// An ad manager over the recording ad service, with the ad unit ids a test
// chooses (in a settings asset of its own) and a release or development build.
// The asset is read once per run: one test, one set of ids.
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "game/ads/AdManager.h"
#include "game/data/AppConfigReader.h"
#include "support/EngineFixture.h"
#include "support/RecordingAdMediation.h"
#include "support/TempDir.h"

namespace zr::test {

using MardleLib::AdManager;

inline constexpr const char* kBanner = "unit-banner";
inline constexpr const char* kInterstitial = "unit-interstitial";
inline constexpr const char* kRewarded = "unit-rewarded";
inline constexpr const char* kRectangle = "unit-rectangle";

struct Ids {
  std::string banner = kBanner, interstitial = kInterstitial, rewarded = kRewarded, rectangle = kRectangle;
};

class AdManagerTest : public test::EngineTest {
 public:  // the tests' shared helpers call in
  void SetUp() override {
    EngineTest::SetUp();
    savedRoot = Resources::Root();
  }
  void TearDown() override {
    EngineTest::TearDown();
    Resources::SetRoot(savedRoot);
  }

  AdManager& Make(const Ids& ids = {}, bool development = false) {
    std::ofstream(dir.path() / "AppConfig.json")
        << "{\"MaxBannerAdUnitId_Android\": \"" << ids.banner << "\", \"MaxInterstitialAdUnitId_Android\": \""
        << ids.interstitial << "\", \"MaxRewardedAdUnitId_Android\": \"" << ids.rewarded
        << "\", \"MaxRectangleAdUnitId_Android\": \"" << ids.rectangle << "\"}";
    Resources::SetRoot(dir.str());
    ApplicationOptions options;
    options.developmentBuild = development;
    Application::Configure(options);
    manager = SceneObject::Create("AdManager")->AddComponent<AdManager>();
    return *manager;
  }

  AdManager& SetUpManager(const Ids& ids = {}, bool development = false) {
    AdManager& m = Make(ids, development);
    m.Setup();
    sdk->calls.clear();
    return m;
  }

  // Game seconds from now until the service is next asked for `call`
  // (nullopt when it is not asked within `limit` seconds).
  std::optional<double> SecondsUntil(const std::string& call, double limit = 100) {
    const int before = sdk->Count(call);
    const double start = Time::timeAsDouble();
    while (Time::timeAsDouble() - start < limit) {
      Frames(1);
      if (sdk->Count(call) > before) return Time::timeAsDouble() - start;
    }
    return std::nullopt;
  }

  test::ScopedRecordingAdMediation sdk;
  test::TempDir dir;
  std::string savedRoot;
  AdManager* manager = nullptr;
};

}  // namespace zr::test
