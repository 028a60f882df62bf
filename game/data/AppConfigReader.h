#pragma once
#include <memory>
#include <string>

#include "game/data/AppConfig.h"

namespace MardleLib::Config {

// Lazily made reader of the "AppConfig" asset. The ad unit getters answer for
// the running platform: the iOS fields when Application::platform() is
// IPhonePlayer (platform code "ios"), the Android fields on every other
// platform ("android", and "linux" and the desktop codes, which play the
// shipped Android build's part).
class AppConfigReader {
 public:
  // The app setting that holds the attribution API key (a secret: masked in
  // every log line, never dumped).
  static constexpr const char* kTenjinApiKeySetting = "tenjin_api_key";

  // The current run's reader (zr::StateContext): a new engine loads the asset afresh.
  static AppConfigReader& Instance();

  // The asset, loaded on first use and kept. A missing or bad asset is logged
  // once and leaves the defaults of a new asset.
  const AppConfig& Config();

  std::string MaxBannerAdUnitId();
  std::string MaxInterstitialAdUnitId();
  std::string MaxRewardedAdUnitId();
  std::string MaxRectangleAdUnitId();
  // The attribution service's API key, from the app settings (a settings
  // file or the environment). "" means attribution is off; the first time
  // that is so, the log says it, in any build.
  std::string TenjinApiKey();

 private:
  AppConfigReader() = default;
  static bool UseIosFields();

  std::unique_ptr<AppConfig> _mConfig;
  bool _mReportedNoTenjinKey = false;
};

}  // namespace MardleLib::Config
