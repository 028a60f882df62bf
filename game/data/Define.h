#pragma once
// Game-wide constants and the enumerations that describe skins. `Define` is a
// namespace so that other parts of the game add their own members
// (Define::kInGameStatus, Define::kSe) in their own headers.
#include "engine/core/Enum.h"

namespace App::Core::Const::Define {

// Which part of the scene a skin dresses. The lower-case member name
// ("player", "handle", ...) forms store keys and icon folders; None and
// __END__ are bounds, not skins.
ZR_ENUM(kSkinBody, int, None = -1, Player = 0, Handle = 1, Line = 2, Particle = 3, Flag = 4, __END__ = 5)

// Stored per skin; absent means Lock.
ZR_ENUM(kSkinStatus, int, Lock = 0, CanUnlock = 1, Unlock = 2)

// Category of a skin within its body (the skin shop's tabs).
ZR_ENUM(kSkinSubType, int, Normal = 0, Special = 1, Vip = 2)

// How a locked skin is obtained: always owned, a rewarded ad, coins, or stage progress.
ZR_ENUM(kSkinLockType, int, None = 0, Reward = 1, Coin = 2, StageProgress = 3)

// Where a skin was obtained.
ZR_ENUM(kAcquiredSkinTiming, int, SkinList = 0, StagePlay = 1)

// Coins paid for each clear.
inline constexpr int ClearCoin = 10;
// Highlight colour of the skin icons.
inline constexpr const char* LineColor = "#FF49D2";

}  // namespace App::Core::Const::Define
