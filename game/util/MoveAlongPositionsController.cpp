/*
 * Drives an object along a stored path: _walk keeps the progress, while the code here places,
 * turns and reports. A path is set first, then played; a step gets its next move from _walk, turns
 * the object towards it, lands it and raises DelegateOnReached when Land reports the end.
 * Positions are in world or local space according to _UseWorld, and go through the Rigidbody if
 * one is in use, otherwise through the transform.
 */
#include "game/util/MoveAlongPositionsController.h"

#include <algorithm>
#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"

namespace MardleLib {

void MoveAlongPositionsController::Fields(zr::FieldVisitor& f) {
  f("_UseWorld", _UseWorld);
  f("_UseRigidbody", _UseRigidbody);
  f("Speed", Speed);
  f("NeedForward", NeedForward);
  f("_LoopMode", _LoopMode);
  f("_SmoothForward", _SmoothForward);
  f("_ForwardUpwards", _ForwardUpwards);
  f("_IgnoreY", _IgnoreY);
  f("_ReverseStart", _ReverseStart);
}

void MoveAlongPositionsController::Start() { Body(); }

// The lookup runs once, so a missing Rigidbody is warned about a single time; from then on null
// sends the callers to the transform.
zr::Rigidbody* MoveAlongPositionsController::Body() {
  if (!_UseRigidbody) return nullptr;
  if (!_mRigidbodyLookedUp) {
    _mRigidbodyLookedUp = true;
    _mRigidbody = GetComponent<zr::Rigidbody>();
    if (!_mRigidbody)
      zr::Log::Warning("MoveAlongPositionsController '" + sceneObject().name() +
                       "': _UseRigidbody is set but the object has no Rigidbody; moving its transform");
  }
  return _mRigidbody.get();
}

void MoveAlongPositionsController::Update() {
  if (!_UseRigidbody) MoveStep(zr::Time::deltaTime());
}

// Chosen by the setting alone: if no Rigidbody was found, the transform is still moved from here.
void MoveAlongPositionsController::FixedUpdate() {
  if (_UseRigidbody) MoveStep(zr::Time::deltaTime());
}

void MoveAlongPositionsController::SetPositions(const std::vector<zr::Vector3>& positions) {
  std::vector<zr::Vector3> stored = positions;
  if (_ReverseStart) std::reverse(stored.begin(), stored.end());
  _walk.points = stored;
  // ResetMove can raise DelegateOnReached, so a handler may run before this call returns. The
  // facing below reads the local copy, which a path set by that handler does not change.
  ResetMove();
  // The facing needs two points; a shorter path faces its only point, if any.
  if (NeedForward && !stored.empty()) AdjustFoward(stored[std::min<size_t>(1, stored.size() - 1)]);
}

void MoveAlongPositionsController::Play() {
  if (_walk.points) _walk.playing = true;
}

void MoveAlongPositionsController::Restart() {
  if (!_walk.points) return;
  ResetMove();
  Play();
}

void MoveAlongPositionsController::ResetMove() {
  if (!_walk.Reset(CurrentPosition(), Speed)) DelegateOnReached();
}

zr::Vector3 MoveAlongPositionsController::CurrentPosition() const {
  return _UseWorld ? transform().position() : transform().localPosition();
}

void MoveAlongPositionsController::MoveStep(float deltaTime) {
  const auto setPosition = [this](const zr::Vector3& pos) { SetPosition(pos); };
  const auto step = _walk.Advance(deltaTime, Speed, _LoopMode, setPosition, DelegateOnReverse);
  if (!step) return;
  // Turning comes before Land because AdjustFoward measures the direction from the current
  // position.
  if (NeedForward) AdjustFoward(step->position);
  if (_walk.Land(*step, setPosition)) DelegateOnReached();
}

void MoveAlongPositionsController::AdjustFoward(const zr::Vector3& targetPos) {
  const zr::Vector3 dir = targetPos - CurrentPosition();
  // A zero direction, as when already on the point, gives no facing, so the rotation stays.
  if (!IsFinitePoint(dir) || dir == zr::Vector3::zero) return;
  // _SmoothForward is the share of the turn made per call, not per second: 0.5 goes halfway, 1
  // faces the target at once, 0 keeps the old rotation.
  const zr::Quaternion look = zr::Quaternion::LookRotation(dir, _ForwardUpwards);
  const zr::Quaternion rotation =
      zr::Quaternion::Lerp(transform().rotation(), look, zr::Mathf::Clamp01(_SmoothForward));
  if (zr::Rigidbody* body = Body())
    body->SetRotation(rotation);
  else
    transform().SetRotation(rotation);
}

void MoveAlongPositionsController::SetPosition(zr::Vector3 pos) {
  if (_IgnoreY) pos.y = CurrentPosition().y;
  zr::Rigidbody* body = Body();
  if (_UseWorld) {
    if (body)
      body->MovePosition(pos);
    else
      transform().SetPosition(pos);
    return;
  }
  if (!body) {
    transform().SetLocalPosition(pos);
    return;
  }
  // The body moves in world space: the local point is taken through the parent.
  const zr::Transform* parent = transform().parent();
  body->MovePosition(parent ? parent->TransformPoint(pos) : pos);
}

std::vector<zr::Vector3> MoveAlongPositionsController::GetRestPositions() const {
  std::vector<zr::Vector3> rest{CurrentPosition()};
  if (_walk.points) {
    const auto& points = *_walk.points;
    // Index 2 in a path of 4 gives the current position, then points 2 and 3; an index past the
    // end gives the current position alone.
    for (size_t i = static_cast<size_t>(std::max(0, _walk.index)); i < points.size(); ++i)
      rest.push_back(points[i]);
  }
  return rest;
}

zr::Vector3 MoveAlongPositionsController::ReachPoint() const {
  if (!_walk.points || _walk.points->empty()) return zr::Vector3::zero;
  return _walk.points->back();
}

}  // namespace MardleLib
