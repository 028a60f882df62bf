#pragma once
// Shakes and punches: a value wobbles through a list of offsets from where it
// was when the tween started, and ends back on that start value. The offsets
// are keyframes spread evenly over the duration; the tween's ease shapes each
// hop from one keyframe to the next.
#include <functional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace zr {

// Applies an offset to the value read when the tween started.
using OffsetApplier = std::function<void(const Vector3& offset)>;
// Called when the tween starts: reads the start value, returns its applier.
using OffsetStarter = std::function<OffsetApplier()>;

class OffsetTween final : public Tween {
 public:
  OffsetTween(OffsetStarter starter, std::vector<Vector3> offsets, float duration);
  const std::vector<Vector3>& offsets() const { return _offsets; }
  void Release() override;

 protected:
  bool Startup() override;
  void RenderLoop(int loop, double position) override;

 private:
  OffsetStarter _starter;
  OffsetApplier _apply;
  std::vector<Vector3> _offsets;  // keyframes; the last one is zero
};

// Keyframes of a shake: round(vibrato * duration) of them (at least 2), each
// heading roughly opposite the previous one, turned by up to `randomness`
// degrees (0..180), scaled per axis by strength (so every offset stays within
// strength on each axis), shrinking to nothing when fadeOut, ending at zero.
// Directions come from the engine's shared Random, so seeded runs repeat.
std::vector<Vector3> ShakeOffsets(float duration, const Vector3& strength, int vibrato, float randomness,
                                  bool fadeOut);
// Keyframes of a punch: to `punch`, back past the start by `elasticity`
// (0..1) of that, and so on, shrinking to zero.
std::vector<Vector3> PunchOffsets(float duration, const Vector3& punch, int vibrato, float elasticity);

}  // namespace zr
