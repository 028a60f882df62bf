#pragma once
// The points of one drawn line, in drawing order, kept at least a small step
// apart so a finger resting in place does not pile up points.
#include <vector>

#include "engine/math/Vector3.h"
#include "game/ingame/view/IDrawPointPicker.h"

namespace App::Game::Model {

class DrawPointHolder : public View::IDrawPointPicker {
 public:
  // Squared distance below which a point is too close to the last one
  // (about 0.0316 units).
  static constexpr float kMinSqrDistance = 0.001f;

  // Appends `point` unless it is too close to the last point.
  bool AddPoint(const zr::Vector3& point);
  std::vector<zr::Vector3> GetPoints() const override { return _points; }
  const std::vector<zr::Vector3>& points() const { return _points; }
  // More than one point: enough for a ride.
  bool IsExistPoints() const { return _points.size() > 1; }
  void Clear() { _points.clear(); }

 private:
  std::vector<zr::Vector3> _points;
};

}  // namespace App::Game::Model
