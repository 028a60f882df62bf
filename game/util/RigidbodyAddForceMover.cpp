/*
 * Steers physics bodies by force. Each FixedUpdate runs MoveStep, which picks a direction,
 * compares the wanted velocity with the body's own and pushes by the difference. The 2D mover
 * needs SetPositions before Play and walks an index through its copied list; the 3D mover needs
 * SetTarget before Play and reads the target's position afresh each step. Both can also turn a
 * separate body object through the shared Turn helper.
 */
#include "game/util/RigidbodyAddForceMover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace MardleLib {

namespace {

// Closer than this to a point counts as there.
constexpr float kReachDistance = 0.1f;
// How hard the steering pulls the velocity towards the wanted one.
constexpr float kForceGain = 10.0f;
// The drag a mover leaves on its body when it has arrived, so it brakes.
constexpr float kArrivedDrag = 5.0f;

// `smooth` is a share of the way per call, not a speed: 0 leaves the rotation alone, 0.5 blends
// half way to the goal, 1 or more snaps to it. A zero direction gives no heading to look along, so
// the old rotation stays.
void Turn(zr::SceneObject* body, const zr::Vector3& dir, const zr::Vector3& up, float smooth) {
  if (!body || dir == zr::Vector3::zero) return;
  zr::Transform& t = body->transform();
  t.SetRotation(
      zr::Quaternion::Lerp(t.rotation(), zr::Quaternion::LookRotation(dir, up), zr::Mathf::Clamp01(smooth)));
}

}  // namespace

// ------------------------------------------------------------------ 2D

void RigidbodyAddForceMover2D::Fields(zr::FieldVisitor& f) {
  f("_UseWorld", _UseWorld);
  f("_TargetVelocity", _TargetVelocity);
  f("_NeedForward", _NeedForward);
  f("_bodyTransform", _bodyTransform);
  f("_SmoothForward", _SmoothForward);
  f("_ForwardUpwards", _ForwardUpwards);
  f("_ReverseStart", _ReverseStart);
  f("_Fix", _Fix);
}

void RigidbodyAddForceMover2D::Start() { Body(); }

zr::Rigidbody2D* RigidbodyAddForceMover2D::Body() {
  // Looked up on first need and kept, so a call that comes before Start still finds the body.
  if (!_rigidbody) _rigidbody = GetComponent<zr::Rigidbody2D>();
  return _rigidbody.get();
}

zr::Vector2 RigidbodyAddForceMover2D::CurrentPosition() const {
  const zr::Vector3 p = _UseWorld ? transform().position() : transform().localPosition();
  return {p.x, p.y};
}

void RigidbodyAddForceMover2D::SetPositions(const std::vector<zr::Vector2>& positions) {
  _targetPositions = positions;
  if (_ReverseStart) std::reverse(_targetPositions.begin(), _targetPositions.end());
  const zr::Vector3 here = transform().position();
  for (auto& p : _targetPositions) {
    if (_Fix.X) p.x = here.x;
    if (_Fix.Y) p.y = here.y;
  }
  _hasPositions = true;
  ResetMove();
}

// Skips leading points equal to the start position but stops at the last one, so the index stays
// valid even if all points match. From (0,0) with points (0,0), (0,0), (3,0) it ends at index 2.
// An empty list leaves it at 0.
void RigidbodyAddForceMover2D::ResetMove() {
  _curTargetPositionIndex = 0;
  _fromPosition = CurrentPosition();
  const int count = static_cast<int>(_targetPositions.size());
  while (_curTargetPositionIndex < count - 1 && _targetPositions[_curTargetPositionIndex] == _fromPosition)
    ++_curTargetPositionIndex;
}

void RigidbodyAddForceMover2D::Play() {
  // The index is not touched, so Play after Stop carries on towards the same point; Restart is the
  // one that goes back.
  if (_hasPositions && !_targetPositions.empty()) _isPlaying = true;
}

void RigidbodyAddForceMover2D::Restart() {
  if (!_hasPositions) return;
  ResetMove();
  Play();
}

