#pragma once
// A quick swipe, published when a touch ends more than a pixel away from
// where it began, so a screen can react to swipes without touching the
// input code.
#include "engine/core/Enum.h"

namespace App::Game::Const {

ZR_ENUM(FlickStatus, int, Left = 0, Up = 1, Right = 2, Down = 3)

struct FlickData {
  FlickStatus Status = FlickStatus::Left;
  bool OnInterface = false;

  FlickData() = default;
  FlickData(FlickStatus s, bool o) : Status(s), OnInterface(o) {}
};

}  // namespace App::Game::Const
