/*
 * Presents each setting to a field visitor under a fixed text name. The names are separate
 * strings, so renaming a member doesn't change them, and a new member stays unknown to visitors
 * until it gets a line here.
 */
#include "game/data/AppConfig.h"

namespace MardleLib::Config {

void AppConfig::Fields(zr::FieldVisitor& f) {
  f("LaunchSceneName", LaunchSceneName);
  f("MaxBannerAdUnitId_iOS", MaxBannerAdUnitId_iOS);
  f("MaxBannerAdUnitId_Android", MaxBannerAdUnitId_Android);
  f("MaxInterstitialAdUnitId_iOS", MaxInterstitialAdUnitId_iOS);
  f("MaxInterstitialAdUnitId_Android", MaxInterstitialAdUnitId_Android);
  f("MaxRewardedAdUnitId_iOS", MaxRewardedAdUnitId_iOS);
  f("MaxRewardedAdUnitId_Android", MaxRewardedAdUnitId_Android);
  f("MaxRectangleAdUnitId_iOS", MaxRectangleAdUnitId_iOS);
  f("MaxRectangleAdUnitId_Android", MaxRectangleAdUnitId_Android);
  f("MaxBannerBackgroundColor", MaxBannerBackgroundColor);
}

}  // namespace MardleLib::Config
