#include "game/util/feedback/HapTicWithInterval.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/util/feedback/VibeHelper.h"

namespace MardleLib {

void HapTicWithInterval::Fields(zr::FieldVisitor& f) {
  f("_type", _type);
  f("_interval", _interval);
  f("_isPlaying", _isPlaying);
}

HapTicWithInterval* HapTicWithInterval::Create(kType type, float interval, zr::Transform* parent, bool autoPlay) {
  auto* object = zr::SceneObject::Create("HapTicWithInterval", parent);
  auto* haptic = object->AddComponent<HapTicWithInterval>();
  haptic->_type = type;
  haptic->_interval = interval;
  haptic->_isPlaying = autoPlay;
  return haptic;
}

void HapTicWithInterval::Restart() {
  _elapsed = 0.0f;
  _isPlaying = true;
}

void HapTicWithInterval::Dispose() { zr::Destroy(&sceneObject()); }

void HapTicWithInterval::Update() {
  if (!_isPlaying || !Helper::VibeHelper::GetEnable()) return;
  // No interval (zero, negative, not a number) would fire without end.
  if (!(_interval > 0.0f)) return;
  _elapsed += zr::Time::deltaTime();
  if (_elapsed < _interval) return;
  _elapsed -= _interval;
  // A long frame fires once, not once per interval it spans.
  if (_elapsed >= _interval) _elapsed = 0.0f;
  HapTicWithDuration::Fire(_type);
}

}  // namespace MardleLib
