#include "game/util/MoveAlongPositionsController.h"

#include <algorithm>
#include <cmath>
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

namespace {

bool HasNaN(const zr::Vector3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }
bool IsFinite(const zr::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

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

void MoveAlongPositionsController::FixedUpdate() {
  if (_UseRigidbody) MoveStep(zr::Time::deltaTime());
}

void MoveAlongPositionsController::SetPositions(const std::vector<zr::Vector3>& positions) {
  std::vector<zr::Vector3> stored = positions;
  if (_ReverseStart) std::reverse(stored.begin(), stored.end());
  _mTargetPositions = stored;
  ResetMove();
  // The facing needs two points; a shorter path faces its only point, if any.
  if (NeedForward && !stored.empty()) AdjustFoward(stored[std::min<size_t>(1, stored.size() - 1)]);
}

void MoveAlongPositionsController::Play() {
  if (_mTargetPositions) _mIsPlaying = true;
}

void MoveAlongPositionsController::Restart() {
  if (!_mTargetPositions) return;
  ResetMove();
  Play();
}

void MoveAlongPositionsController::ResetMove() {
  ++_mPathVersion;
  _mCurrentTargetPositionIndex = 0;
  _mFromPosition = CurrentPosition();
  if (_mTargetPositions) {
    const auto& points = *_mTargetPositions;
    const int count = static_cast<int>(points.size());
    while (_mCurrentTargetPositionIndex < count) {
      const float distance = zr::Vector3::Distance(_mFromPosition, points[_mCurrentTargetPositionIndex]);
      // Not "<= 0": a point at an unmeasurable (NaN) distance is skipped too.
      if (distance > 0) {
        _mElapsedMoveTime = 0;
        _mTotalMoveTime = distance / Speed;
        return;
      }
      ++_mCurrentTargetPositionIndex;
    }
  }
  // Nothing to travel to: the path is done before it began.
  _mTargetPositions.reset();
  _mIsPlaying = false;
  DelegateOnReached();
}

zr::Vector3 MoveAlongPositionsController::CurrentPosition() const {
  return _UseWorld ? transform().position() : transform().localPosition();
}

float MoveAlongPositionsController::CycleLength() const {
  const auto& points = *_mTargetPositions;
  float length = 0;
  for (size_t i = 1; i < points.size(); ++i) length += zr::Vector3::Distance(points[i - 1], points[i]);
  if (_LoopMode == kLoopMode::Loop) return length + zr::Vector3::Distance(points.back(), points.front());
  return 2 * length;
}

void MoveAlongPositionsController::MoveStep(float deltaTime) {
  if (!_mIsPlaying || !_mTargetPositions) return;
  if (!std::isfinite(deltaTime) || deltaTime < 0) return;
  const auto& points = *_mTargetPositions;
  const int count = static_cast<int>(points.size());
  if (_mCurrentTargetPositionIndex < 0 || _mCurrentTargetPositionIndex >= count) return;

  _mElapsedMoveTime += deltaTime;
  const float rate = _mElapsedMoveTime / _mTotalMoveTime;
  const zr::Vector3& target = points[_mCurrentTargetPositionIndex];
  zr::Vector3 newPosition;
  bool ended = false;  // the path finished in this step
  if (!IsFinite(target)) {
    // A point that cannot be interpolated towards; the checks below refuse it.
    newPosition = target;
  } else if (rate < 1) {
    newPosition = zr::Vector3::Lerp(_mFromPosition, target, rate);
  } else {
    float carry = (rate - 1) * zr::Vector3::Distance(_mFromPosition, target);
    if (!std::isfinite(carry)) carry = 0;
    int segmentsPassed = 0;
    const int version = _mPathVersion;
    for (;;) {
      const int prev = _mCurrentTargetPositionIndex;
      int next = prev;
      if (_mIsDirectionPlus) {
        if (prev + 1 < count) {
          next = prev + 1;
        } else if (_LoopMode == kLoopMode::Loop && count > 1) {
          next = 0;
        } else if (_LoopMode == kLoopMode::Reverse && count > 1) {
          _mIsDirectionPlus = false;
          DelegateOnReverse(false);
          // A handler that gave a new path has set everything up for it.
          if (version != _mPathVersion) return;
          next = prev - 1;
        } else {
          // The end of the path (a one-point path cannot loop or turn).
          _mIsPlaying = false;
          ended = true;
          newPosition = points[count - 1];
          break;
        }
      } else if (prev > 0) {
        next = prev - 1;
      } else if (count > 1) {
        _mIsDirectionPlus = true;
        DelegateOnReverse(true);
        if (version != _mPathVersion) return;
        next = 1;
      } else {
        _mIsPlaying = false;
        ended = true;
        newPosition = points[0];
        break;
      }

      _mCurrentTargetPositionIndex = next;
      const zr::Vector3& from = points[prev];
      const zr::Vector3& to = points[next];
      if (!IsFinite(to)) {
        // Arrived at `from`; what lies beyond cannot be travelled towards.
        SetPosition(from);
        _mFromPosition = from;
        newPosition = to;
        break;
      }
      const float segment = zr::Vector3::Distance(from, to);
      if (segment > carry) {
        _mFromPosition = zr::Vector3::Lerp(from, to, carry / segment);
        _mElapsedMoveTime = 0;
        _mTotalMoveTime = zr::Vector3::Distance(_mFromPosition, to) / Speed;
        newPosition = _mFromPosition;
        break;
      }
      SetPosition(to);
      _mFromPosition = to;
      carry -= segment;

      // A looping path longer rounds than the carry covers: skip whole rounds
      // (they end where they began); a round of no length ends the move.
      if (++segmentsPassed > 2 * count + 2) {
        segmentsPassed = 0;
        const float cycle = CycleLength();
        if (!(cycle > 0) || !std::isfinite(cycle)) {
          _mIsPlaying = false;
          ended = true;
          newPosition = to;
          break;
        }
        carry = std::fmod(carry, cycle);
      }
    }
  }

  if (NeedForward) AdjustFoward(newPosition);

  if (!IsFinite(newPosition) && !HasNaN(newPosition)) {
    // Infinitely far: refused, and the path counts as finished.
    _mIsPlaying = false;
    DelegateOnReached();
    return;
  }
  if (HasNaN(newPosition)) return;
  SetPosition(newPosition);
  if (ended) DelegateOnReached();
}

void MoveAlongPositionsController::AdjustFoward(const zr::Vector3& targetPos) {
  const zr::Vector3 dir = targetPos - CurrentPosition();
  if (!IsFinite(dir) || dir == zr::Vector3::zero) return;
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
  if (_mTargetPositions) {
    const auto& points = *_mTargetPositions;
    for (size_t i = static_cast<size_t>(std::max(0, _mCurrentTargetPositionIndex)); i < points.size(); ++i)
      rest.push_back(points[i]);
  }
  return rest;
}

zr::Vector3 MoveAlongPositionsController::ReachPoint() const {
  if (!_mTargetPositions || _mTargetPositions->empty()) return zr::Vector3::zero;
  return _mTargetPositions->back();
}

}  // namespace MardleLib
