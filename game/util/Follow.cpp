/*
 * Measures the offset to the target once, then places the object by it in each LateUpdate that
 * finds a target, with fixed axes held at the starting world position.
 */
#include "game/util/Follow.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace MardleLib {

void Follow::Fields(zr::FieldVisitor& f) {
  f("_target", _target);
  f("_FixX", _FixX);
  f("_FixY", _FixY);
  f("_FixZ", _FixZ);
}

void Follow::Start() {
  _orgPosition = transform().position();
  if (zr::SceneObject* target = _target.get()) {
    // Target minus own position, hence the subtraction in LateUpdate: target 5 and object 2 give
    // 3, and a target moved to 9 puts the object at 6.
    _offset = target->transform().position() - _orgPosition;
    _started = true;
  }
}

void Follow::LateUpdate() {
  zr::SceneObject* target = _target.get();
  if (!target) return;
  if (!_started) {
    // A target given after the start: the offset is the one it has now.
    _offset = target->transform().position() - _orgPosition;
    // From here on the offset stays, even if _target is later changed to another object.
    _started = true;
  }
  zr::Vector3 p = target->transform().position() - _offset;
  if (_FixX) p.x = _orgPosition.x;
  if (_FixY) p.y = _orgPosition.y;
  if (_FixZ) p.z = _orgPosition.z;
  transform().SetPosition(p);
}

}  // namespace MardleLib
