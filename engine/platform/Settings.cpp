/*
 * Keeps a table of named text values for the current run and answers typed reads from it. Define()
 * creates the entries; LoadFile(), LoadEnvironment() and Set() each fill their own layer of an
 * existing entry through Apply(), so a key must be defined before a file or flag can give it a
 * value. Get() picks the strongest filled layer at the time of the read, and GetInt() and
 * GetBool() parse the text it returns. One mutex guards the table and the sets that limit repeated
 * warnings.
 */
#include "engine/platform/Settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/JsonText.h"
#include "engine/log/Log.h"
#include "engine/state/StateContext.h"

namespace zr {
namespace {

// Layers are stored side by side instead of overwriting one another, which makes the order of
// loading irrelevant: a file read after a flag was set fills layers[1], and the flag in layers[3]
// still wins.
struct Entry {
  std::string defaultValue;
  bool secret = false;
  // Indexed by SettingSource; [Default] is unused.
  std::optional<std::string> layers[4];

  SettingSource source() const {
    // Walks from the strongest layer down, so the numeric order of SettingSource is the
    // precedence; reordering the enumerators would change which value wins.
    for (int s = 3; s > 0; --s) {
      if (layers[s]) return static_cast<SettingSource>(s);
    }
    return SettingSource::Default;
  }
  const std::string& value() const {
    SettingSource s = source();
    return s == SettingSource::Default ? defaultValue : *layers[static_cast<int>(s)];
  }
};

struct SettingsState {
  // Recursive so that a log sink that reads a setting cannot deadlock.
  std::recursive_mutex mutex;
  std::map<std::string, Entry, std::less<>> entries;
  // Keys already warned about, so that code asking for an unknown key every frame logs it once.
  std::set<std::string, std::less<>> reportedUnknown;
  std::set<std::string, std::less<>> reportedBadBool;
  bool environmentLoaded = false;
};

SettingsState& State() { return StateContext::Current().Get<SettingsState>(); }

void Apply(Entry& entry, SettingSource source, std::string value) {
  // Registered before it is stored, so the log can mask the value by the time anyone can read it
  // back.
  if (entry.secret) Log::RegisterSecret(value);
  entry.layers[static_cast<int>(source)] = std::move(value);
}

void ReadEnvironment(const std::string& key, Entry& entry) {
  const char* value = std::getenv(Settings::EnvironmentName(key).c_str());
  // A null result means the variable is not set and leaves the layer empty. A variable set to an
  // empty text still counts as an override.
  if (value) Apply(entry, SettingSource::Environment, value);
}

// Looks a key up, logging an unknown one the first time it is asked for.
const Entry* Lookup(SettingsState& state, std::string_view key) {
  auto it = state.entries.find(key);
  if (it != state.entries.end()) return &it->second;
  if (state.reportedUnknown.insert(std::string(key)).second) {
    Log::Warning("Settings: no setting named '" + std::string(key) + "'");
  }
  return nullptr;
}

std::string Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

void Settings::Define(std::string key, std::string defaultValue, bool secret) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  Entry& entry = state.entries[key];
  // Defining the key again without the flag can't make a secret public.
  entry.secret = entry.secret || secret;
  entry.defaultValue = std::move(defaultValue);
  if (entry.secret) {
    Log::RegisterSecret(entry.defaultValue);
    // Overrides may have arrived while the key was not yet secret, so they are registered now as
    // well.
    for (const auto& layer : entry.layers) {
      if (layer) Log::RegisterSecret(*layer);
    }
  }
  // LoadEnvironment() has already gone through the table, so a key defined after it fetches its
  // own variable here.
  if (state.environmentLoaded && !entry.layers[static_cast<int>(SettingSource::Environment)]) {
    ReadEnvironment(key, entry);
  }
}

bool Settings::LoadFile(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    Log::Warning("Settings: " + why);
    if (error) *error = why;
    return false;
  };
  std::error_code ec;
  // Checked first because some platforms let a folder be opened as a stream and fail only on
  // reading. The error_code overload doesn't throw; if the check itself fails, the open below
  // reports the problem.
  if (std::filesystem::is_directory(path, ec)) return fail("the settings file '" + path + "' is a folder");
  // Cleared so that an error left by an earlier call is not reported as the cause of this one.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const int cause = errno;
    return fail("can't read the settings file '" + path + "'" +
                (cause ? " (" + std::string(std::strerror(cause)) + ")" : std::string()));
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return fail("can't read the settings file '" + path + "'");
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(buffer.str());
  } catch (const nlohmann::json::exception& e) {
    return fail("the settings file '" + path + "' is not JSON: " + JsonErrorMessage(e));
  }
  // The last check that can fail the whole file. Nothing has been applied up to here, so a false
  // result leaves every setting as it was.
  if (!document.is_object())
    return fail("the settings file '" + path + "' is JSON but not an object of settings (it is " +
                std::string(document.type_name()) + "), e.g. {\"data_server_url\": \"https://...\"}");

  auto& state = State();
  std::lock_guard lock(state.mutex);
  for (const auto& [key, value] : document.items()) {
    auto it = state.entries.find(key);
    if (it == state.entries.end()) {
      Log::Warning("Settings: unknown setting '" + key + "' in '" + path + "'; ignored");
      continue;
    }
    std::string text;
    if (value.is_string()) {
      text = value.get<std::string>();
    } else if (value.is_boolean()) {
      text = value.get<bool>() ? "true" : "false";
    } else if (value.is_number()) {
      text = value.dump();  // integers stay integers; floats in their shortest exact form
    } else {
      Log::Warning("Settings: '" + key + "' in '" + path + "' must be a string, number or bool, not " +
                   value.type_name() + "; ignored");
      continue;
    }
    Apply(it->second, SettingSource::File, std::move(text));
  }
  return true;
}

