/*
 * Downloads the configuration sheet through the shared request component and passes the body to
 * ConfigManager before the caller hears of success, so the caller can read the new settings at
 * once.
 */
#include "game/data/RequestConfigDataManager.h"

#include "engine/platform/Application.h"
#include "game/data/ConfigManager.h"

namespace App::Core::Manager {

void RequestConfigDataManager::Request(const std::string& fileType, SuccessCallback success, FailedCallback failed) {
  if (_alreadyLoaded) {
    if (success) success(_lastGetTimeStamp);
    return;
  }
  std::string base;
  RequestDataManager* requests = DataServerRequests("RequestConfigDataManager", "defaults apply", base);
  if (!requests) {
    if (failed) failed();
    return;
  }
  const std::string url = ConfigDataUrl(base, zr::Application::identifier(), fileType,
                                        NoCacheStamp(std::chrono::system_clock::now()));
  requests->Request(
      url,
      [this, success](RequestTime time, const std::string& json) {
        _lastGetTimeStamp = time;
        // Set only when an answer arrives, so after a failure a later Request downloads again.
        _alreadyLoaded = true;
        ConfigManager::I().SetJson(json);
        if (success) success(_lastGetTimeStamp);
      },
      std::move(failed));
}

}  // namespace App::Core::Manager
