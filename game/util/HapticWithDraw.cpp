/*
 * Stores the interval and resets the line state; since AddPoint ignores its point, the distance
 * stays 0.
 */
#include "game/util/HapticWithDraw.h"

namespace MardleLib {

HapticWithDraw::HapticWithDraw(float intervalDistance) : _intervalDistance(intervalDistance) {}

void HapticWithDraw::SetIntervalDistance(float intervalDistance) { _intervalDistance = intervalDistance; }

// The interval and _prevPoint are kept.
void HapticWithDraw::Clear() {
  _firstPoint = true;
  _distance = 0.f;
}

void HapticWithDraw::AddPoint(const zr::Vector3&) {}

}  // namespace MardleLib
