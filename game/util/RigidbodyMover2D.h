#pragma once
// The path follower for a 2D physics body: moves its object's Rigidbody2D
// (kinematic, for proper contacts) through 2D points at a constant speed in
// the physics step, carrying distance through corners, with the same loop
// modes and callbacks as MoveAlongPositionsController. With _NeedForward it
// turns _bodyTransform (a model under the body, say) the way it goes.
//
//   auto* mover = object->AddComponent<RigidbodyMover2D>();
//   mover->SetPositions({{0, 0}, {4, 0}, {4, 3}});
//   mover->Play();
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/util/IMover.h"
#include "game/util/MulticastDelegate.h"
#include "game/util/PathWalk.h"

namespace zr {
class Rigidbody2D;
}

namespace MardleLib {

class RigidbodyMover2D : public zr::Component, public IMover2D {
  ZR_COMPONENT(RigidbodyMover2D)
 public:
  ZR_ENUM_IN_CLASS(kLoopMode, int, None = 0, Loop = 1, Reverse = 2)
  using Fix = Fix2;

  void Fields(zr::FieldVisitor& f) override;

  // Stores the points (reversed with _ReverseStart; fixed axes take the
  // object's world position now) and goes back to their start. Does not move.
  void SetPositions(const std::vector<zr::Vector2>& positions) override;
  void Play() override;
  void Resume() override { Play(); }
  void Stop() override { _walk.playing = false; }
  void Pause() override { Stop(); }
  void Restart() override;
  void SetSpeed(float speed) { _Speed = speed; }
  float GetSpeed() const { return _Speed; }

  bool isPlaying() const { return _walk.playing; }
  int CurrentTargetPositionIndex() const { return _walk.index; }
  const std::optional<std::vector<zr::Vector2>>& targetPositions() const { return _walk.points; }

  // One move of `deltaTime` seconds; the physics step calls it.
  void MoveStep(float deltaTime);

  bool _UseWorld = true;
  float _Speed = 5.0f;
  bool _NeedForward = false;
  zr::Ref<zr::SceneObject> _bodyTransform;
  kLoopMode _LoopMode = kLoopMode::None;
  float _SmoothForward = 0.5f;
  zr::Vector3 _ForwardUpwards{0, 1, 0};
  bool _ReverseStart = false;
  Fix _Fix;

  MulticastDelegate<> DelegateOnReached;
  MulticastDelegate<bool> DelegateOnReverse;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void ResetMove();
  zr::Vector2 CurrentPosition() const;
  void AdjustForward(zr::Vector2 targetPos);
  void SetPosition(zr::Vector2 pos);
  zr::Rigidbody2D* Body();

  PathWalk<zr::Vector2> _walk;
  zr::Ref<zr::Rigidbody2D> _rigidbody;
  bool _rigidbodyLookedUp = false;
};

}  // namespace MardleLib
