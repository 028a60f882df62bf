#pragma once
#include "engine/math/Vector3.h"

namespace App::Game::Const {

// One touch as the in-game controller sees it: the screen position in pixels
// (x right, y up, z = 0) and whether the pointer is over the interface.
struct TouchData {
  zr::Vector3 Position;
  bool OnInterface = false;

  TouchData() = default;
  TouchData(const zr::Vector3& p, bool o) : Position(p), OnInterface(o) {}
};

}  // namespace App::Game::Const
