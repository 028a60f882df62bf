/*
 * Fetches text from the data server and builds the addresses it is asked for. Callers first get
 * the runner and the base URL from DataServerRequests, which reads the setting, refuses plain http
 * outside its permitted uses and adds a missing trailing slash. They then put the address together
 * with ConfigDataUrl or StageDataUrl and pass it to Request, whose coroutine polls once a frame
 * until an answer, an error or the deadline. The callbacks run inside that coroutine.
 */
#include "game/data/RequestDataManager.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Http.h"
#include "engine/platform/HttpDate.h"
#include "engine/log/Log.h"
#include "engine/platform/Settings.h"

namespace App::Core::Manager {
namespace {

constexpr std::string_view kBaseUrlSetting = "data_server_url";
constexpr const char* kWithoutTheDownload = "the game goes on with its cached or built-in data";

double MonotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Every occurrence, left to right, without rescanning what was put together
// by a removal (the way string replacement works on the platforms the app
// key must match).
std::string RemoveAll(std::string_view text, std::string_view piece) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  // After a hit the search goes on behind it, in the original text. With ".dev" as the piece,
  // "..devdev" gives ".dev": the dot before the hit and the letters after it are joined but not
  // looked at again.
  for (size_t hit = text.find(piece); hit != std::string_view::npos; hit = text.find(piece, at)) {
    out.append(text.substr(at, hit - at));
    at = hit + piece.size();
  }
  out.append(text.substr(at));
  return out;
}

// A name from a download (configuration or sheet name) as one piece of a file
// name: everything but letters, digits and "-._~" is percent-encoded, so a
// "/", "?" or "#" in it cannot address another file or cut off the stamp.
std::string EncodeName(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(name.size());
  for (const char ch : name) {
    // Unsigned, so that a byte above 127 shifts to an index of 0 to 15 and not to a negative one:
    // the UTF-8 bytes C3 A9 become "%C3%A9".
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// 127.0.0.0/8, ::1 and "localhost": a data server on this machine.
bool IsLoopbackHost(std::string host) {
  // HostOf leaves the brackets on an IPv6 host, and inet_pton does not accept them: "[::1]" must
  // become "::1".
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (host == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

// The host of "http://user@host:port/path": what stands between the scheme
// and the path, without the user and the port.
std::string HostOf(std::string_view url) {
  const size_t start = url.find("://");
  if (start == std::string_view::npos) return {};
  std::string_view authority = url.substr(start + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // The user part goes before the port is cut, since it may hold a colon itself. Without this step
  // "localhost:x@other" would count as the host localhost.
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  // An IPv6 address contains colons, so it is cut at its bracket instead. With no closing bracket,
  // npos + 1 wraps to 0 and the host is empty, which is not loopback.
  if (authority.starts_with('[')) return std::string(authority.substr(0, authority.find(']') + 1));
  return std::string(authority.substr(0, authority.find(':')));
}

bool IsPlainHttp(std::string_view url) {
  return url.size() >= 7 && std::equal(url.begin(), url.begin() + 7, "http://", [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

}  // namespace

RequestDataManager* RequestDataManager::GetOrCreate() {
  if (auto* existing = I()) return existing;
  if (!zr::Engine::TryCurrent()) return nullptr;
  return zr::SceneObject::Create("RequestDataManager")->AddComponent<RequestDataManager>();
}

void RequestDataManager::Request(const std::string& url, SuccessCallback success, FailedCallback failed) {
  StartCoroutine(_Request(url, std::move(success), std::move(failed)));
}

void RequestDataManager::SetClock(Clock clock) { _clock = std::move(clock); }

double RequestDataManager::Now() const { return _clock ? _clock() : MonotonicSeconds(); }

bool RequestDataManager::CheckTimeOut(double startSeconds, int timeOutMilliseconds) const {
  return (Now() - startSeconds) * 1000.0 >= timeOutMilliseconds;
}

// A coroutine that lives across frames, so it takes its arguments by value: references to the
// caller's strings could dangle after the first co_await.
zr::Routine RequestDataManager::_Request(std::string url, SuccessCallback success, FailedCallback failed) {
  zr::HttpOptions options;
  options.maxBodyBytes = kMaxBodyBytes;
  options.timeoutSeconds = 0;  // our own deadline below; curl's would log as an error
  const std::shared_ptr<zr::HttpRequest> request = zr::Http::Get(url, options);
  const double start = Now();

  while (true) {
    zr::Http::Poll();
    // Tested before the deadline, so an answer that the poll has just completed counts even when
    // the frame came late.
    if (request->isDone()) break;
    if (CheckTimeOut(start, kTimeOutMilliseconds)) {
      request->Abort();  // a late answer has nowhere to go
      zr::Log::Always(zr::LogLevel::Warning,
                      "RequestDataManager: no answer from " + zr::Http::DisplayUrl(url) + " within " +
                          std::to_string(kTimeOutMilliseconds / 1000) + " s; " + kWithoutTheDownload);
      if (failed) failed();
      co_return;
    }
    co_await zr::NextFrame();
  }

  if (request->succeeded()) {
    RequestTime date = std::chrono::system_clock::now();
    if (const auto header = request->header("Date")) {
      if (const auto parsed = zr::ParseHttpDate(*header)) date = *parsed;
    }
    if (success) success(date, request->body());
  } else {
    zr::Debug::Log("Request Error: " + request->error());
    zr::Log::Always(zr::LogLevel::Warning, "RequestDataManager: downloading " + zr::Http::DisplayUrl(url) +
                                               " failed (" + request->error() + "); " + kWithoutTheDownload);
    if (failed) failed();
  }
}

void RegisterRequestComponents(zr::ComponentRegistry& registry) { registry.Register<RequestDataManager>(); }

// The order matters: with the dots removed first, "com.a.dev" would become "comadev" and ".dev"
// would no longer be found. As written it gives "coma".
std::string AppKey(std::string_view identifier) { return RemoveAll(RemoveAll(identifier, ".dev"), "."); }

int NoCacheStamp(RequestTime now) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // The remainder of a negative count is negative, as for times before 1970: -1 ms gives -1, then
  // 999, then 999. For 1234 ms the steps are 234, 1234, 234.
  return static_cast<int>(((ms % 1000) + 1000) % 1000);
}

bool DataServerUrlAllowed(std::string_view url, bool developmentBuild) {
  return !IsPlainHttp(url) || developmentBuild || IsLoopbackHost(HostOf(url));
}

std::string DataServerBaseUrl() {
  if (!zr::Settings::Has(kBaseUrlSetting)) return {};
  std::string base = zr::Settings::Get(kBaseUrlSetting);
  if (!DataServerUrlAllowed(base, zr::Application::isDevelopmentBuild())) {
    // Said once per address: every download of the run asks for the base.
    static std::string reported;
    if (reported != base)
      zr::Log::Always(zr::LogLevel::Warning,
                      "RequestDataManager: the data server " + zr::Http::DisplayUrl(base) +
                          " is plain http, which only development builds and this machine's own "
                          "addresses may use; not downloading from it (use https), " +
                          kWithoutTheDownload);
    reported = base;
    return {};
  }
  if (!base.empty() && base.back() != '/') base += '/';
  return base;
}

RequestDataManager* DataServerRequests(std::string_view who, std::string_view fallback, std::string& base) {
  base = DataServerBaseUrl();
  RequestDataManager* requests = base.empty() ? nullptr : RequestDataManager::GetOrCreate();
  if (!requests) {
    // An empty base has two causes, told apart by the setting itself: text in it means
    // DataServerUrlAllowed said no. A base without a runner leaves GetOrCreate as the cause.
    const bool configured = zr::Settings::Has(kBaseUrlSetting) && !zr::Settings::Get(kBaseUrlSetting).empty();
    const char* why = !base.empty() ? ": no engine to run the request; "
                      : configured  ? ": the data server's address is refused; "
                                    : ": no data server (data_server_url is empty); ";
    zr::Debug::Log(std::string(who) + why + std::string(fallback));
  }
  return requests;
}

std::string ConfigDataUrl(std::string_view base, std::string_view identifier, std::string_view configName,
                          int stamp) {
  // With base "B/", identifier "com.a.dev", name "x/y" and stamp 7 this gives
  // "B/coma/config_x%2Fy.json?nocache=7".
  return std::string(base) + AppKey(identifier) + "/config_" + EncodeName(configName) +
         ".json?nocache=" + std::to_string(stamp);
}

std::string StageDataUrl(std::string_view base, std::string_view identifier, std::string_view sheetName,
                         std::string_view version, int stamp) {
  // Sheet and version are joined with nothing between them: sheet "main" and version "1.2" ask for
  // "data_main1.2.json".
  return std::string(base) + AppKey(identifier) + "/data_" + EncodeName(sheetName) + EncodeName(version) +
         ".json?nocache=" + std::to_string(stamp);
}

}  // namespace App::Core::Manager
