#pragma once
// Haptic helpers of the utility library (the game itself creates none).
//
// HapTicWithDuration buzzes: it fires its feedback every frame until its
// duration has passed, then destroys its object. Each frame that starts inside
// the duration fires once: 2.5 frames' worth fires 3 times.
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/FieldVisitor.h"

namespace zr {
class Transform;
}

namespace MardleLib {

class HapTicWithDuration : public zr::Component {
  ZR_COMPONENT(HapTicWithDuration)

  ZR_ENUM_IN_CLASS(kType, int, Success = 0, Warning = 1, Error = 2, Light = 3, Medium = 4, Heavy = 5,
                   Selection = 6)

  // A child "HapTicWithDuration" of `parent` (a root without one); none while
  // vibration is off.
  static HapTicWithDuration* Create(kType type, float duration, zr::Transform* parent);
  // One feedback of `type`, through the vibration switch.
  static void Fire(kType type);

  void Fields(zr::FieldVisitor& f) override;

 protected:
  void Update() override;

 private:
  kType _type = kType::Light;
  float _duration = 0.0f;
  float _elapsed = 0.0f;
};

}  // namespace MardleLib
