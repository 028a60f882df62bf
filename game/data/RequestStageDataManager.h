#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/RequestDataManager.h"
#include "game/data/StageData.h"
#include "game/data/StageListValidation.h"
#include "game/util/Singleton.h"

namespace App::Core::Manager {

// Downloads the stage list once per run into the on-device cache
// (<persistent data path>/Stage/data.json) and reads the current list back.
//
// A download replaces the cache only when it is a playable list (see
// CheckDownloadedStageList) and the new file was written completely; the old
// file stays otherwise. Success means "the cache now holds this run's
// download": a refused list or a failed write logs why and reports failure,
// and boot goes on with the list already there either way.
class RequestStageDataManager : public MardleLib::Singleton<RequestStageDataManager> {
 public:
  using SuccessCallback = std::function<void(RequestTime serverDate)>;
  using FailedCallback = std::function<void()>;

  // `fileType` is the sheet name. After a success in this run, `success` is
  // called at once with the stored server date. With no data server
  // configured, or no engine to run the request, `failed` is called at once.
  void Request(const std::string& fileType, SuccessCallback success, FailedCallback failed);

  // The current stage list, read afresh on every call: the cache when it
  // passes the checks a download must pass, else the built-in "stage"
  // resource. A cache that fails them is renamed to
  // "data.json.corrupt-<yyyymmdd-hhmmss>" with a warning in any build. Empty
  // only when the built-in list fails too.
  std::vector<App::Game::Const::StageData> GetDataList() const;

  // What a download must point at; the app's resources by default.
  void SetStageListChecks(StageListChecks checks);

  bool alreadyLoaded() const { return _alreadyLoaded; }

  // "" when there is no data folder (the cache is then neither read nor written).
  static std::string GetDirectoryPath();  // <persistent data path>/Stage/
  static std::string GetFilePath();       // <persistent data path>/Stage/data.json

  // Replaces the file at `path` so that it holds either its old content or
  // all of `text`, never a part: a temporary file in the same folder is
  // written, flushed to disk and renamed over it. False (why in *error, no
  // temporary file left) on any failure.
  static bool WriteFileAtomically(const std::string& path, std::string_view text, std::string* error = nullptr);

 private:
  friend class MardleLib::Singleton<RequestStageDataManager>;
  RequestStageDataManager();

  bool SaveData(const std::string& strJson);

  bool _alreadyLoaded = false;
  RequestTime _lastGetTimeStamp{};
  StageListChecks _checks;
};

}  // namespace App::Core::Manager
