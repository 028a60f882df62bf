#pragma once
// The clear screen's roulette: a needle sweeping left and right over a bar of
// multiplier ranges, and a text showing the reward it points at.
//
//   roulette.WillStartRoulette(10);   // the needle jumps to the right end
//   roulette.StartRoulette();         // sweeps without end
//   float rate = roulette.StopRoulette();
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "game/outgame/clear/RouletteRange.h"

namespace zr {
class Graphic;
class RectTransform;
class Text;
}  // namespace zr

namespace App::Core::View {

class UIRoulette : public zr::Component {
  ZR_COMPONENT(UIRoulette)

 public:
  // Seconds the needle takes from one end of the bar to the other.
  static constexpr float kSweepSeconds = 0.6f;

  void WillStartRoulette(int baseCoin);
  void StartRoulette();
  // Stops the sweep; the rate under the needle.
  float StopRoulette();

  // The rate under the needle now.
  float CurrentRate() const;
  bool sweeping() const { return _mSeq.IsActive(); }

  // The first range in order with Min <= x <= Max gives its rate; 1 when none does.
  static float RateAt(const std::vector<RouletteRange>& ranges, float x);
  // round(rate x base) in single precision, ties to the even integer.
  static int RewardFor(float rate, int baseCoin);
  // To the nearest integer, ties to the even one.
  static int RoundHalfEven(float value);

  void Fields(zr::FieldVisitor& f) override;

  std::vector<RouletteRange> _Ranges;
  zr::Ref<zr::RectTransform> _arrowRect;
  zr::Ref<zr::Text> _coinText;
  // The bar's pieces, one per range in the same order: the piece under the
  // needle shows at full brightness, the others a little dimmed.
  std::vector<zr::Ref<zr::Graphic>> _rangeGraphics;

 protected:
  void Update() override;

 private:
  void Setup();
  int RangeIndexAt(float x) const;

  bool _mAlreadySetup = false;
  float _minX = 0.f;
  float _maxX = 0.f;
  int _mBaseCoin = 0;
  zr::SequenceHandle _mSeq;
};

}  // namespace App::Core::View
