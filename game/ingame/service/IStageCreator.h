#pragma once
// Where the in-game controller gets the stage data for a stage number.
#include "game/data/StageData.h"

namespace App::Game::Service {

class IStageCreator {
 public:
  virtual ~IStageCreator() = default;
  // Always a stage: any number is accepted (the list wraps).
  virtual Const::StageData GetStageData(int stageNo) = 0;
};

}  // namespace App::Game::Service
