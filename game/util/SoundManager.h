#pragma once
// Sound effects. A first version that only traces what would play; the clip
// table, the effect player and the on/off switch come with sound later.
#include "game/util/DefineSe.h"

namespace MardleLib {

class SoundManager {
 public:
  SoundManager() = delete;
  static void PlaySe(App::Core::Const::Define::kSe se);
  // How many effects were asked for since the run started (tests, traces).
  static int playedCount();
};

}  // namespace MardleLib
