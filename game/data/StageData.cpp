/*
 * Reads a stage list document into records and maps stage numbers onto them. ParseStageList goes
 * on past a bad entry and collects a reason for each one it drops, so the caller decides whether a
 * partial list will do. The look getters can answer from the playing state instead of the record,
 * depending on the build.
 */
#include "game/data/StageData.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "game/data/PlayingDataManager.h"

namespace App::Game::Const {
namespace {

using nlohmann::json;

// Floats such as 3.0 are refused, as are values outside int: 2147483648 gives nullopt instead of
// wrapping to a negative number. Negative values pass, which a FloorType of -1 relies on.
std::optional<int> IntField(const json& entry, const char* key) {
  const auto it = entry.find(key);
  if (it == entry.end() || !it->is_number_integer()) return std::nullopt;
  if (it->is_number_unsigned()) {
    const auto v = it->get<json::number_unsigned_t>();
    if (v > static_cast<json::number_unsigned_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(v);
  }
  const auto v = it->get<json::number_integer_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

// Code that needs the listed value in a development build must read the field itself, as
// CheckDownloadedStageList does.
int StageData::GetLocationType() const {
  if (zr::Application::isDevelopmentBuild())
    return static_cast<int>(App::Core::Manager::PlayingDataManager::I().Location());
  return LocationType;
}

int StageData::GetFloorType() const {
  if (zr::Application::isDevelopmentBuild())
    return static_cast<int>(App::Core::Manager::PlayingDataManager::I().Floor());
  return FloorType;
}

StageData StageDataList::GetStageData(int stageNo) const {
  if (StageList.empty()) {
    zr::Log::Warning("StageDataList: the stage list is empty; no stage for number " + std::to_string(stageNo));
    return {};
  }
  // Widening before the subtraction keeps the lowest int from overflowing, and the clamp keeps the
  // remainder from going negative. With 10 entries, stage 1 gives index 0, stage 11 gives 10 % 10
  // = 0, and stage 0 or below also gives 0.
  const long long index = std::max<long long>(static_cast<long long>(stageNo) - 1, 0);
  return StageList[static_cast<size_t>(index % static_cast<long long>(StageList.size()))];
}

StageListParse ParseStageList(std::string_view text) {
  StageListParse result;
  const json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) {
    result.problems.push_back("not JSON");
    return result;
  }
  if (!doc.is_object()) {
    result.problems.push_back("not a JSON object");
    return result;
  }
  const auto list = doc.find("StageList");
  if (list == doc.end() || !list->is_array()) {
    result.problems.push_back("no \"StageList\" array");
    return result;
  }
  // Set before the entries are read: `parsed` speaks for the document's shape only, and stays true
  // even if every entry is dropped.
  result.parsed = true;
  for (size_t i = 0; i < list->size(); ++i) {
    const json& entry = (*list)[i];
    const std::string where = "entry " + std::to_string(i) + ": ";
    if (!entry.is_object()) {
      result.problems.push_back(where + "not an object");
      // Dropping an entry moves the later ones up: without entry 1, entry 2 of the text becomes
      // stage number 2.
      continue;
    }
    const auto gameType = entry.find("GameType");
    // The string test must come before get_ref, which fails on a value of another type.
    if (gameType == entry.end() || !gameType->is_string() || gameType->get_ref<const std::string&>().empty()) {
      result.problems.push_back(where + "\"GameType\" is not a scene name");
      continue;
    }
    const auto frame = IntField(entry, "StageFrameNo");
    const auto location = IntField(entry, "LocationType");
    const auto floor = IntField(entry, "FloorType");
    if (!frame || !location || !floor) {
      // Only the first bad key is named, in the order they were read, so each dropped entry adds
      // exactly one line.
      result.problems.push_back(where + "\"" + std::string(!frame ? "StageFrameNo" : !location ? "LocationType" : "FloorType") +
                                "\" is not a whole number");
      continue;
    }
    result.list.StageList.push_back(StageData{gameType->get<std::string>(), *frame, *location, *floor});
  }
  return result;
}

}  // namespace App::Game::Const
