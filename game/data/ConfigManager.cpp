#include "game/data/ConfigManager.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/platform/Application.h"

namespace App::Core::Manager {

namespace {

using Json = nlohmann::json;

constexpr int kMaxDumpDepth = 64;

// How deeply lists and objects nest inside `root` (0 for a plain value),
// walked without recursion and given up past the limit.
int NestingDepth(const Json& root) {
  std::vector<std::pair<const Json*, int>> pending{{&root, 0}};
  int deepest = 0;
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    deepest = std::max(deepest, depth + 1);
    if (deepest > kMaxDumpDepth) return deepest;
    for (const auto& child : *node) pending.emplace_back(&child, depth + 1);
  }
  return deepest;
}

// The text form a value has when the sheet is read as loosely typed values:
// booleans are "True"/"False" and whole numbers their digits, so a sheet that
// writes a flag as `true` reads as text that is not a number (the default).
// A fractional number keeps its written form ("5.5", "5.0"), which is never an
// integer either. Lists and objects have their JSON text.
std::string TextForm(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string:
      return value.get<std::string>();
    case Json::value_t::boolean:
      return value.get<bool>() ? "True" : "False";
    case Json::value_t::number_integer:
      return std::to_string(value.get<int64_t>());
    case Json::value_t::number_unsigned:
      return std::to_string(value.get<uint64_t>());
    default:
      // The serializer recurses once per level: a hostile sheet nesting a
      // value a million levels deep would overflow the stack.
      if (NestingDepth(value) > kMaxDumpDepth) return value.is_array() ? "[...]" : "{...}";
      return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::optional<int> ConfigManager::ParseInt(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > int64_t{1} << 31) return std::nullopt;  // past what either sign can hold
  }
  const int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

// A run starts with an empty sheet.
ConfigManager::ConfigManager() : _configData(std::make_unique<std::map<std::string, std::string, std::less<>>>()) {}
ConfigManager::~ConfigManager() = default;

void ConfigManager::SetJson(const std::string& json) {
  // No exceptions out of the parser: a bad sheet is a discarded value.
  Json parsed = Json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) {
    _configData.reset();
    return;
  }
  auto data = std::make_unique<std::map<std::string, std::string, std::less<>>>();
  for (const auto& [key, value] : parsed.items()) {
    if (value.is_null()) continue;  // no text form: treated as absent
    (*data)[key] = TextForm(value);
  }
  _configData = std::move(data);
}

std::string ConfigManager::GetString(std::string_view key, std::string_view def) const {
  if (_configData) {
    auto it = _configData->find(key);
    if (it != _configData->end()) return it->second;
  }
  return std::string(def);
}

int ConfigManager::GetInt(std::string_view key, int def) const {
  if (!_configData) return def;
  auto it = _configData->find(key);
  if (it == _configData->end()) return def;
  return ParseInt(it->second).value_or(def);
}

std::string ConfigManager::GetSheetName() const {
  if (zr::Application::isDevelopmentBuild()) return "dev";
  return GetString(Key::SheetName, DefaultValue::SheetName);
}

std::string ConfigManager::GetTestName() const { return GetString(Key::TestName, DefaultValue::TestName); }

int ConfigManager::GetFirstReviewStage() const {
  return GetInt(Key::FirstReviewStage, DefaultValue::FirstReviewStage);
}
int ConfigManager::GetReviewFrequency() const {
  return GetInt(Key::ReviewFrequency, DefaultValue::ReviewFrequency);
}
int ConfigManager::GetFirstInterstitialStartStageNo() const {
  return GetInt(Key::FirstInterstitialStartStageNo, DefaultValue::FirstInterstitialStartStageNo);
}
int ConfigManager::GetFirstInterstitialIntervalCount() const {
  return GetInt(Key::FirstInterstitialIntervalCount, DefaultValue::FirstInterstitialIntervalCount);
}
int ConfigManager::GetSecondInterstitialStartStageNo() const {
  return GetInt(Key::SecondInterstitialStartStageNo, DefaultValue::SecondInterstitialStartStageNo);
}
int ConfigManager::GetSecondInterstitialIntervalCount() const {
  return GetInt(Key::SecondInterstitialIntervalCount, DefaultValue::SecondInterstitialIntervalCount);
}
int ConfigManager::GetShowSkipCount() const {
  return GetInt(Key::ShowSkipCount, DefaultValue::ShowSkipCount);
}
int ConfigManager::GetMissInterstitialIntervalSeconds() const {
  return GetInt(Key::MissInterstitialIntervalSeconds, DefaultValue::MissInterstitialIntervalSeconds);
}
int ConfigManager::GetDaysRequiredToDisplayRoulette() const {
  return GetInt(Key::DaysRequiredToDisplayRoulette, DefaultValue::DaysRequiredToDisplayRoulette);
}
int ConfigManager::GetDisplayTitleUiStageNo() const {
  return GetInt(Key::DisplayTitleUiStageNo, DefaultValue::DisplayTitleUiStageNo);
}

bool ConfigManager::GetAutoRewind() const { return GetInt(Key::AutoRewind, DefaultValue::AutoRewind) == 1; }
bool ConfigManager::GetWallFall() const { return GetInt(Key::WallFall, DefaultValue::WallFall) == 1; }
bool ConfigManager::GetImmediateClear() const {
  return GetInt(Key::ImmediateClear, DefaultValue::ImmediateClear) == 1;
}
bool ConfigManager::GetIsImmortal() const { return GetInt(Key::IsImmortal, DefaultValue::IsImmortal) == 1; }
bool ConfigManager::GetUseJailbreakSkin() const {
  return GetInt(Key::UseJailbreakSkin, DefaultValue::UseJailbreakSkin) == 1;
}
bool ConfigManager::GetAvailableRecording() const { return false; }

bool ConfigManager::ContainsCpeStageNo(int stageNo) const {
  const std::string list = GetString(Key::CpeStageNoList, DefaultValue::CpeStageNoList);
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    // ParseInt32 allows the blanks around each piece.
    if (auto n = ParseInt(std::string_view(list).substr(start, comma - start)); n && *n == stageNo)
      return true;
    start = comma + 1;
  }
  return false;
}

}  // namespace App::Core::Manager
