#include "engine/platform/Application.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/state/StateContext.h"

namespace fs = std::filesystem;

namespace zr {
namespace {

struct AppState {
  std::mutex mutex;
  ApplicationOptions options;
  int targetFrameRate = -1;
  // Set on first request; "" when no folder could be used at all.
  std::optional<std::string> persistentPath;
  std::optional<std::string> cachePath;
};

AppState& State() { return StateContext::Current().Get<AppState>(); }

// Unset and empty mean the same thing for these variables.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// XDG base folders must be absolute; a relative one is ignored, as the
// standard asks.
// Empty when neither the variable nor HOME gives a usable folder.
fs::path XdgFolder(const char* variable, const char* homeRelative) {
  // A relative value is passed over in favour of HOME: XDG_DATA_HOME "data" with HOME "/home/u"
  // leads to a folder under /home/u/.local/share.
  std::string value = Env(variable);
  if (!value.empty() && fs::path(value).is_absolute()) return fs::path(value) / "ziprail";
  std::string home = Env("HOME");
  if (!home.empty()) return fs::path(home) / homeRelative / "ziprail";
  return {};
}

// A relative --data-dir is pinned to the folder the app started in.
fs::path DataDir(const std::string& dataDir) {
  std::error_code ec;
  fs::path absolute = fs::absolute(dataDir, ec);
  return ec ? fs::path(dataDir) : absolute;
}

// A folder other users cannot reach: a real folder (not a link), ours, with
// no access for group or others.
bool IsPrivateFolder(const fs::path& folder) {
  struct stat st {};
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 077) == 0;
}

// The fallback's parent under the shared temp folder: "ziprail-<uid>", made
// with mode 0700. One found there already is used only when it is private:
// anyone can create that name first, as a link to a folder of theirs or as
// a folder they can read, and would receive the saves. Otherwise a fresh
// private folder of a random name. Empty when neither can be made.
fs::path PrivateTempFolder() {
  std::error_code ec;
  fs::path temp = fs::temp_directory_path(ec);
  if (ec || temp.empty()) temp = "/tmp";
  const std::string name = "ziprail-" + std::to_string(::getuid());
  const fs::path usual = temp / name;
  if ((::mkdir(usual.c_str(), 0700) == 0 || errno == EEXIST) && IsPrivateFolder(usual)) return usual;
  std::string fresh = (temp / (name + "-XXXXXX")).string();
  if (::mkdtemp(fresh.data())) return fresh;
  return {};
}

// Creates the folder (and its parents); on failure logs and moves to a
// private folder under the system temp dir, saying (in any build) that what
// is kept there will not last. "" when even that cannot be made.
std::string Prepare(fs::path wanted, const char* fallbackLeaf, const char* what, const char* lost) {
  std::error_code ec;
  if (!wanted.empty()) {
    fs::create_directories(wanted, ec);
    if (!ec && fs::is_directory(wanted, ec)) return wanted.string();
  }
  const std::string problem = "Application: cannot create the " + std::string(what) + " folder '" +
                              wanted.string() + "'" + (ec ? " (" + ec.message() + ")" : std::string());
  fs::path fallback = PrivateTempFolder();
  std::error_code leafError;
  if (!fallback.empty()) {
    fallback /= fallbackLeaf;
    fs::create_directory(fallback, leafError);
  }
  if (fallback.empty() || !IsPrivateFolder(fallback.parent_path()) || !fs::is_directory(fallback, leafError)) {
    Log::Always(LogLevel::Warning, problem + ", nor a private folder under the temp folder; " + lost +
                                       " only in memory and will not last beyond this session");
    return {};
  }
  Log::Always(LogLevel::Warning, problem + "; using '" + fallback.string() + "' instead: " + lost +
                                     " there will not last (the system clears its temp folder)");
  return fallback.string();
}

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

void Application::Configure(const ApplicationOptions& options) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.options = options;
  state.persistentPath.reset();
  state.cachePath.reset();
}

