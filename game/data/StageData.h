#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace App::Game::Const {

// One entry of the stage list: which in-game scene plays the stage and which
// stage template ("Stage/Stage{StageFrameNo}") it spawns, with its look.
struct StageData {
  std::string GameType;  // name of the in-game scene
  int StageFrameNo = 0;  // number of the stage template
  int LocationType = 0;  // kLocation: the backdrop
  int FloorType = 0;     // kFloorType: the floor hazard, -1 for none

  // The record's values in release builds; development builds read the
  // playing state's current Location / Floor instead, so that looks picked
  // in the debug panel survive stage changes.
  int GetLocationType() const;
  int GetFloorType() const;

  void Fields(zr::FieldVisitor& f) {
    f("GameType", GameType);
    f("StageFrameNo", StageFrameNo);
    f("LocationType", LocationType);
    f("FloorType", FloorType);
  }

  friend bool operator==(const StageData&, const StageData&) = default;
};

// The stage list document: {"StageList": [{"GameType": ..., "StageFrameNo": ...,
// "LocationType": ..., "FloorType": ...}, ...]}. Entry i is stage number i + 1;
// numbers past the end wrap around to the start.
struct StageDataList {
  std::vector<StageData> StageList;

  // A copy of entry max(stageNo - 1, 0) modulo the length. An empty list has
  // no entry to give: a default record, with a log line.
  StageData GetStageData(int stageNo) const;
  int GetStageCount() const { return static_cast<int>(StageList.size()); }

  void Fields(zr::FieldVisitor& f) { f("StageList", StageList); }
};

// What reading a stage list document found.
struct StageListParse {
  // The text is a JSON object whose "StageList" is an array.
  bool parsed = false;
  // The usable entries, in document order. An entry is usable when
  // "GameType" is non-empty text and the other three keys are whole numbers
  // that fit an int.
  StageDataList list;
  // Why the document did not parse, or one line per entry left out.
  std::vector<std::string> problems;

  // Parsed with at least one entry and none left out.
  bool clean() const { return parsed && problems.empty() && !list.StageList.empty(); }
};

// Reads a stage list; never throws, whatever the text.
StageListParse ParseStageList(std::string_view json);

}  // namespace App::Game::Const
