/*
 * Holds the trace call the traps share, the timed removal of an object and the pendulum's swing.
 * The pendulum turns a step each frame, then compares its angle with the limits and flips
 * direction once outside them.
 */
#include "game/ingame/view/trap/TrapHelperViews.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Trace.h"
#include "engine/rx/Timer.h"

namespace App::Game::View {

void TraceTrap(const char* what, const zr::Component& trap) {
  if (!zr::Trace::enabled()) return;
  zr::Trace::Event("trap", {{"what", what}, {"object", trap.sceneObject().name()}});
}

void AutoDestoryView::Start() {
  // The subscription ends with this component, so a timer whose object went
  // first does nothing.
  zr::Ref<zr::SceneObject> target = sceneObject().ref();
  zr::Rx::Timer(_LifeTime)
      .Subscribe([target](zr::Unit) {
        if (auto* object = target.get()) zr::Destroy(object);
      })
      .AddTo(*this);
}

void PendulumView::Fields(zr::FieldVisitor& f) {
  f("_IsInfinity", _IsInfinity);
  f("_Speed", _Speed);
  f("_Max", _Max);
  f("_Min", _Min);
}

float PendulumView::Angle() const {
  // Brings the angle into the range the limits use: 350 becomes -10, and 180 becomes -180.
  float a = transform().eulerAngles().z;
  while (a >= 180.f) a -= 360.f;
  while (a < -180.f) a += 360.f;
  return a;
}

void PendulumView::Update() {
  const float step = _Speed * zr::Time::deltaTime();
  transform().Rotate(zr::Vector3(0, 0, _isReverse ? -step : step));
  if (_IsInfinity) return;
  // A flip resets the count to 0, so the next four updates only turn and the fifth checks the
  // limits again.
  if (++_reverseCount < kReverseHoldFrames) return;
  const float a = Angle();
  if (a > _Max || a < _Min) {
    _isReverse = !_isReverse;
    _reverseCount = 0;
  }
}

}  // namespace App::Game::View
