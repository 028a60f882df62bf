#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zr {

enum class SettingSource { Default, File, Environment, Flag };

// App settings: named text values (data-server URL, ad unit ids, API keys)
// with built-in defaults, each overridable from outside. The value of a key
// comes from the strongest layer that has it, whatever the order of loading:
//   default < settings file < environment (ZIPRAIL_<KEY>) < flag (--set key=value)
//
// Keys are defined once in code before the outside layers are read; values
// for keys nobody defined are reported and ignored. A secret's values (its
// default and every override) are registered with the log, so they are
// masked in every log line, and Dump() never shows them.
//
// The keys and values belong to the current run (StateContext.h): a new
// engine starts with none defined.
class Settings {
 public:
  // Defining a key again replaces its default; a key once secret stays secret.
  static void Define(std::string key, std::string defaultValue, bool secret = false);

  // A JSON object of key -> string, number or bool. False when the file cannot
  // be read or is not such an object (nothing applied then), with what is
  // wrong and where in *error: unreadable (and why), not JSON (and where the
  // syntax breaks), or JSON of another shape. Single bad entries (unknown
  // key, array/object/null value) are logged and skipped while the others
  // apply. A second file overrides the first key by key.
  static bool LoadFile(const std::string& path, std::string* error = nullptr);

  // Reads ZIPRAIL_<KEY> for every defined key (upper-cased, '.' and '-' as '_').
  // Keys defined later pick up their variable when they are defined.
  static void LoadEnvironment();

  // The flag layer. False (and a log line) for a key nobody defined; the
  // command line turns that into its own message.
  static bool Set(std::string_view key, std::string value);

  // Unknown keys give "" (logged once per key).
  static std::string Get(std::string_view key);
  // The value as a whole decimal integer; `fallback` (logged) when it is not one.
  static int GetInt(std::string_view key, int fallback = 0);
  // True for "1", "true", "yes", "on" (any case); false otherwise.
  static bool GetBool(std::string_view key);
  static bool Has(std::string_view key);
  // Default for unknown keys.
  static SettingSource Source(std::string_view key);

  // One line per key in key order: "key = value (source)"; secrets read "***".
  static std::vector<std::string> Dump();

  // "ZIPRAIL_ADS_BANNER_ID" for "ads.banner-id".
  static std::string EnvironmentName(std::string_view key);
  // "default", "file", "environment", "flag".
  static const char* SourceName(SettingSource source);
};

}  // namespace zr
