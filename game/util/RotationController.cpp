#include "game/util/RotationController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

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
  if (!_canMove) return;
  const zr::Vector3 delta = zr::Vector3(_SpeedX, _SpeedY, _SpeedZ) * zr::Time::deltaTime();
  if (_UseLocal)
    transform().SetLocalEulerAngles(transform().localEulerAngles() + delta);
  else
    transform().SetEulerAngles(transform().eulerAngles() + delta);
}

void RotationController::Restart() { transform().SetEulerAngles(_orgAngles); }

}  // namespace MardleLib
