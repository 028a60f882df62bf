/*
 * Runs a countdown as an angle that grows from 0 to 360 only while a check supplied by the caller
 * holds. StartCount arms it, Update advances or resets it each frame and raises the fill event at
 * the end, and StopCount ends it early. _isFilling gates these steps, and ApplyArc carries the
 * angle to the ring's material.
 */
#include "game/ingame/view/ClearCounterView.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/log/Trace.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace App::Game::View {

void ClearCounterView::Fields(zr::FieldVisitor& f) {
  f("_visibleObject", _visibleObject);
  f("_renderer", _renderer);
  f("_followTarget", _followTarget);
  f("_followHeight", _followHeight);
}

void ClearCounterView::Start() {
  // A count begun before Start runs keeps its ring.
  if (!_isFilling) Show(false);
}

void ClearCounterView::StartCount(float duration, std::function<bool()> cbCheckClearStatus) {
  if (_isFilling) return;
  _cbCheckClearStatus = std::move(cbCheckClearStatus);
  Show(true);
  _duration = duration;
  _curAmount = _StartAmount;
  _isFilling = true;
  _lastStill = -1;
  FollowTarget();
  if (zr::Trace::enabled()) zr::Trace::Event("clear_count", {{"what", "start"}, {"duration", duration}});
  ApplyArc();
}

void ClearCounterView::StopCount() {
  if (_isFilling && zr::Trace::enabled()) zr::Trace::Event("clear_count", {{"what", "stop"}});
  Show(false);
  _isFilling = false;
}

void ClearCounterView::Update() {
  if (!_isFilling) return;
  // Without a check the rider counts as still, so the ring simply fills.
  const bool still = !_cbCheckClearStatus || _cbCheckClearStatus();
  if (static_cast<int>(still) != _lastStill && zr::Trace::enabled())
    zr::Trace::Event("clear_count", {{"what", still ? "still" : "moved"}});
  _lastStill = still ? 1 : 0;
  if (still) {
    FollowTarget();
    Show(true);
    // A zero duration fills at once rather than dividing by zero.
    _curAmount = _duration > 0.f ? _curAmount + zr::Time::deltaTime() * _FullAmount / _duration : _FullAmount;
  } else {
    Show(false);
    // One moving frame throws away all progress: 1.9 s into a 2 s countdown, the full 2 s are
    // needed again.
    _curAmount = _StartAmount;
  }
  ApplyArc();
  if (_curAmount >= _FullAmount) {
    Show(false);
    // Cleared before the event goes out, so a subscriber can call StartCount from its handler
    // without being ignored.
    _isFilling = false;
    if (zr::Trace::enabled()) zr::Trace::Event("clear_count", {{"what", "full"}});
    _fillSubject.OnNext();
  }
}

void ClearCounterView::Show(bool show) {
  if (auto* ring = _visibleObject.get()) ring->SetActive(show);
}

void ClearCounterView::FollowTarget() {
  if (auto* target = _followTarget.get())
    transform().SetPosition(target->transform().position() + zr::Vector3(0.f, _followHeight, 0.f));
}

void ClearCounterView::ApplyArc() {
  auto* renderer = _renderer.get();
  if (!renderer) return;
  // The renderer's own material copy, assigned back.
  if (auto material = renderer->material()) {
    // Inverted: a quarter filled is 90, so 270 is written. The last step can overshoot 360, which
    // gives a value a little below 0.
    material->SetFloat("_Arc2", _FullAmount - _curAmount);
    renderer->SetMaterial(material);
  }
}

}  // namespace App::Game::View
