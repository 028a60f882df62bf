/*
 * Steps an object along a stored list of 2D points and applies each position through its
 * Rigidbody2D, or through its transform when it has none. SetPositions fills and resets _walk,
 * Play sets the playing flag, and FixedUpdate then drives MoveStep. MoveStep takes the next step
 * from _walk, turns the model and lands, and _walk gets its access to the object through the
 * SetPosition callback passed to it.
 */
#include "game/util/RigidbodyMover2D.h"

#include <algorithm>
#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace MardleLib {

void Fix2::Fields(zr::FieldVisitor& f) {
  f("X", X);
  f("Y", Y);
}

void Fix3::Fields(zr::FieldVisitor& f) {
  f("X", X);
  f("Y", Y);
  f("Z", Z);
}

void RigidbodyMover2D::Fields(zr::FieldVisitor& f) {
  f("_UseWorld", _UseWorld);
  f("_Speed", _Speed);
  f("_NeedForward", _NeedForward);
  f("_bodyTransform", _bodyTransform);
  f("_LoopMode", _LoopMode);
  f("_SmoothForward", _SmoothForward);
  f("_ForwardUpwards", _ForwardUpwards);
  f("_ReverseStart", _ReverseStart);
  f("_Fix", _Fix);
}

void RigidbodyMover2D::Start() { Body(); }

// The flag is set before the search, so a missing body is warned about once, and a Rigidbody2D
// added after the first call is not picked up.
zr::Rigidbody2D* RigidbodyMover2D::Body() {
  if (!_rigidbodyLookedUp) {
    _rigidbodyLookedUp = true;
    _rigidbody = GetComponent<zr::Rigidbody2D>();
    if (!_rigidbody)
      zr::Log::Warning("RigidbodyMover2D '" + sceneObject().name() +
                       "' has no Rigidbody2D; moving its transform");
  }
  return _rigidbody.get();
}

void RigidbodyMover2D::FixedUpdate() { MoveStep(zr::Time::deltaTime()); }

void RigidbodyMover2D::SetPositions(const std::vector<zr::Vector2>& positions) {
  std::vector<zr::Vector2> stored = positions;
  if (_ReverseStart) std::reverse(stored.begin(), stored.end());
  const zr::Vector3 here = transform().position();
  // With _Fix.Y set and the object at y = 2, points (0, 0) and (4, 3) become (0, 2) and (4, 2).
  for (auto& p : stored) {
    if (_Fix.X) p.x = here.x;
    if (_Fix.Y) p.y = here.y;
  }
  _walk.points = std::move(stored);
  ResetMove();
}

void RigidbodyMover2D::Play() {
  // Tests that points were set, not that there are any: before the first SetPositions this does
  // nothing.
  if (_walk.points) _walk.playing = true;
}

void RigidbodyMover2D::Restart() {
  if (!_walk.points) return;
  ResetMove();
  Play();
}

void RigidbodyMover2D::ResetMove() {
  // When Reset returns false, listeners are called from inside SetPositions or Restart, before
  // Restart goes on to Play.
  if (!_walk.Reset(CurrentPosition(), _Speed)) DelegateOnReached();
}

zr::Vector2 RigidbodyMover2D::CurrentPosition() const {
  const zr::Vector3 p = _UseWorld ? transform().position() : transform().localPosition();
  return {p.x, p.y};
}

void RigidbodyMover2D::MoveStep(float deltaTime) {
  const auto setPosition = [this](zr::Vector2 pos) { SetPosition(pos); };
  const auto step = _walk.Advance(deltaTime, _Speed, _LoopMode, setPosition, DelegateOnReverse);
  if (!step) return;
  // Turned before Land, which receives the callback that can move the object: the direction is
  // measured from where it still stands.
  if (_NeedForward) AdjustForward(step->position);
  if (_walk.Land(*step, setPosition)) DelegateOnReached();
}

void RigidbodyMover2D::AdjustForward(zr::Vector2 targetPos) {
  zr::SceneObject* body = _bodyTransform.get();
  if (!body) return;
  const zr::Vector2 dir = targetPos - CurrentPosition();
  // A zero or non-finite direction gives no heading, so the model keeps its last rotation.
  if (!IsFinitePoint(dir) || dir == zr::Vector2::zero) return;
  const zr::Quaternion look = zr::Quaternion::LookRotation({dir.x, dir.y, 0}, _ForwardUpwards);
  zr::Transform& t = body->transform();
  // The fraction applies per step and is not scaled by time: at 0.5 a model 80 degrees off is
  // about 40 off after one step, at 1 it snaps, at 0 it does not turn.
  t.SetRotation(zr::Quaternion::Lerp(t.rotation(), look, zr::Mathf::Clamp01(_SmoothForward)));
}

void RigidbodyMover2D::SetPosition(zr::Vector2 pos) {
  zr::Vector2 world = pos;
  if (!_UseWorld) {
    // Local points are in the parent's space, like the object's own local position.
    const zr::Transform* parent = transform().parent();
    // The object's own local z goes in as well, because under a tilted parent it affects the world
    // x and y.
    const zr::Vector3 local{pos.x, pos.y, transform().localPosition().z};
    const zr::Vector3 w = parent ? parent->TransformPoint(local) : local;
    world = {w.x, w.y};
  }
  if (zr::Rigidbody2D* body = Body()) {
    body->MovePosition(world);
    return;
  }
  const zr::Vector3 now = transform().position();
  transform().SetPosition({world.x, world.y, now.z});
}

}  // namespace MardleLib
