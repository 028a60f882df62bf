/*
 * Stores the interval distance and resets the distance and first-point flag, while added points
 * leave all three values untouched.
 */
#include "game/ingame/service/DrawHaptic.h"

namespace App::Core::Service {

DrawHaptic::DrawHaptic(float intervalDistance) : _intervalDistance(intervalDistance) {}

void DrawHaptic::SetIntervalDistance(float intervalDistance) { _intervalDistance = intervalDistance; }

void DrawHaptic::Clear() {
  _firstPoint = true;
  _distance = 0.f;
}

void DrawHaptic::AddPoint(const zr::Vector3&) {}

}  // namespace App::Core::Service
