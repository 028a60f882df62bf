/*
 * Keeps a stage list on disk and chooses which list the game plays. Request downloads a list,
 * checks it, writes it to the cache file and only then reports success; the caller gets a date,
 * not the list. GetDataList reads that file back, checks it again with the same _checks and
 * otherwise falls back to the built-in "stage" resource. The file is the link between the two, so
 * the downloaded list is seen by calling GetDataList after the success.
 */
#include "game/data/RequestStageDataManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/log/Log.h"

namespace App::Core::Manager {
namespace {

namespace fs = std::filesystem;
using App::Game::Const::ParseStageList;
using App::Game::Const::StageData;

constexpr const char* kTag = "RequestStageDataManager: ";

// A refused download or a failed cache write leaves the player on older
// data: worth a line in any build.
void LogLine(const std::string& message) { zr::Log::Always(zr::LogLevel::Warning, kTag + message); }

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// The cache is written by us and never above the download cap; a bigger
// file is not ours to parse.
std::optional<std::string> ReadCache(const std::string& path, std::string& why) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) {
    why = ec.message();
    return std::nullopt;
  }
  if (size > RequestDataManager::kMaxBodyBytes) {
    why = "file too large";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Catches a file that would not open. An empty file sets the fail bit on `text` and not on `in`,
  // so it comes back as "" and is left to the list check.
  if (!in) {
    why = "unreadable";
    return std::nullopt;
  }
  return text.str();
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

// Renames a bad cache to "<file>.corrupt-<yyyymmdd-hhmmss>" (with a counter
// when that is taken), so it is kept for a look and not read again.
bool MoveAside(const std::string& file, std::string& aside) {
  const std::string base = file + ".corrupt-" + Timestamp();
  aside = base;
  std::error_code ec;
  // Tries base, base-1, base-2 and so on. An error in exists() counts as not there and ends the
  // loop; rename then overwrites ec with its own result.
  for (int n = 1; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
  fs::rename(file, aside, ec);
  return !ec;
}

std::string FirstProblem(const App::Game::Const::StageListParse& parse) {
  return parse.problems.empty() ? std::string("no entries") : parse.problems.front();
}

}  // namespace

RequestStageDataManager::RequestStageDataManager() : _checks(StageListChecks::FromResources()) {}

void RequestStageDataManager::Request(const std::string& fileType, SuccessCallback success, FailedCallback failed) {
  if (_alreadyLoaded) {
    if (success) success(_lastGetTimeStamp);
    return;
  }
  std::string base;
  RequestDataManager* requests =
      DataServerRequests("RequestStageDataManager", "the cached or built-in list is used", base);
  if (!requests) {
    if (failed) failed();
    return;
  }
  const std::string url = StageDataUrl(base, zr::Application::identifier(), fileType, zr::Application::version(),
                                       NoCacheStamp(std::chrono::system_clock::now()));
  // `failed` is copied into the success callback as well, because a good answer can still end in a
  // refused list or a failed save.
  requests->Request(
      url,
      [this, success, failed](RequestTime time, const std::string& json) {
        if (const auto problem = CheckDownloadedStageList(json, _checks)) {
          LogLine("downloaded stage list refused (" + *problem + "); the cached list stays");
          if (failed) failed();
          return;
        }
        if (!SaveData(json)) {
          if (failed) failed();
          return;
        }
        // Reached only with the list on disk. After a refusal or a failed save the flag stays
        // false, and a later Request downloads again.
        _lastGetTimeStamp = time;
        _alreadyLoaded = true;
        if (success) success(_lastGetTimeStamp);
      },
      failed);
}

std::vector<StageData> RequestStageDataManager::GetDataList() const {
  const std::string file = GetFilePath();
  std::error_code ec;
  // With no data folder both paths are empty, is_directory is false and the code goes straight to
  // the built-in list.
  if (fs::is_directory(GetDirectoryPath(), ec) && fs::exists(file, ec)) {
    // The file may have been changed since it was written: it must pass the
    // same checks as the download it came from.
    std::string why;
    if (const auto text = ReadCache(file, why)) {
      const auto problem = CheckDownloadedStageList(*text, _checks);
      if (!problem) return std::move(ParseStageList(*text).list.StageList);
      why = *problem;
    }
    std::string aside;
    const bool moved = MoveAside(file, aside);
    LogLine("the cached stage list '" + file + "' is unusable (" + why + "); " +
            (moved ? "moved it to '" + aside + "'" : std::string("it could not be moved aside")) +
            " and playing on the built-in list until the next download");
  }

  const auto builtin = zr::Resources::LoadText("stage");
  if (!builtin) {
    zr::Log::Error(std::string(kTag) + "the built-in stage list (resource \"stage\") is missing");
    return {};
  }
  auto parse = ParseStageList(*builtin);
  // Problems here are logged but do not stop the game: the parsed list is returned all the same.
  if (!parse.problems.empty()) zr::Log::Error(std::string(kTag) + "built-in stage list: " + FirstProblem(parse));
  return std::move(parse.list.StageList);
}

void RequestStageDataManager::SetStageListChecks(StageListChecks checks) { _checks = std::move(checks); }

std::string RequestStageDataManager::GetDirectoryPath() {
  const std::string data = zr::Application::persistentDataPath();
  return data.empty() ? std::string() : data + "/Stage/";
}

std::string RequestStageDataManager::GetFilePath() {
  const std::string folder = GetDirectoryPath();
  return folder.empty() ? std::string() : folder + "data.json";
}

bool RequestStageDataManager::SaveData(const std::string& strJson) {
  std::error_code ec;
  std::string error;
  // create_directories returns false for a folder that already exists, so its branch tests ec and
  // not the result.
  if (GetDirectoryPath().empty()) {
    error = "no data folder";
  } else if (fs::create_directories(GetDirectoryPath(), ec); ec) {
    error = ec.message();
  } else if (WriteFileAtomically(GetFilePath(), strJson, &error)) {
    return true;
  }
  LogLine("could not save the stage list (" + error + "); the cached list stays");
  return false;
}

// Writes a temporary file beside the target and renames it over the target, so a reader finds the
// old text or the new, and a failure before the rename leaves the old file alone.
bool RequestStageDataManager::WriteFileAtomically(const std::string& path, std::string_view text,
                                                  std::string* error) {
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // Same folder, since rename cannot cross file systems. mkstemp replaces the six X in place, so
  // `temp` then holds the real name for unlink and rename.
  std::string temp = (folder / (target.filename().string() + ".tmp-XXXXXX")).string();
  auto fail = [&](std::string why, int fd) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    if (error) *error = std::move(why);
    return false;
  };

  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    if (error) *error = Errno("cannot create a temporary file");
    return false;
  }
  for (size_t written = 0; written < text.size();) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(Errno("write"), fd);
    }
    // write may take fewer bytes than offered: of 10 bytes it may take 6, and the next pass offers
    // 4 from offset 6.
    written += static_cast<size_t>(n);
  }
  // Done before the rename, or a crash could leave the target's name on a file whose bytes never
  // reached the disk.
  if (::fsync(fd) != 0) return fail(Errno("fsync"), fd);
  // The -1 keeps `fail` from closing a descriptor that has already been given to close.
  if (::close(fd) != 0) return fail(Errno("close"), -1);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(Errno("rename"), -1);
  // The rename itself reaches the disk with the folder's entry.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace App::Core::Manager
