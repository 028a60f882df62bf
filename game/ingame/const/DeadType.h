#pragma once
// How the rider died: traps report it, the rider's dead view shows it.
#include "engine/core/Enum.h"

namespace App::Game::Const {

ZR_ENUM(kDeadType, int, None = 0, Clash = 1, Blood = 2, Explosion = 3, Poison = 4)

}  // namespace App::Game::Const
