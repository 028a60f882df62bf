#pragma once
#include "game/ingame/const/GameKinds.h"

namespace App::Game::View {

struct HandleUtil {
  // How much faster than the template speed a speed level rides.
  static float GetSpeed(Const::kHandleSpeed speedType);
};

}  // namespace App::Game::View
