/*
 * Hands out the stage for a number, either from the list the stage data manager currently holds
 * or, for test scenes, from data set on the component itself.
 */
#include "game/ingame/service/StageCreator.h"

#include "engine/log/Log.h"
#include "game/data/RequestStageDataManager.h"

namespace App::Game::Service {

Const::StageData StageCreator::GetStageData(int stageNo) {
  Const::StageDataList list;
  list.StageList = App::Core::Manager::RequestStageDataManager::I().GetDataList();
  return list.GetStageData(stageNo);
}

void DebugStageCreator::Fields(zr::FieldVisitor& f) {
  f("_DebugStageNo", _DebugStageNo);
  f("_DebugStageDataList", _DebugStageDataList);
  f("_DebugStageData", _DebugStageData);
}

Const::StageData DebugStageCreator::GetStageData(int) {
  if (_DebugStageNo > 0) {
    if (_DebugStageDataList.empty()) {
      zr::Log::Warning("DebugStageCreator: no debug stages listed; keeping the placed stage");
    } else {
      const auto count = static_cast<long long>(_DebugStageDataList.size());
      // The number counts from 1 and wraps: with three stages listed, 3 gives index 2 and 4 gives
      // index 0.
      return _DebugStageDataList[static_cast<size_t>((static_cast<long long>(_DebugStageNo) - 1) % count)];
    }
  }
  // Reached for a number of 0 or below, and also when the debug list is empty.
  _DebugStageData.StageFrameNo = -1;
  return _DebugStageData;
}

}  // namespace App::Game::Service
