/*
 * Drives the needle with a looping tween and derives the rate, the reward text and the lit piece
 * from its anchored x. WillStartRoulette sets the base coins and parks the needle, StartRoulette
 * sweeps it and StopRoulette ends the sweep and reports the rate. Update refreshes the display
 * whether or not the needle is moving.
 */
#include "game/outgame/clear/UIRoulette.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace App::Core::View {

namespace {
const zr::Color kDimmed{0.8f, 0.8f, 0.84f, 1.f};
}

void UIRoulette::Fields(zr::FieldVisitor& f) {
  f("_Ranges", _Ranges);
  f("_arrowRect", _arrowRect);
  f("_coinText", _coinText);
  f("_rangeGraphics", _rangeGraphics);
}

int UIRoulette::RoundHalfEven(float value) {
  // rint rounds in the current mode, which is to nearest with ties to even.
  return static_cast<int>(std::rint(value));
}

int UIRoulette::RewardFor(float rate, int baseCoin) {
  // Rate 1.5 on 5 coins is 7.5 and pays 8; on 3 coins it is 4.5 and pays 4.
  const float product = rate * static_cast<float>(baseCoin);
  return RoundHalfEven(product);
}

float UIRoulette::RateAt(const std::vector<RouletteRange>& ranges, float x) {
  for (const RouletteRange& range : ranges)
    if (range.Min <= x && x <= range.Max) return range.Rate;
  return 1.f;
}

// Must match the rule in RateAt, inclusive ends and first hit, or the lit piece and the rate would
// disagree where two ranges touch.
int UIRoulette::RangeIndexAt(float x) const {
  for (size_t i = 0; i < _Ranges.size(); ++i)
    if (_Ranges[i].Min <= x && x <= _Ranges[i].Max) return static_cast<int>(i);
  return -1;
}

float UIRoulette::CurrentRate() const {
  if (!_arrowRect) return 1.f;
  return RateAt(_Ranges, _arrowRect->anchoredPosition().x);
}

// Measures the bar's ends once; ranges changed after the first call don't move them.
void UIRoulette::Setup() {
  if (_mAlreadySetup) return;
  _mAlreadySetup = true;
  _minX = std::numeric_limits<float>::infinity();
  _maxX = -std::numeric_limits<float>::infinity();
  for (const RouletteRange& range : _Ranges) {
    _minX = std::min(_minX, range.Min);
    _maxX = std::max(_maxX, range.Max);
  }
  // A roulette without ranges keeps its needle where the scene put it.
  if (_Ranges.empty()) _minX = _maxX = _arrowRect ? _arrowRect->anchoredPosition().x : 0.f;
}

void UIRoulette::WillStartRoulette(int baseCoin) {
  Setup();
  _mBaseCoin = baseCoin;
  // Stopped before the needle is moved, or a running sweep would overwrite the new position.
  _mSeq.Kill();
  _mSeq = {};
  if (!_arrowRect) return;
  _arrowRect->SetAnchoredPosition({_maxX, _arrowRect->anchoredPosition().y});
}

void UIRoulette::StartRoulette() {
  Setup();
  _mSeq.Kill();
  if (!_arrowRect) return;
  _mSeq = zr::Tweens::Sequence();
  // One loop is a single 0.6 s pass, so there and back takes 1.2 s. Linear easing gives each range
  // time in proportion to its width.
  _mSeq.Append(zr::DOAnchorPosX(*_arrowRect, _minX, kSweepSeconds).SetEase(zr::Ease::Linear))
      .SetLoops(-1, zr::LoopType::Yoyo)
      .SetTarget(this);
}

float UIRoulette::StopRoulette() {
  _mSeq.Kill();
  _mSeq = {};
  // The range the needle stopped on bounces.
  const int index = _arrowRect ? RangeIndexAt(_arrowRect->anchoredPosition().x) : -1;
  if (index >= 0 && index < static_cast<int>(_rangeGraphics.size()) &&
      _rangeGraphics[static_cast<size_t>(index)]) {
    zr::Transform& t = _rangeGraphics[static_cast<size_t>(index)]->transform();
    zr::DOKill(t);
    // An interrupted punch would otherwise leave the piece off its normal size.
    t.SetLocalScale(zr::Vector3::one);
    zr::DOPunchScale(t, {0.18f, 0.3f, 0.f}, 0.35f, 5);
  }
  return CurrentRate();
}

void UIRoulette::Update() {
  const float rate = CurrentRate();
  if (_coinText) {
    std::string text = std::to_string(RewardFor(rate, _mBaseCoin));
    if (_coinText->text() != text) _coinText->SetText(std::move(text));
  }
  if (!_rangeGraphics.empty()) {
    // An index of -1 matches no piece, so all of them are dimmed.
    const int active = _arrowRect ? RangeIndexAt(_arrowRect->anchoredPosition().x) : -1;
    for (size_t i = 0; i < _rangeGraphics.size(); ++i)
      if (_rangeGraphics[i])
        _rangeGraphics[i]->SetTint(static_cast<int>(i) == active ? zr::Color::white : kDimmed);
  }
}

}  // namespace App::Core::View
