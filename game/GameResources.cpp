/*
 * Builds the list of data paths by taking the engine's own and appending the four files of the
 * game.
 */
#include "game/GameResources.h"

#include "engine/core/CheckResources.h"

namespace ziprail {

std::vector<std::string> GameDataPaths() {
  std::vector<std::string> paths = zr::EngineDataPaths();
  for (const char* file :
       {"stage.json", "skin_data.json", "AppConfig.json", "PrivacyTrackingDeveloperInfo.json"})
    paths.emplace_back(file);
  return paths;
}

}  // namespace ziprail
