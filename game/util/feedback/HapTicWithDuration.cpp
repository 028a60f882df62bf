/*
 * Repeats one kind of haptic feedback frame by frame. Create() makes a scene object that carries
 * the component, Update() fires through the shared vibration helper and adds up the frame times,
 * and the object destroys itself once the duration is used up.
 */
#include "game/util/feedback/HapTicWithDuration.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/util/feedback/VibeHelper.h"

namespace MardleLib {

using Helper::VibeHelper;

void HapTicWithDuration::Fields(zr::FieldVisitor& f) {
  f("_type", _type);
  f("_duration", _duration);
}

HapTicWithDuration* HapTicWithDuration::Create(kType type, float duration, zr::Transform* parent) {
  // Callers must expect null here, and no scene object is made in that case.
  if (!VibeHelper::GetEnable()) return nullptr;
  auto* object = zr::SceneObject::Create("HapTicWithDuration", parent);
  auto* haptic = object->AddComponent<HapTicWithDuration>();
  haptic->_type = type;
  haptic->_duration = duration;
  return haptic;
}

void HapTicWithDuration::Fire(kType type) {
  auto& vibe = VibeHelper::I();
  switch (type) {
    case kType::Success:
      return vibe.Success();
    case kType::Warning:
      return vibe.Warning();
    case kType::Error:
      return vibe.Error();
    case kType::Light:
      return vibe.Light();
    case kType::Medium:
      return vibe.Midium();
    case kType::Heavy:
      return vibe.Heavy();
    case kType::Selection:
      return vibe.Selection();
  }
}

void HapTicWithDuration::Update() {
  // Only a duration that is a number ever ends; anything else ends at once.
  if (!(_elapsed < _duration)) {
    zr::Destroy(&sceneObject());
    return;
  }
  // Fires before the frame's time is added: with a duration of 0.25 and 0.1 second frames it fires
  // at 0, 0.1 and 0.2, and the fourth update destroys the object.
  Fire(_type);
  _elapsed += zr::Time::deltaTime();
}

}  // namespace MardleLib
