#pragma once
// What the player presenter drives on the rider's template: the body (contacts,
// letting go, damage feedback, rewind, stillness), and the death, clear,
// knock-back and hit-particle presentations.
#include "engine/math/Vector3.h"
#include "engine/rx/Observable.h"
#include "game/ingame/const/CollisionHitData.h"
#include "game/ingame/const/DeadType.h"

namespace zr {
class SceneObject;
class Transform;
}  // namespace zr

namespace App::Game::View {

class IHumanBodyView {
 public:
  virtual ~IHumanBodyView() = default;
  // Every contact of every body part.
  virtual zr::Observable<Const::CollisionHitData> ObservableOnHitParts() const = 0;
  virtual bool NeedDead() const = 0;
  virtual zr::Transform& GetTransform() = 0;
  // The ride starts: the body parts start recording their pose.
  virtual void PlayStart() = 0;
  // Lets go of the handle.
  virtual void Fall() = 0;
  // Damage sound and vibration.
  virtual void Damage() = 0;
  // Collisions off; every part glides back to its pose at the ride's start.
  virtual void Rewind(float duration) = 0;
  // Sum over the body's physics bodies of their squared speeds.
  virtual float GetVelocitySqrMagnitude() const = 0;
};

class IHumanDeadView {
 public:
  virtual ~IHumanDeadView() = default;
  virtual void Execute(Const::kDeadType deadType) = 0;
};

class IHumanClearView {
 public:
  virtual ~IHumanClearView() = default;
  virtual void Execute() = 0;
};

// Handed to the stage objects the rider touches, so traps can knock him back.
class IHumanBlowAwayView {
 public:
  virtual ~IHumanBlowAwayView() = default;
  // `force` as an impulse on the rider's bodies.
  virtual void Execute(const zr::Vector3& force) = 0;
};

class IHumanHitEffectView {
 public:
  virtual ~IHumanHitEffectView() = default;
  // hitObj: what was touched; partsObj: the rider's body part.
  virtual void Execute(zr::SceneObject* hitObj, zr::SceneObject* partsObj,
                       const zr::Vector3& contactPoint) = 0;
};

}  // namespace App::Game::View
