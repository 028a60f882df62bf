#pragma once
// Steers its object's Rigidbody round a list of points in the x-y plane by
// force, turning it the way it goes: past each point (within 1 unit) the
// next one becomes the target, and at the end it starts over (with needLoop)
// or brakes. With _NeedBounce, a 2D collision lets the body bounce freely
// for 0.2 s before the steering takes hold again; every 2D collision that
// enters goes to DelegateOnHit.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/Collision2D.h"
#include "game/util/MulticastDelegate.h"

namespace zr {
class Rigidbody;
}

namespace MardleLib {

class MoveRigidbodyAlongPositionsController : public zr::Component, public zr::ICollisionHandler2D {
  ZR_COMPONENT(MoveRigidbodyAlongPositionsController)
 public:
  void Fields(zr::FieldVisitor& f) override;

  // Stores the points (their x and y, at the object's z), starting at
  // `startIndex`; with needInitializeTransform the object is put on that
  // point facing the next one. Does not move.
  void SetPositions(const std::vector<zr::Vector3>& positions, bool needLoop, bool needInitializeTransform,
                    int startIndex);
  void Play();
  void Resume() { Play(); }
  // Stops moving and stops the body.
  void Stop();
  void Pause() { Stop(); }

  bool isPlaying() const { return _mIsPlaying; }
  bool isBound() const { return _mIsBound; }
  int CurrentTargetPositionIndex() const { return _mCurrentTargetPositionIndex; }
  void MoveStep();

  bool _ReverseRotation = false;
  float _TargetVelocity = 8.0f;
  bool _NeedBounce = true;

  MulticastDelegate<const zr::Collision2D&> DelegateOnHit;

  void OnCollisionEnter2D(const zr::Collision2D& collision) override;

 protected:
  void FixedUpdate() override { MoveStep(); }

 private:
  zr::Routine WaitBound();
  int Next(int index) const;

  zr::Ref<zr::Rigidbody> _mRigidbody;
  std::vector<zr::Vector3> _mTargetPositions;
  bool _mIsPlaying = false;
  int _mCurrentTargetPositionIndex = 0;
  bool _mNeedLoop = false;
  bool _mIsBound = false;
  zr::RoutineHandle _mBoundRoutine;
};

}  // namespace MardleLib
