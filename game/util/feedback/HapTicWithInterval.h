#pragma once
// A haptic pulse of the utility library (the game itself creates none): fires
// its feedback every `interval` seconds while it plays and vibration is on.
// Time spent paused, or with vibration off, does not count.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "game/util/feedback/HapTicWithDuration.h"

namespace MardleLib {

class HapTicWithInterval : public zr::Component {
  ZR_COMPONENT(HapTicWithInterval)

  using kType = HapTicWithDuration::kType;

  // A child "HapTicWithInterval" of `parent` (a root without one), playing at once when autoPlay is set.
  static HapTicWithInterval* Create(kType type, float interval, zr::Transform* parent, bool autoPlay);

  void Pause() { _isPlaying = false; }
  void Resume() { _isPlaying = true; }
  // From the start of an interval, playing.
  void Restart();
  // Destroys the helper's object.
  void Dispose();

  bool isPlaying() const { return _isPlaying; }
  void Fields(zr::FieldVisitor& f) override;

 protected:
  void Update() override;

 private:
  kType _type = kType::Light;
  float _interval = 1.0f;
  bool _isPlaying = false;
  float _elapsed = 0.0f;
};

}  // namespace MardleLib
