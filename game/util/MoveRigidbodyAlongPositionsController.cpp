/*
 * Pushes a Rigidbody from point to point with a force that corrects its velocity step by step.
 * SetPositions has to come before Play, since it stores the points and looks up the body that the
 * steering and Stop act on. MoveStep advances the target index, then applies the force and turns
 * the object; a collision can set _mIsBound, which makes MoveStep return early until WaitBound
 * clears it.
 */
#include "game/util/MoveRigidbodyAlongPositionsController.h"

#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"

namespace MardleLib {

namespace {
constexpr float kReachDistance = 1.0f;
constexpr float kForceGain = 10.0f;
constexpr float kArrivedDrag = 5.0f;
constexpr float kTurnFactor = 0.8f;
constexpr float kBoundSeconds = 0.2f;
}  // namespace

void MoveRigidbodyAlongPositionsController::Fields(zr::FieldVisitor& f) {
  f("_ReverseRotation", _ReverseRotation);
  f("_TargetVelocity", _TargetVelocity);
  f("_NeedBounce", _NeedBounce);
}

// Needs a non-empty list, as it divides by the count. Adding count keeps the backward step from
// going negative: with 4 points, 0 leads to (0 - 1 + 4) % 4 = 3.
int MoveRigidbodyAlongPositionsController::Next(int index) const {
  const int count = static_cast<int>(_mTargetPositions.size());
  return _ReverseRotation ? (index - 1 + count) % count : (index + 1) % count;
}

void MoveRigidbodyAlongPositionsController::SetPositions(const std::vector<zr::Vector3>& positions,
                                                         bool needLoop, bool needInitializeTransform,
                                                         int startIndex) {
  _mRigidbody = GetComponent<zr::Rigidbody>();
  _mNeedLoop = needLoop;
  const float z = transform().position().z;
  _mTargetPositions.clear();
  for (const auto& p : positions) _mTargetPositions.push_back({p.x, p.y, z});
  const int count = static_cast<int>(_mTargetPositions.size());
  // Indices set in a stage are taken modulo the point count.
  _mCurrentTargetPositionIndex = count > 0 ? ((startIndex % count) + count) % count : 0;
  zr::Log::Info("MoveRigidbodyAlongPositionsController : startIndex " + std::to_string(startIndex));
  if (!needInitializeTransform || count == 0) return;
  const zr::Vector3 start = positions[_mCurrentTargetPositionIndex];
  const zr::Vector3 next = positions[Next(_mCurrentTargetPositionIndex)];
  const zr::Vector3 dir{next.x - start.x, next.y - start.y, 0};
  zr::Quaternion rotation = transform().rotation();
  if (dir != zr::Vector3::zero) rotation = zr::Quaternion::LookRotation(dir, transform().up());
  transform().SetPositionAndRotation(start, rotation);
}

void MoveRigidbodyAlongPositionsController::Play() {
  if (!_mTargetPositions.empty()) _mIsPlaying = true;
}

void MoveRigidbodyAlongPositionsController::Stop() {
  _mIsPlaying = false;
  if (zr::Rigidbody* body = _mRigidbody.get()) body->SetVelocity(zr::Vector3::zero);
}

void MoveRigidbodyAlongPositionsController::MoveStep() {
  if (!_mIsPlaying || _mIsBound) return;
  zr::Rigidbody* body = _mRigidbody.get();
  const int count = static_cast<int>(_mTargetPositions.size());
  if (!body || count == 0) return;
  const zr::Vector3 p = body->position();
  // Every point within reach at once: one round at most.
  for (int guard = 0;
       guard < count &&
       zr::Vector3::Distance(p, _mTargetPositions[_mCurrentTargetPositionIndex]) < kReachDistance;
       ++guard) {
    const int next = Next(_mCurrentTargetPositionIndex);
    // An index that jumps against the direction of travel has passed the list's end: 3 to 0
    // forwards, 0 to 3 backwards, with 4 points. A single point leads to itself and shows no jump,
    // so count == 1 is tested separately.
    const bool wrapped =
        _ReverseRotation ? next > _mCurrentTargetPositionIndex : next < _mCurrentTargetPositionIndex;
    _mCurrentTargetPositionIndex = next;
    if ((wrapped || count == 1) && !_mNeedLoop) {
      _mIsPlaying = false;
      body->SetDrag(kArrivedDrag);
      return;
    }
  }
  zr::Vector3 dir = _mTargetPositions[_mCurrentTargetPositionIndex] - p;
  // A vector too short to normalise becomes zero, and the force below then only brakes.
  dir = dir.magnitude() > 1e-5f ? dir.normalized() : zr::Vector3::zero;
  const zr::Vector3 v = body->velocity();
  // The force grows with the velocity error: moving along x at 5 with a target of 8, it is (8 - 5)
  // * 10 = 30. The wanted z velocity is 0, so drift along z is damped.
  body->AddForce({(dir.x * _TargetVelocity - v.x) * kForceGain, (dir.y * _TargetVelocity - v.y) * kForceGain,
                  -v.z * kForceGain},
                 zr::ForceMode::Force);
  const zr::Vector3 facing{dir.x, dir.y, 0};
  if (facing != zr::Vector3::zero)
    transform().SetRotation(zr::Quaternion::Lerp(
        transform().rotation(), zr::Quaternion::LookRotation(facing, transform().up()), kTurnFactor));
}

void MoveRigidbodyAlongPositionsController::OnCollisionEnter2D(const zr::Collision2D& collision) {
  // Raised before the checks, so hits are reported while stopped too, and a handler that calls
  // Stop prevents the bounce.
  DelegateOnHit(collision);
  if (!_NeedBounce || !_mIsPlaying) return;
  // Let the hit throw the body off its course for a moment.
  StopCoroutine(_mBoundRoutine);
  _mIsBound = true;
  // With the earlier wait stopped, only the new one clears the flag: hits at 0 s and 0.15 s
  // suspend the steering until about 0.35 s, not 0.2 s.
  _mBoundRoutine = StartCoroutine(WaitBound());
}

zr::Routine MoveRigidbodyAlongPositionsController::WaitBound() {
  co_await zr::WaitForSeconds(kBoundSeconds);
  _mIsBound = false;
}

}  // namespace MardleLib
