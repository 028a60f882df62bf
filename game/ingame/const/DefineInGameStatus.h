#pragma once
// The in-game status, shared by the in-game controller (which writes it) and
// the stage flow (which reacts to PlayStart, Clear, Retry and Rewind).
#include "engine/core/Enum.h"

namespace App::Core::Const::Define {

// WillGameOver and GameOver are kept for the numbering but never entered:
// a death only starts the auto-rewind timer. Retry happens in development
// builds only, when the clear mode is switched off.
ZR_ENUM(kInGameStatus, int, Title = 0, PlayStart = 1, Playing = 2, CantTouchPlaying = 3, WillClear = 4,
        Clear = 5, WillGameOver = 6, GameOver = 7, Retry = 8, Rewind = 9)

}  // namespace App::Core::Const::Define
