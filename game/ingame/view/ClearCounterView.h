#pragma once
// The landing countdown over the player: a ring that fills while the rider
// keeps still and empties whenever he moves; full, it raises
// ObservableOnFill. The ring's material float "_Arc2" runs from 360 (empty)
// to 0 (full). With the trace on it reports "clear_count" lines: start,
// still (the fill begins from zero), moved (the fill drops to zero), full, stop.
// With a _followTarget the counter's object keeps _followHeight above that
// body while the ring shows, so it hangs over the rider wherever he landed.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace zr {
class Renderer;
}

namespace App::Game::View {

class ClearCounterView : public zr::Component {
  ZR_COMPONENT(ClearCounterView)

 public:
  // Ignored while a countdown runs.
  void StartCount(float duration, std::function<bool()> cbCheckClearStatus);
  // Hides the ring and ends the countdown, with no event.
  void StopCount();
  zr::Observable<zr::Unit> ObservableOnFill() const { return _fillSubject.AsObservable(); }

  bool isFilling() const { return _isFilling; }
  float curAmount() const { return _curAmount; }
  void Fields(zr::FieldVisitor& f) override;

  static constexpr float _StartAmount = 0.f;
  static constexpr float _FullAmount = 360.f;

  zr::Ref<zr::SceneObject> _visibleObject;
  zr::Ref<zr::Renderer> _renderer;
  zr::Ref<zr::SceneObject> _followTarget;
  float _followHeight = 1.f;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show(bool show);
  void ApplyArc();
  void FollowTarget();

  zr::Subject<zr::Unit> _fillSubject;
  bool _isFilling = false;
  float _curAmount = _StartAmount;
  float _duration = 0.f;
  std::function<bool()> _cbCheckClearStatus;
  // What the last frame of the countdown found (-1 before its first frame),
  // so the trace tells when the rider came to rest and when he moved again.
  int _lastStill = -1;
};

}  // namespace App::Game::View
