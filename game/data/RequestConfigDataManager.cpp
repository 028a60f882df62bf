#include "game/data/RequestConfigDataManager.h"

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "game/data/ConfigManager.h"

namespace App::Core::Manager {

void RequestConfigDataManager::Request(const std::string& fileType, SuccessCallback success, FailedCallback failed) {
  if (_alreadyLoaded) {
    if (success) success(_lastGetTimeStamp);
    return;
  }
  const std::string base = DataServerBaseUrl();
  RequestDataManager* requests = base.empty() ? nullptr : RequestDataManager::GetOrCreate();
  if (!requests) {
    zr::Debug::Log(base.empty() ? "RequestConfigDataManager: no data server (data_server_url is empty); defaults apply"
                                : "RequestConfigDataManager: no engine to run the request; defaults apply");
    if (failed) failed();
    return;
  }
  const std::string url = ConfigDataUrl(base, zr::Application::identifier(), fileType,
                                        NoCacheStamp(std::chrono::system_clock::now()));
  requests->Request(
      url,
      [this, success](RequestTime time, const std::string& json) {
        _lastGetTimeStamp = time;
        _alreadyLoaded = true;
        ConfigManager::I().SetJson(json);
        if (success) success(_lastGetTimeStamp);
      },
      std::move(failed));
}

void RequestConfigDataManager::ResetForTests() {
  _alreadyLoaded = false;
  _lastGetTimeStamp = {};
}

}  // namespace App::Core::Manager
