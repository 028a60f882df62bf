#pragma once
// Sound effects by index into the sound manager's clip table.
#include "engine/core/Enum.h"

namespace App::Core::Const::Define {

ZR_ENUM(kSe, int, Clear = 0, DamageMan = 1, DeadMan = 2, Shoot = 3, Cannon = 4, Coin = 5, SkinGet = 6,
        DamageWoman = 7, DeadWoman = 8, Ignition = 9)

}  // namespace App::Core::Const::Define
