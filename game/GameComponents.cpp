/*
 * Gathers the component registrations of the game's modules into one call, handing the same
 * registry to each module's own function in turn. A new type in one of these modules is added in
 * that module's function; a new module needs a line here before templates can name its types.
 */
#include "game/GameComponents.h"

#include "game/ads/RegisterAdsComponents.h"
#include "game/analytics/AdsAnalyticsStartup.h"
#include "game/data/RemoteConfigManager.h"
#include "game/data/RequestDataManager.h"
#include "game/ingame/RegisterStageComponents.h"
#include "game/ingame/controller/InGameLifetimeScope.h"
#include "game/util/RegisterUtilComponents.h"
#include "game/util/feedback/RegisterFeedbackComponents.h"

namespace ziprail {

void RegisterGameComponents(zr::ComponentRegistry& registry) {
  MardleLib::RegisterUtilComponents(registry);
  MardleLib::RegisterFeedbackComponents(registry);
  MardleLib::RegisterRemoteConfigComponents(registry);
  MardleLib::RegisterAdsComponents(registry);
  MardleLib::RegisterAnalyticsComponents(registry);
  App::Core::Manager::RegisterRequestComponents(registry);
  App::Game::TimeScope::RegisterInGameControllerComponents(registry);
  App::Game::RegisterStageComponents(registry);
}

}  // namespace ziprail