void RigidbodyAddForceMover2D::MoveStep() {
  if (!_isPlaying) return;
  zr::Rigidbody2D* body = Body();
  const int count = static_cast<int>(_targetPositions.size());
  if (!body || count == 0) return;
  _curTargetPositionIndex = std::clamp(_curTargetPositionIndex, 0, count - 1);
  const zr::Vector2 p = CurrentPosition();
  // Several close points can be passed in one step. At (0,0) with points (0.05,0), (0.08,0),
  // (2,0), the first two are within reach and the index moves from 0 to 2.
  while (zr::Vector2::Distance(p, _targetPositions[_curTargetPositionIndex]) < kReachDistance) {
    if (_curTargetPositionIndex == count - 1) {
      _isPlaying = false;
      // Back to the first point, so the next Play runs the list again.
      _curTargetPositionIndex = 0;
      body->SetDrag(kArrivedDrag);
      return;
    }
    ++_curTargetPositionIndex;
  }
  const zr::Vector2 delta = _targetPositions[_curTargetPositionIndex] - p;
  const float distance = delta.magnitude();
  const zr::Vector2 dir = distance > 1e-5f ? delta / distance : zr::Vector2::zero;
  // The force shrinks as the velocity nears the wanted one and also cancels sideways drift. With
  // dir (1,0) and target velocity 8, a body at (3,0) gets (50,0), and one at (8,2) gets (0,-20).
  body->AddForce((dir * _TargetVelocity - body->velocity()) * kForceGain, zr::ForceMode2D::Force);
  if (_NeedForward) Turn(_bodyTransform.get(), {dir.x, dir.y, 0}, _ForwardUpwards, _SmoothForward);
}

// ------------------------------------------------------------------ 3D

void RigidbodyAddForceMover3D::Fields(zr::FieldVisitor& f) {
  f("_UseWorld", _UseWorld);
  f("_TargetVelocity", _TargetVelocity);
  f("_MoveForceMultiplier", _MoveForceMultiplier);
  f("_NeedForward", _NeedForward);
  f("_bodyTransform", _bodyTransform);
  f("_SmoothForward", _SmoothForward);
  f("_ForwardUpwards", _ForwardUpwards);
  f("_Fix", _Fix);
}

void RigidbodyAddForceMover3D::Start() { Body(); }

zr::Rigidbody* RigidbodyAddForceMover3D::Body() {
  if (!_rigidbody) _rigidbody = GetComponent<zr::Rigidbody>();
  return _rigidbody.get();
}

void RigidbodyAddForceMover3D::SetTarget(zr::SceneObject* target) { _targetTransform = target; }

void RigidbodyAddForceMover3D::Play() {
  if (!_targetTransform) return;
  _isPlaying = true;
  // Stop leaves the body kinematic, and forces do not move a kinematic body.
  if (zr::Rigidbody* body = Body()) body->SetIsKinematic(false);
}

void RigidbodyAddForceMover3D::Stop() {
  _isPlaying = false;
  if (zr::Rigidbody* body = Body()) {
    // A kinematic body's velocity is its move's: zero it while it is still dynamic.
    body->SetVelocity(zr::Vector3::zero);
    body->SetIsKinematic(true);
  }
}

void RigidbodyAddForceMover3D::MoveStep() {
  if (!_isPlaying) return;
  zr::Rigidbody* body = Body();
  zr::SceneObject* target = _targetTransform.get();
  if (!body || !target) return;
  const zr::Vector3 d = _UseWorld ? target->transform().position() - transform().position()
                                  : target->transform().localPosition() - transform().localPosition();
  // Compares squared length, so near means closer than about 1.41 units. The flag is a latch: once
  // set it survives Stop, Play and a new target.
  if (!_isApproachTarget && d.sqrMagnitude() < 2.0f) _isApproachTarget = true;
  zr::Vector3 dir = transform().forward();
  // On top of the target the direction is zero, so the force below becomes a pure brake against
  // the current velocity.
  if (_isApproachTarget) dir = d.magnitude() > 1e-5f ? d.normalized() : zr::Vector3::zero;
  zr::Vector3 force = (dir * _TargetVelocity - body->velocity()) * _MoveForceMultiplier;
  // Fixing an axis removes the push along it, not the velocity the body already has there.
  if (_Fix.X) force.x = 0;
  if (_Fix.Y) force.y = 0;
  if (_Fix.Z) force.z = 0;
  body->AddForce(force, zr::ForceMode::Force);
  if (_NeedForward && _isApproachTarget) Turn(_bodyTransform.get(), dir, _ForwardUpwards, _SmoothForward);
}

}  // namespace MardleLib
