#pragma once
// Stages from the current stage list: the cached download when usable, else
// the built-in list, read afresh on every call.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "game/ingame/service/IStageCreator.h"

namespace App::Game::Service {

class StageCreator final : public IStageCreator {
 public:
  Const::StageData GetStageData(int stageNo) override;
};

// For test scenes: a fixed list, or (with _DebugStageNo at 0 or below) the
// stage already placed in the scene, by handing out frame number -1.
class DebugStageCreator : public zr::Component, public IStageCreator {
  ZR_COMPONENT(DebugStageCreator)

 public:
  // The argument is ignored.
  Const::StageData GetStageData(int stageNo) override;

  void Fields(zr::FieldVisitor& f) override;

  int _DebugStageNo = 1;
  std::vector<Const::StageData> _DebugStageDataList;
  Const::StageData _DebugStageData;
};

}  // namespace App::Game::Service
