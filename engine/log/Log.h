#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace zr {

enum class LogLevel { Info, Warning, Error };

// The one engine log. It is a development tool: Info/Warning/Error print only
// after SetEnabled(true), which the app does for development builds. Messages
// carry their own tag text ("MaxSdkCallbacks ==== BannerAdLoadedEvent"); the
// log adds nothing but the level prefix on stderr.
//
// Always() is for the handful of start-up messages a player or operator must
// see in any build (a bad flag, a store moved aside because it was corrupt);
// it ignores the enabled switch.
//
// Every registered secret (API keys and the like) is replaced by "***" before
// a message reaches any sink, so no secret is ever printed, traced or captured.
// Safe to call from any thread.
//
// The switch and the sink belong to the current run (StateContext.h): a new
// engine starts with the log off and on stderr. Secrets are the process's.
class Log {
 public:
  // Receives the level and the masked message text (without the level prefix).
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);

  // Written whether or not the log is enabled.
  static void Always(LogLevel level, std::string_view message);

  static void SetEnabled(bool enabled);
  static bool enabled();

  // Replaces the output (stderr by default); an empty function restores stderr.
  static void SetSink(Sink sink);

  // Every non-empty value is masked, however short: a garbled line is
  // better than a printed secret.
  static void RegisterSecret(std::string value);

  // The message as a sink would see it: every registered secret replaced by "***".
  static std::string Mask(std::string_view message);

  // "info", "warning", "error".
  static const char* LevelName(LogLevel level);
};

// The names game code was written against (Debug.Log and friends).
struct Debug {
  static void Log(std::string_view message) { zr::Log::Info(message); }
  static void LogWarning(std::string_view message) { zr::Log::Warning(message); }
  static void LogError(std::string_view message) { zr::Log::Error(message); }
};

}  // namespace zr
