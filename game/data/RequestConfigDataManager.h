#pragma once
#include <functional>
#include <string>

#include "game/data/RequestDataManager.h"
#include "game/util/Singleton.h"

namespace App::Core::Manager {

// Downloads the configuration sheet once per run and hands it to
// ConfigManager::SetJson.
class RequestConfigDataManager : public MardleLib::Singleton<RequestConfigDataManager> {
 public:
  using SuccessCallback = std::function<void(RequestTime serverDate)>;
  using FailedCallback = std::function<void()>;

  // `fileType` is the configuration name. After a success in this run,
  // `success` is called at once with the stored server date, with no
  // download and no SetJson. With no data server configured, or no engine to
  // run the request, `failed` is called at once (with a log line).
  void Request(const std::string& fileType, SuccessCallback success, FailedCallback failed);

  bool alreadyLoaded() const { return _alreadyLoaded; }

 private:
  friend class MardleLib::Singleton<RequestConfigDataManager>;
  RequestConfigDataManager() = default;

  bool _alreadyLoaded = false;
  RequestTime _lastGetTimeStamp{};
};

}  // namespace App::Core::Manager
