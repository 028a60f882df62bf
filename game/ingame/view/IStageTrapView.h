#pragma once
// What a stage object tells the player about how touching it hurts.
#include "game/ingame/const/DeadType.h"

namespace App::Game::View {

class IStageTrapView {
 public:
  virtual ~IStageTrapView() = default;
  // Touching it always knocks the rider off the handle.
  virtual bool ForceFall() const = 0;
  // Touching it kills the rider unless he is immortal.
  virtual bool ForceDead() const = 0;
  // How he dies.
  virtual Const::kDeadType DeadType() const = 0;
};

}  // namespace App::Game::View
