#pragma once
// Drawing haptics: a tick every `intervalDistance` of drawn line. A first
// version that keeps the distance bookkeeping; the ticks come with the line
// views and haptics later.
#include "engine/math/Vector3.h"

namespace App::Core::Service {

class DrawHaptic {
 public:
  explicit DrawHaptic(float intervalDistance) : _intervalDistance(intervalDistance) {}

  // A new line: no distance, the next point is the first.
  void Clear() {
    _distance = 0.f;
    _firstPoint = true;
  }

  float intervalDistance() const { return _intervalDistance; }
  float distance() const { return _distance; }
  bool firstPoint() const { return _firstPoint; }

 private:
  float _intervalDistance;
  bool _firstPoint = true;
  float _distance = 0.f;
  zr::Vector3 _prevPoint;
};

}  // namespace App::Core::Service
