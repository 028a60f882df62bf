#pragma once
// Small parts the traps are built of: the relay of an animation's frame event,
// the timed self-removal of spent effects, and the swinging pendulum.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/rx/Subject.h"

namespace App::Game::View {

// Sits beside an animator; an event "OnFrameEvent" placed in one of its clips
// raises ObservableOnEvent.
class AnimationEventTrigger final : public zr::Component {
  ZR_COMPONENT(AnimationEventTrigger)

 public:
  void OnFrameEvent() { _onEvent.OnNext(); }
  zr::Observable<zr::Unit> ObservableOnEvent() const { return _onEvent.AsObservable(); }

 private:
  zr::Subject<zr::Unit> _onEvent;
};

// Destroys its object _LifeTime seconds after it first starts.
class AutoDestoryView final : public zr::Component {
  ZR_COMPONENT(AutoDestoryView)

 public:
  void Fields(zr::FieldVisitor& f) override { f("_LifeTime", _LifeTime); }

  float _LifeTime = 1.0f;

 protected:
  void Start() override;
};

// Turns about its own z axis at _Speed degrees a second; unless _IsInfinity,
// it swings back whenever its world angle about z leaves [_Min, _Max].
class PendulumView final : public zr::Component {
  ZR_COMPONENT(PendulumView)

 public:
  // Frames after a turn in which the limits are not looked at, so a
  // pendulum still beyond a limit does not turn straight back.
  static constexpr int kReverseHoldFrames = 5;

  void Fields(zr::FieldVisitor& f) override;

  // The world angle about z in [-180, 180).
  float Angle() const;
  bool isReverse() const { return _isReverse; }

  bool _IsInfinity = false;
  float _Speed = 90.0f;
  float _Max = 45.0f;
  float _Min = -45.0f;

 protected:
  void Update() override;

 private:
  bool _isReverse = false;
  int _reverseCount = 0;
};

}  // namespace App::Game::View
