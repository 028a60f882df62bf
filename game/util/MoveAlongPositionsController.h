#pragma once
// Moves its object through an ordered list of points at a constant speed,
// optionally turning it to face the way it goes, and reports the end of the
// path. Distance left over at a point is carried into the next segments in
// the same step, so a fast mover loses no time at corners.
//
//   auto* mover = object->AddComponent<MoveAlongPositionsController>();
//   mover->DelegateOnReached += [] { ... };
//   mover->SetPositions(path);
//   mover->Play();
//
// With _UseRigidbody the object's Rigidbody (kinematic, for proper contacts)
// is moved in the fixed step; otherwise the transform moves every frame.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/util/MulticastDelegate.h"
#include "game/util/PathWalk.h"

namespace zr {
class Rigidbody;
}

namespace MardleLib {

class MoveAlongPositionsController : public zr::Component {
  ZR_COMPONENT(MoveAlongPositionsController)
 public:
  ZR_ENUM_IN_CLASS(kLoopMode, int, None = 0, Loop = 1, Reverse = 2)

  void Fields(zr::FieldVisitor& f) override;

  // Stores the path (reversed with _ReverseStart), goes back to its start
  // and, with NeedForward, faces the path's second point. Does not move.
  void SetPositions(const std::vector<zr::Vector3>& positions);
  void Play();
  void Resume() { Play(); }
  void Stop() { _walk.playing = false; }
  void Pause() { Stop(); }
  // Back to the start of the stored path, measured from where the object is now, and moving.
  void Restart();

  void SetSpeed(float speed) { Speed = speed; }
  float GetSpeed() const { return Speed; }

  // The current position followed by the points still ahead, in index order.
  std::vector<zr::Vector3> GetRestPositions() const;
  // The last stored point (zero without a path).
  zr::Vector3 ReachPoint() const;
  int CurrentTargetPositionIndex() const { return _walk.index; }

  bool isPlaying() const { return _walk.playing; }
  bool hasPositions() const { return _walk.points.has_value(); }
  bool isDirectionPlus() const { return _walk.directionPlus; }

  // One move of `deltaTime` seconds; the frame or the fixed step calls it.
  void MoveStep(float deltaTime);

  // Per-object settings.
  bool _UseWorld = true;
  bool _UseRigidbody = false;
  float Speed = 5.0f;
  bool NeedForward = false;
  kLoopMode _LoopMode = kLoopMode::None;
  float _SmoothForward = 0.5f;
  zr::Vector3 _ForwardUpwards{0, 1, 0};
  bool _IgnoreY = false;
  bool _ReverseStart = false;

  // The end of the path; in Loop and Reverse mode never raised by moving.
  MulticastDelegate<> DelegateOnReached;
  // Reverse mode: false when the last point turns the object back, true
  // when point 0 turns it forward again.
  MulticastDelegate<bool> DelegateOnReverse;

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void ResetMove();
  zr::Vector3 CurrentPosition() const;
  void AdjustFoward(const zr::Vector3& targetPos);
  void SetPosition(zr::Vector3 pos);
  zr::Rigidbody* Body();

  PathWalk<zr::Vector3> _walk;
  zr::Ref<zr::Rigidbody> _mRigidbody;
  bool _mRigidbodyLookedUp = false;
};

}  // namespace MardleLib
