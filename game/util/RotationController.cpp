/*
 * Turns the object each frame by adding speed times elapsed time to Euler angles it keeps itself,
 * then writes them back as its local or world rotation.
 */
#include "game/util/RotationController.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace MardleLib {

void RotationController::Fields(zr::FieldVisitor& f) {
  f("_SpeedX", _SpeedX);
  f("_SpeedY", _SpeedY);
  f("_SpeedZ", _SpeedZ);
  f("_UseLocal", _UseLocal);
  f("_canMove", _canMove);
}

void RotationController::Awake() { _orgAngles = transform().eulerAngles(); }

void RotationController::Update() {
  if (_canMove) Spin(zr::Time::deltaTime());
}

void RotationController::Spin(float deltaTime) {
  zr::Transform& t = transform();
  const zr::Quaternion current = _UseLocal ? t.localRotation() : t.rotation();
  // Rereads on the first spin, after _UseLocal changes, or when the real rotation is over 0.01
  // degrees from the kept one; the tolerance absorbs conversion rounding.
  if (!_hasAngles || _anglesLocal != _UseLocal ||
      zr::Quaternion::Angle(zr::Quaternion::Euler(_angles), current) > 0.01f)
    _angles = _UseLocal ? t.localEulerAngles() : t.eulerAngles();
  _hasAngles = true;
  _anglesLocal = _UseLocal;
  // A speed of 90 over 0.02 seconds adds 1.8 degrees.
  _angles = _angles + zr::Vector3(_SpeedX, _SpeedY, _SpeedZ) * deltaTime;
  // Kept within a turn so the sums stay precise over a long ride.
  for (float* a : {&_angles.x, &_angles.y, &_angles.z}) *a = std::fmod(*a, 360.0f);
  if (_UseLocal)
    t.SetLocalEulerAngles(_angles);
  else
    t.SetEulerAngles(_angles);
}

// Leaves _canMove and the kept angles alone; the next Spin sees the difference and rereads.
void RotationController::Restart() { transform().SetEulerAngles(_orgAngles); }

}  // namespace MardleLib
