#pragma once
#include <optional>
#include <string>

namespace zr {

enum class SystemLanguage { English, Japanese, Chinese, Korean, French, German, Spanish, Italian, Portuguese, Russian, Unknown };

// OSXEditor: the desktop editor on macOS, where the game reads the mouse
// instead of the touch state.
enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer, OSXEditor };

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// What the app's main knows at start-up (from its flags).
struct ApplicationOptions {
  std::string dataDir;  // empty: the XDG data and cache folders
  bool developmentBuild = false;
  std::string version = "1.0.0";
  std::string identifier = "com.mardle.ziprail";
  std::string platformCode;                // empty: "linux"; "android"/"ios" let a run pretend
  std::optional<bool> internetReachable;   // empty: reachable over the local network
};

// Static facts of the running app, set once by main through Configure().
// They belong to the current run (StateContext.h): a new engine starts with
// the defaults, and its folders are looked up afresh (so environment
// variables set before it take effect).
class Application {
 public:
  static void Configure(const ApplicationOptions& options);

  static std::string version();
  static std::string identifier();

  // Folders are created on first request. Defaults: $XDG_DATA_HOME/ziprail
  // (else ~/.local/share/ziprail) and $XDG_CACHE_HOME/ziprail (else
  // ~/.cache/ziprail); with a data dir, that dir and <dataDir>/cache. When a
  // folder cannot be created the path falls back to one in a private folder
  // (ours, mode 0700, not a link) under the system temp folder, so saving
  // still works for the session; a warning in any build says that what is
  // kept there will not last. "" when not even that can be made: callers
  // keep things in memory then.
  static std::string persistentDataPath();
  static std::string temporaryCachePath();

  // From LC_ALL, LC_MESSAGES, LANG (first one set): "ja_JP.UTF-8" is Japanese;
  // "C", "POSIX" or nothing is English; other languages are Unknown.
  static SystemLanguage systemLanguage();

  static bool isDevelopmentBuild();

  // -1 (the default) means "as fast as the platform likes".
  static int targetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  // Follows platformCode(): "android" is Android, "ios" IPhonePlayer,
  // "windows" WindowsPlayer, "osx"/"macos" OSXPlayer, "osx-editor"/"macos-editor"
  // OSXEditor, anything else LinuxPlayer.
  static RuntimePlatform platform();
  static std::string platformCode();

  // No probing of the network (that would stall a frame and make runs depend
  // on the machine): the configured answer, else the local network.
  static NetworkReachability internetReachability();
};

// Maps a locale name such as "ja_JP.UTF-8", "pt-BR" or "C" to a language.
SystemLanguage SystemLanguageFromLocale(const std::string& locale);

}  // namespace zr
