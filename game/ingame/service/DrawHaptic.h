#pragma once
// Drawing haptics. Keeps its distance bookkeeping, but drawing never
// vibrates: AddPoint does nothing, by design (the game vibrates on the
// rider's damage, death and the clear). The bookkeeping is the utility
// library's, shared rather than written twice.
#include "game/util/HapticWithDraw.h"

namespace App::Core::Service {

class DrawHaptic : public MardleLib::HapticWithDraw {
 public:
  using HapticWithDraw::HapticWithDraw;
};

}  // namespace App::Core::Service
