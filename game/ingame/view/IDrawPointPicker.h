#pragma once
// Whatever holds a drawn line's points hands them out through this.
#include <vector>

#include "engine/math/Vector3.h"

namespace App::Game::View {

class IDrawPointPicker {
 public:
  virtual ~IDrawPointPicker() = default;
  // The points in drawing order.
  virtual std::vector<zr::Vector3> GetPoints() const = 0;
};

}  // namespace App::Game::View
