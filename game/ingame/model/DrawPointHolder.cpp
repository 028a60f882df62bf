/*
 * Compares a new point with the last one kept, so slow movement still registers.
 */
#include "game/ingame/model/DrawPointHolder.h"

namespace App::Game::Model {

bool DrawPointHolder::AddPoint(const zr::Vector3& point) {
  if (!_points.empty() && (point - _points.back()).sqrMagnitude() < kMinSqrDistance) return false;
  _points.push_back(point);
  return true;
}

}  // namespace App::Game::Model
