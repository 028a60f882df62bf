#include "game/GameComponents.h"

#include "game/data/RemoteConfigManager.h"
#include "game/data/RequestDataManager.h"
#include "game/util/RegisterUtilComponents.h"
#include "game/util/feedback/RegisterFeedbackComponents.h"
#include "game/ingame/controller/InGameLifetimeScope.h"
#include "game/ingame/RegisterStageComponents.h"

namespace ziprail {

void RegisterGameComponents(zr::ComponentRegistry& registry) {
  MardleLib::RegisterUtilComponents(registry);
  MardleLib::RegisterFeedbackComponents(registry);
  MardleLib::RegisterRemoteConfigComponents(registry);
  App::Core::Manager::RegisterRequestComponents(registry);
  App::Game::TimeScope::RegisterInGameControllerComponents(registry);
  App::Game::RegisterStageComponents(registry);
}

}  // namespace ziprail
