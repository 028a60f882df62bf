/*
 * Decides whether a stage list text is playable and, if not, says why in one line. Parsing
 * problems end the check early; only a fully usable, non-empty list has its scenes, look values
 * and stage templates examined. Those faults are gathered over the whole list, then shortened by
 * Join.
 */
#include "game/data/StageListValidation.h"

#include <set>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Resources.h"
#include "game/data/StageData.h"
#include "game/ingame/const/GameKinds.h"

namespace App::Core::Manager {
namespace {

// Enough to see what is wrong without flooding the log with a broken list.
constexpr size_t kFaultsShown = 3;

// Five faults give the first three, separated by semicolons, followed by "and 2 more".
std::string Join(const std::vector<std::string>& faults) {
  std::string out;
  for (size_t i = 0; i < faults.size() && i < kFaultsShown; ++i) {
    if (i > 0) out += "; ";
    out += faults[i];
  }
  if (faults.size() > kFaultsShown) out += "; and " + std::to_string(faults.size() - kFaultsShown) + " more";
  return out;
}

}  // namespace

// Asks only whether the resources exist; neither a scene nor a template is loaded here.
StageListChecks StageListChecks::FromResources() {
  return StageListChecks{
      [](const std::string& gameType) { return zr::Resources::Exists("Scenes/" + gameType); },
      [](int frameNo) { return zr::Resources::Exists("Stage/Stage" + std::to_string(frameNo)); },
  };
}

std::optional<std::string> CheckDownloadedStageList(std::string_view json, const StageListChecks& checks) {
  const auto parse = App::Game::Const::ParseStageList(json);
  if (!parse.parsed) return Join(parse.problems);
  // One dropped entry refuses the whole list, since playing the rest would shift the stage numbers
  // after it. It also means that index `i` below matches the position in the document.
  if (!parse.problems.empty()) return Join(parse.problems);
  if (parse.list.StageList.empty()) return std::string("the list has no entries");

  std::vector<std::string> faults;
  std::set<std::string> scenesSeen;
  std::set<int> framesSeen;
  const auto& list = parse.list.StageList;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& entry = list[i];
    // insert reports true only for a name not met before, so each scene is looked up once and a
    // missing one is reported at its first entry only. An empty `sceneExists` turns this check
    // off.
    if (scenesSeen.insert(entry.GameType).second && checks.sceneExists && !checks.sceneExists(entry.GameType))
      faults.push_back("entry " + std::to_string(i) + ": no scene \"" + entry.GameType + "\"");
    // The look values are cast to their enumerations when a stage is set up.
    if (!zr::Enum::IsDefined<App::Game::Const::kLocation>(entry.LocationType))
      faults.push_back("entry " + std::to_string(i) + ": no location " + std::to_string(entry.LocationType));
    if (!zr::Enum::IsDefined<App::Game::Const::kFloorType>(entry.FloorType))
      faults.push_back("entry " + std::to_string(i) + ": no floor type " + std::to_string(entry.FloorType));
    // Same scheme as for scenes: if 20 entries use a missing template, that makes one fault, not
    // 20. Look values above are tested for every entry.
    if (framesSeen.insert(entry.StageFrameNo).second && checks.stageTemplateExists &&
        !checks.stageTemplateExists(entry.StageFrameNo))
      faults.push_back("entry " + std::to_string(i) + ": no stage template Stage" + std::to_string(entry.StageFrameNo));
  }
  if (!faults.empty()) return Join(faults);
  return std::nullopt;
}

}  // namespace App::Core::Manager
