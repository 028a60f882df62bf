#pragma once
// What a finished stage hands to the result screens.
#include <cstdint>

namespace App::Core::Const {

struct ResultData {
  bool IsClear = false;   // cleared (true) or failed
  int32_t ClaimCoin = 0;  // coins earned, before any roulette multiplier
};

}  // namespace App::Core::Const
