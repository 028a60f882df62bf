/*
 * Turns a speed level into a multiplier; a level without a case of its own gives 1.
 */
#include "game/ingame/view/HandleUtil.h"

namespace App::Game::View {

float HandleUtil::GetSpeed(Const::kHandleSpeed speedType) {
  switch (speedType) {
    case Const::kHandleSpeed::Fast:
      return 1.5f;
    case Const::kHandleSpeed::VeryFast:
      return 2.0f;
    default:
      return 1.0f;
  }
}

}  // namespace App::Game::View
