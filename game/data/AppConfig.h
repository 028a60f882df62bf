#pragma once
#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/math/Color.h"

namespace MardleLib::Config {

// The app's built-in settings asset (resource "AppConfig"): ad unit ids per
// platform, the banner's background colour and the scene boot opens last.
// Read-only at run time; reach it through AppConfigReader.
//
// The attribution service's API key is not part of the asset: it is a secret
// app setting ("tenjin_api_key", see AppConfigReader::TenjinApiKey) with no
// built-in value, given from outside and masked in every log.
struct AppConfig {
  std::string LaunchSceneName;
  std::string MaxBannerAdUnitId_iOS;
  std::string MaxBannerAdUnitId_Android;
  std::string MaxInterstitialAdUnitId_iOS;
  std::string MaxInterstitialAdUnitId_Android;
  std::string MaxRewardedAdUnitId_iOS;
  std::string MaxRewardedAdUnitId_Android;
  std::string MaxRectangleAdUnitId_iOS;
  std::string MaxRectangleAdUnitId_Android;
  zr::Color MaxBannerBackgroundColor{1.f, 1.f, 1.f, 1.f};

  void Fields(zr::FieldVisitor& f);
};

}  // namespace MardleLib::Config