std::string Application::version() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // The copy is made under the lock, so the caller's string stays valid if Configure replaces the
  // options.
  return state.options.version;
}

std::string Application::identifier() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.options.identifier;
}

std::string Application::persistentDataPath() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.persistentPath) {
    fs::path wanted = state.options.dataDir.empty() ? XdgFolder("XDG_DATA_HOME", ".local/share")
                                                    : DataDir(state.options.dataDir);
    state.persistentPath = Prepare(wanted, "data", "data", "progress is kept");
  }
  return *state.persistentPath;
}

std::string Application::temporaryCachePath() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.cachePath) {
    fs::path wanted = state.options.dataDir.empty() ? XdgFolder("XDG_CACHE_HOME", ".cache")
                                                    : DataDir(state.options.dataDir) / "cache";
    state.cachePath = Prepare(wanted, "cache", "cache", "downloads are cached");
  }
  return *state.cachePath;
}

SystemLanguage SystemLanguageFromLocale(const std::string& locale) {
  // "ll_CC.codeset@modifier" (POSIX) or "ll-CC" (BCP 47): the language is the
  // part before the first separator.
  std::string language = Lower(locale.substr(0, locale.find_first_of("_-.@")));
  // Covers "C.UTF-8", cut down to "c", and names with nothing before the separator, such as "_US".
  if (language.empty() || language == "c" || language == "posix") return SystemLanguage::English;
  struct Entry {
    const char* code;
    SystemLanguage language;
  };
  static constexpr Entry kTable[] = {
      {"en", SystemLanguage::English},    {"ja", SystemLanguage::Japanese}, {"zh", SystemLanguage::Chinese},
      {"ko", SystemLanguage::Korean},     {"fr", SystemLanguage::French},   {"de", SystemLanguage::German},
      {"es", SystemLanguage::Spanish},    {"it", SystemLanguage::Italian},  {"pt", SystemLanguage::Portuguese},
      {"ru", SystemLanguage::Russian},
  };
  for (const auto& entry : kTable) {
    // The whole code must match: "pt-BR" is cut to "pt" and found, while "eng" matches nothing and
    // ends as Unknown.
    if (language == entry.code) return entry.language;
  }
  return SystemLanguage::Unknown;
}

SystemLanguage Application::systemLanguage() {
  // POSIX order of precedence for the message language.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string value = Env(variable);
    // The first variable that is set decides, even when its language is not in the table: LC_ALL
    // "sv_SE" with LANG "ja_JP" gives Unknown, not Japanese.
    if (!value.empty()) return SystemLanguageFromLocale(value);
  }
  return SystemLanguage::English;
}

bool Application::isDevelopmentBuild() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.options.developmentBuild;
}

int Application::targetFrameRate() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.targetFrameRate = framesPerSecond;
}

RuntimePlatform Application::platform() {
  // Takes no lock here, because platformCode() locks the same mutex. The code comes back in lower
  // case, so "Android" matches too.
  std::string code = platformCode();
  if (code == "android") return RuntimePlatform::Android;
  if (code == "ios") return RuntimePlatform::IPhonePlayer;
  if (code == "windows") return RuntimePlatform::WindowsPlayer;
  if (code == "osx" || code == "macos") return RuntimePlatform::OSXPlayer;
  if (code == "osx-editor" || code == "macos-editor") return RuntimePlatform::OSXEditor;
  return RuntimePlatform::LinuxPlayer;
}

std::string Application::platformCode() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.options.platformCode.empty() ? std::string("linux") : Lower(state.options.platformCode);
}

NetworkReachability Application::internetReachability() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // Only an explicit false counts as offline; unset and true both give the local network.
  if (state.options.internetReachable.has_value() && !*state.options.internetReachable) {
    return NetworkReachability::NotReachable;
  }
  return NetworkReachability::ReachableViaLocalAreaNetwork;
}

}  // namespace zr
