#pragma once
// The utility library's drawing haptics: distance bookkeeping and no
// vibration while drawing. The game's DrawHaptic is built on it.
#include "engine/math/Vector3.h"

namespace MardleLib {

class HapticWithDraw {
 public:
  explicit HapticWithDraw(float intervalDistance);

  void SetIntervalDistance(float intervalDistance);
  // A new line: no distance, the next point is the first.
  void Clear();
  // No effect: drawing produces no vibration.
  void AddPoint(const zr::Vector3& point);

  float intervalDistance() const { return _intervalDistance; }
  float distance() const { return _distance; }
  bool firstPoint() const { return _firstPoint; }
  const zr::Vector3& prevPoint() const { return _prevPoint; }

 private:
  float _intervalDistance;
  bool _firstPoint = true;
  float _distance = 0.f;
  zr::Vector3 _prevPoint;
};

}  // namespace MardleLib
