#pragma once
// Force-steered movers: each physics step they push their body's velocity
// towards a wanted one, so the body still collides, bounces and is pushed.
// RigidbodyAddForceMover2D chases a list of 2D points and brakes at the last
// one; RigidbodyAddForceMover3D chases a target object, heading straight
// ahead until it first comes near it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/util/IMover.h"
#include "game/util/MulticastDelegate.h"

namespace zr {
class Rigidbody;
class Rigidbody2D;
}  // namespace zr

namespace MardleLib {

class RigidbodyAddForceMover2D : public zr::Component, public IMover2D {
  ZR_COMPONENT(RigidbodyAddForceMover2D)
 public:
  using Fix = Fix2;
  void Fields(zr::FieldVisitor& f) override;

  void SetPositions(const std::vector<zr::Vector2>& positions) override;
  void Play() override;
  void Resume() override { Play(); }
  void Stop() override { _isPlaying = false; }
  void Pause() override { Stop(); }
  void Restart() override;

  bool isPlaying() const { return _isPlaying; }
  int CurrentTargetPositionIndex() const { return _curTargetPositionIndex; }
  // One physics step's steering.
  void MoveStep();

  bool _UseWorld = true;
  float _TargetVelocity = 8.0f;
  bool _NeedForward = false;
  zr::Ref<zr::SceneObject> _bodyTransform;
  float _SmoothForward = 0.5f;
  zr::Vector3 _ForwardUpwards{0, 1, 0};
  bool _ReverseStart = false;
  Fix _Fix;

  // Declared for users; the steering itself raises neither.
  MulticastDelegate<> DelegateOnReached;
  MulticastDelegate<bool> DelegateOnReverse;

 protected:
  void Start() override;
  void FixedUpdate() override { MoveStep(); }

 private:
  void ResetMove();
  zr::Vector2 CurrentPosition() const;
  zr::Rigidbody2D* Body();

  float _elapsedMoveTime = 0;
  float _totalMoveTime = 0;
  std::vector<zr::Vector2> _targetPositions;
  bool _hasPositions = false;
  zr::Vector2 _fromPosition;
  bool _isPlaying = false;
  int _curTargetPositionIndex = 0;
  bool _isDirectionPlus = true;
  zr::Ref<zr::Rigidbody2D> _rigidbody;
};

class RigidbodyAddForceMover3D : public zr::Component, public IMover3D {
  ZR_COMPONENT(RigidbodyAddForceMover3D)
 public:
  using Fix = Fix3;
  void Fields(zr::FieldVisitor& f) override;

  void SetTarget(zr::SceneObject* target) override;
  // The body turns dynamic and the chase goes on (only with a target).
  void Play() override;
  void Resume() override { Play(); }
  // The body turns kinematic and stops dead.
  void Stop() override;
  void Pause() override { Stop(); }

  bool isPlaying() const { return _isPlaying; }
  bool isApproachTarget() const { return _isApproachTarget; }
  void MoveStep();

  bool _UseWorld = true;
  float _TargetVelocity = 3.0f;
  float _MoveForceMultiplier = 4.0f;
  bool _NeedForward = false;
  zr::Ref<zr::SceneObject> _bodyTransform;
  float _SmoothForward = 0.5f;
  zr::Vector3 _ForwardUpwards{0, 1, 0};
  Fix _Fix;

 protected:
  void Start() override;
  void FixedUpdate() override { MoveStep(); }

 private:
  zr::Rigidbody* Body();

  bool _isPlaying = false;
  zr::Ref<zr::Rigidbody> _rigidbody;
  zr::Ref<zr::SceneObject> _targetTransform;
  bool _isApproachTarget = false;
};

}  // namespace MardleLib
