#include "game/util/RigidbodyMover2D.h"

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
#include "engine/physics2d/Rigidbody2D.h"

namespace MardleLib {

namespace {

bool HasNaN(zr::Vector2 v) { return std::isnan(v.x) || std::isnan(v.y); }
bool IsFinite(zr::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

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
  for (auto& p : stored) {
    if (_Fix.X) p.x = here.x;
    if (_Fix.Y) p.y = here.y;
  }
  _targetPositions = std::move(stored);
  ResetMove();
}

void RigidbodyMover2D::Play() {
  if (_targetPositions) _isPlaying = true;
}

void RigidbodyMover2D::Restart() {
  if (!_targetPositions) return;
  ResetMove();
  Play();
}

void RigidbodyMover2D::ResetMove() {
  ++_pathVersion;
  _curTargetPositionIndex = 0;
  _fromPosition = CurrentPosition();
  if (_targetPositions) {
    const auto& points = *_targetPositions;
    const int count = static_cast<int>(points.size());
    while (_curTargetPositionIndex < count) {
      const float distance = zr::Vector2::Distance(_fromPosition, points[_curTargetPositionIndex]);
      if (distance > 0) {
        _elapsedMoveTime = 0;
        _totalMoveTime = distance / _Speed;
        return;
      }
      ++_curTargetPositionIndex;
    }
  }
  _targetPositions.reset();
  _isPlaying = false;
  DelegateOnReached();
}

zr::Vector2 RigidbodyMover2D::CurrentPosition() const {
  const zr::Vector3 p = _UseWorld ? transform().position() : transform().localPosition();
  return {p.x, p.y};
}

float RigidbodyMover2D::CycleLength() const {
  const auto& points = *_targetPositions;
  float length = 0;
  for (size_t i = 1; i < points.size(); ++i) length += zr::Vector2::Distance(points[i - 1], points[i]);
  if (_LoopMode == kLoopMode::Loop) return length + zr::Vector2::Distance(points.back(), points.front());
  return 2 * length;
}

void RigidbodyMover2D::MoveStep(float deltaTime) {
  if (!_isPlaying || !_targetPositions) return;
  if (!std::isfinite(deltaTime) || deltaTime < 0) return;
  const auto& points = *_targetPositions;
  const int count = static_cast<int>(points.size());
  if (_curTargetPositionIndex < 0 || _curTargetPositionIndex >= count) return;

  _elapsedMoveTime += deltaTime;
  const float rate = _elapsedMoveTime / _totalMoveTime;
  const zr::Vector2 target = points[_curTargetPositionIndex];
  zr::Vector2 newPosition;
  bool ended = false;
  if (!IsFinite(target)) {
    newPosition = target;
  } else if (rate < 1) {
    newPosition = zr::Vector2::Lerp(_fromPosition, target, rate);
  } else {
    float carry = (rate - 1) * zr::Vector2::Distance(_fromPosition, target);
    if (!std::isfinite(carry)) carry = 0;
    int segmentsPassed = 0;
    const int version = _pathVersion;
    for (;;) {
      const int prev = _curTargetPositionIndex;
      int next = prev;
      if (_isDirectionPlus) {
        if (prev + 1 < count) {
          next = prev + 1;
        } else if (_LoopMode == kLoopMode::Loop && count > 1) {
          next = 0;
        } else if (_LoopMode == kLoopMode::Reverse && count > 1) {
          _isDirectionPlus = false;
          DelegateOnReverse(false);
          if (version != _pathVersion) return;
          next = prev - 1;
        } else {
          _isPlaying = false;
          ended = true;
          newPosition = points[count - 1];
          break;
        }
      } else if (prev > 0) {
        next = prev - 1;
      } else if (count > 1) {
        _isDirectionPlus = true;
        DelegateOnReverse(true);
        if (version != _pathVersion) return;
        next = 1;
      } else {
        _isPlaying = false;
        ended = true;
        newPosition = points[0];
        break;
      }

      _curTargetPositionIndex = next;
      const zr::Vector2 from = points[prev];
      const zr::Vector2 to = points[next];
      if (!IsFinite(to)) {
        SetPosition(from);
        _fromPosition = from;
        newPosition = to;
        break;
      }
      const float segment = zr::Vector2::Distance(from, to);
      if (segment > carry) {
        _fromPosition = zr::Vector2::Lerp(from, to, carry / segment);
        _elapsedMoveTime = 0;
        _totalMoveTime = zr::Vector2::Distance(_fromPosition, to) / _Speed;
        newPosition = _fromPosition;
        break;
      }
      SetPosition(to);
      _fromPosition = to;
      carry -= segment;
      if (++segmentsPassed > 2 * count + 2) {
        segmentsPassed = 0;
        const float cycle = CycleLength();
        if (!(cycle > 0) || !std::isfinite(cycle)) {
          _isPlaying = false;
          ended = true;
          newPosition = to;
          break;
        }
        carry = std::fmod(carry, cycle);
      }
    }
  }

  if (_NeedForward) AdjustForward(newPosition);

  if (!IsFinite(newPosition) && !HasNaN(newPosition)) {
    _isPlaying = false;
    DelegateOnReached();
    return;
  }
  if (HasNaN(newPosition)) return;
  SetPosition(newPosition);
  if (ended) DelegateOnReached();
}

void RigidbodyMover2D::AdjustForward(zr::Vector2 targetPos) {
  zr::SceneObject* body = _bodyTransform.get();
  if (!body) return;
  const zr::Vector2 dir = targetPos - CurrentPosition();
  if (!IsFinite(dir) || dir == zr::Vector2::zero) return;
  const zr::Quaternion look = zr::Quaternion::LookRotation({dir.x, dir.y, 0}, _ForwardUpwards);
  zr::Transform& t = body->transform();
  t.SetRotation(zr::Quaternion::Lerp(t.rotation(), look, zr::Mathf::Clamp01(_SmoothForward)));
}

void RigidbodyMover2D::SetPosition(zr::Vector2 pos) {
  zr::Vector2 world = pos;
  if (!_UseWorld) {
    // Local points are in the parent's space, like the object's own local position.
    const zr::Transform* parent = transform().parent();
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
