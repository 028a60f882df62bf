#pragma once
// What the stage flow hands to the result screens: whether the stage was
// cleared and the coins it earned before any roulette multiplier.
#include <cstdint>

namespace App::Core::Const {

struct ResultData {
  bool IsClear = false;
  std::int32_t ClaimCoin = 0;
};

}  // namespace App::Core::Const
