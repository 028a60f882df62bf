/*
 * Makes the ad manager and the banner's background panel known to the registry, so templates can
 * name them.
 */
#include "game/ads/RegisterAdsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ads/AdManager.h"
#include "game/ads/MBBView.h"

namespace MardleLib {

void RegisterAdsComponents(zr::ComponentRegistry& registry) {
  registry.Register<AdManager>();
  registry.Register<MaxBannerBackground::View::MBBView>();
}

}  // namespace MardleLib