void Settings::LoadEnvironment() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.environmentLoaded = true;
  for (auto& [key, entry] : state.entries) ReadEnvironment(key, entry);
}

bool Settings::Set(std::string_view key, std::string value) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  auto it = state.entries.find(key);
  if (it == state.entries.end()) {
    Log::Warning("Settings: cannot set unknown setting '" + std::string(key) + "'");
    return false;
  }
  Apply(it->second, SettingSource::Flag, std::move(value));
  return true;
}

std::string Settings::Get(std::string_view key) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  const Entry* entry = Lookup(state, key);
  return entry ? entry->value() : std::string();
}

// Get() returns a copy, so the text stays valid after its lock is released. The whole trimmed text
// must be consumed: "12abc" stops at 'a' and gives the fallback, as does a number outside the int
// range.
int Settings::GetInt(std::string_view key, int fallback) {
  std::string text = Trim(Get(key));
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // std::from_chars takes a minus sign but no plus, so "+5" is parsed from the '5'.
  if (!text.empty() && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, value);
  if (text.empty() || ec != std::errc() || end != last) {
    // For an unknown key Get() has already dealt with the warning, so only defined keys are
    // reported here.
    if (Has(key)) {
      Log::Warning("Settings: '" + std::string(key) + "' is not a whole number; using " + std::to_string(fallback));
    }
    return fallback;
  }
  return value;
}

bool Settings::GetBool(std::string_view key) {
  std::string text = Lower(Trim(Get(key)));
  if (text == "1" || text == "true" || text == "yes" || text == "on") return true;
  // An empty text reads as false without a warning, which also covers the "" that Get() returns
  // for an unknown key.
  if (!(text.empty() || text == "0" || text == "false" || text == "no" || text == "off")) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // The key is tested first, so only defined keys enter the set; insert() reports true the first
    // time, which limits the warning to one per key.
    if (state.entries.count(key) && state.reportedBadBool.insert(std::string(key)).second) {
      Log::Warning("Settings: '" + std::string(key) + "' is not a yes/no value; reading it as false");
    }
  }
  return false;
}

bool Settings::Has(std::string_view key) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.entries.find(key) != state.entries.end();
}

SettingSource Settings::Source(std::string_view key) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  auto it = state.entries.find(key);
  return it == state.entries.end() ? SettingSource::Default : it->second.source();
}

std::vector<std::string> Settings::Dump() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  std::vector<std::string> lines;
  lines.reserve(state.entries.size());
  for (const auto& [key, entry] : state.entries) {
    // Only the value of a secret is hidden; its source is still shown, which tells whether an
    // override took effect.
    lines.push_back(key + " = " + (entry.secret ? std::string("***") : entry.value()) + " (" +
                    SourceName(entry.source()) + ")");
  }
  return lines;
}

std::string Settings::EnvironmentName(std::string_view key) {
  std::string name = "ZIPRAIL_";
  for (char c : key) {
    // std::toupper is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes.
    name += (c == '.' || c == '-') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return name;
}

const char* Settings::SourceName(SettingSource source) {
  switch (source) {
    case SettingSource::Default:
      return "default";
    case SettingSource::File:
      return "file";
    case SettingSource::Environment:
      return "environment";
    case SettingSource::Flag:
      return "flag";
  }
  return "default";
}

}  // namespace zr
