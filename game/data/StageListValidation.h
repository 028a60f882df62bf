#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace App::Core::Manager {

// What a stage list must point at to be playable: the scene each entry's
// GameType names and the stage template of each StageFrameNo.
struct StageListChecks {
  std::function<bool(const std::string& gameType)> sceneExists;
  std::function<bool(int stageFrameNo)> stageTemplateExists;

  // The app's own resources: "Scenes/<GameType>" and "Stage/Stage<N>".
  static StageListChecks FromResources();
};

// Whether a downloaded stage list may replace the cache, and whether the
// cache may be played when it is read back: it parses, has
// entries, every entry is usable, names a scene and a stage template the
// app has, and its LocationType and FloorType are kLocation and kFloorType
// members. nullopt when it may; otherwise why not (one line, the first few
// faults).
std::optional<std::string> CheckDownloadedStageList(std::string_view json, const StageListChecks& checks);

}  // namespace App::Core::Manager
