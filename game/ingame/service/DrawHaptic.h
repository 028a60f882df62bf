#pragma once
// Drawing haptics. Keeps its distance bookkeeping, but drawing never
// vibrates: AddPoint does nothing, by design (vibrations come with the
// rider's damage, death and the clear).
#include "engine/math/Vector3.h"

namespace App::Core::Service {

class DrawHaptic {
 public:
  explicit DrawHaptic(float intervalDistance);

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

}  // namespace App::Core::Service
