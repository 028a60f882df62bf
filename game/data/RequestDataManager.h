#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "game/util/SingletonComponent.h"

namespace zr {
class ComponentRegistry;
}

namespace App::Core::Manager {

// Server dates and device times of the data requests are UTC instants;
// MardleLib::DateTime::FromTimePoint turns one into the game's date type.
using RequestTime = std::chrono::system_clock::time_point;

// Runs the data server's GETs over several frames. One HTTP GET per Request:
// exactly one of the two callbacks is called later, on the main thread
// (neither when the component is destroyed first).
//
// The 5000 ms time-out is measured on a monotonic clock (wall time that
// never jumps or wraps, whatever the time of day or the device clock does),
// checked once per frame. The routine polls the HTTP client itself, so
// nothing else has to.
class RequestDataManager : public MardleLib::SingletonComponent<RequestDataManager> {
  ZR_COMPONENT(RequestDataManager)

 public:
  using SuccessCallback = std::function<void(RequestTime serverDate, const std::string& body)>;
  using FailedCallback = std::function<void()>;
  // Seconds on some monotonic scale.
  using Clock = std::function<double()>;

  static constexpr int kTimeOutMilliseconds = 5000;
  // Bodies above this are refused ("response too large").
  static constexpr size_t kMaxBodyBytes = size_t{1} << 20;

  // The instance in the loaded scenes, or a new one on a scene object of its
  // own (kept across scene loads) when there is none. Null with no engine.
  static RequestDataManager* GetOrCreate();

  // Starts the request routine and returns at once. On success `success`
  // gets the response's "Date" (RFC 7231 forms) or, when it is missing or
  // does not parse, the device's current time, and the body. A network error
  // or an HTTP error status writes "Request Error: <why>" to the development
  // log and calls `failed`; so does no answer within the time-out, and
  // whatever arrives later is ignored. Either failure is also said in the log
  // of any build, with the URL (without its query) and what the game does.
  void Request(const std::string& url, SuccessCallback success, FailedCallback failed);

  // Replaces the time-out clock (tests step it with their frames); empty
  // restores the monotonic wall clock.
  void SetClock(Clock clock);

 private:
  zr::Routine _Request(std::string url, SuccessCallback success, FailedCallback failed);
  bool CheckTimeOut(double startSeconds, int timeOutMilliseconds) const;
  double Now() const;

  Clock _clock;
};

// Registers RequestDataManager for scenes and templates.
void RegisterRequestComponents(zr::ComponentRegistry& registry);

// The app key: the identifier without every ".dev" and then without every
// "." ("com.mardle.ziprail.dev" gives "commardleziprail").
std::string AppKey(std::string_view identifier);

// The cache-defeating stamp: the millisecond part (0..999) of `now`.
int NoCacheStamp(RequestTime now);

// The data server's base URL from the "data_server_url" app setting, with a
// trailing "/" added when missing; "" when the setting is empty or unknown,
// or when it is plain http that DataServerUrlAllowed refuses (said once in
// the log of any build).
std::string DataServerBaseUrl();

// Plain http lets anyone on the way answer in the server's name, so it is
// for development builds and a server on this machine (127.0.0.0/8, ::1,
// localhost) only; https and anything else pass (Http refuses other schemes).
bool DataServerUrlAllowed(std::string_view url, bool developmentBuild);

// What a download of the data server needs: the runner and the base URL.
// Null (with "<who>: no data server ...; <fallback>" or "<who>: no engine
// ...; <fallback>" in the development log) when there is no server or no
// engine to run the request.
RequestDataManager* DataServerRequests(std::string_view who, std::string_view fallback, std::string& base);

// base + app key + "/config_" + name + ".json?nocache=" + stamp. Names (and
// the version) are percent-encoded except letters, digits and "-._~", so a
// downloaded name cannot step outside its file name.
std::string ConfigDataUrl(std::string_view base, std::string_view identifier, std::string_view configName, int stamp);
// base + app key + "/data_" + sheet + version + ".json?nocache=" + stamp
std::string StageDataUrl(std::string_view base, std::string_view identifier, std::string_view sheetName,
                         std::string_view version, int stamp);

}  // namespace App::Core::Manager
