#pragma once
// Traps whose whole story is how they hurt and, for some, one reaction to
// the touch: blow-away fans, bombs, explosions, sharks, spikes and the plain
// trap whose hurt a stage maker sets.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/ingame/view/IStageTrapView.h"
#include "game/ingame/view/trap/StageObjectViewBase.h"

namespace zr {
class ParticleSystem;
class SceneObject;
}  // namespace zr

namespace App::Game::View {

// Knocks the rider off and throws him upwards.
class BlowAwayTrapView final : public zr::Component, public IStageTrapView, public StageObjectViewBase {
  ZR_COMPONENT(BlowAwayTrapView)

 public:
  static constexpr float kBlowForce = 10.0f;

  bool ForceFall() const override { return true; }
  bool ForceDead() const override { return false; }
  Const::kDeadType DeadType() const override { return Const::kDeadType::None; }
  void OnHitHuman(IHumanBlowAwayView* blowAwayView, const zr::Vector3& hitPoint) override;
};

// Blows up at the touch: the bomb disappears, its particles play on where it
// was, and it is back once the attempt is rewound.
class BombTrapView final : public zr::Component, public IStageTrapView, public StageObjectViewBase {
  ZR_COMPONENT(BombTrapView)

 public:
  bool ForceFall() const override { return false; }
  bool ForceDead() const override { return true; }
  Const::kDeadType DeadType() const override { return Const::kDeadType::Explosion; }
  void OnHitHuman(IHumanBlowAwayView* blowAwayView, const zr::Vector3& hitPoint) override;
  void DidRewind() override;

  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::SceneObject> _containerObject;
  std::vector<zr::Ref<zr::ParticleSystem>> _particles;
};

// Blows up where it is touched, and stays.
class ExplosionTrapView final : public zr::Component, public IStageTrapView, public StageObjectViewBase {
  ZR_COMPONENT(ExplosionTrapView)

 public:
  bool ForceFall() const override { return false; }
  bool ForceDead() const override { return true; }
  Const::kDeadType DeadType() const override { return Const::kDeadType::Explosion; }
  void OnHitHuman(IHumanBlowAwayView* blowAwayView, const zr::Vector3& hitPoint) override;

  void Fields(zr::FieldVisitor& f) override;

  std::vector<zr::Ref<zr::ParticleSystem>> _particles;
};

// A bite: knocked off and bleeding.
class SharkTrapView final : public zr::Component, public IStageTrapView {
  ZR_COMPONENT(SharkTrapView)

 public:
  bool ForceFall() const override { return true; }
  bool ForceDead() const override { return true; }
  Const::kDeadType DeadType() const override { return Const::kDeadType::Blood; }
};

// Spikes: knocked off and bleeding.
class TogeView final : public zr::Component, public IStageTrapView {
  ZR_COMPONENT(TogeView)

 public:
  bool ForceFall() const override { return true; }
  bool ForceDead() const override { return true; }
  Const::kDeadType DeadType() const override { return Const::kDeadType::Blood; }
};

// Hurts as its template says.
class SimpleTrapView final : public zr::Component, public IStageTrapView {
  ZR_COMPONENT(SimpleTrapView)

 public:
  bool ForceFall() const override { return _ForseFall; }
  bool ForceDead() const override { return _ForseDead; }
  Const::kDeadType DeadType() const override { return _DeadType; }

  void Fields(zr::FieldVisitor& f) override;

  bool _ForseFall = false;
  bool _ForseDead = false;
  Const::kDeadType _DeadType = Const::kDeadType::None;
};

// Plays every live effect of `particles`.
void PlayAll(const std::vector<zr::Ref<zr::ParticleSystem>>& particles);

}  // namespace App::Game::View
