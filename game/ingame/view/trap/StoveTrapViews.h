#pragma once
// The stove: touching its ignition zone lights it (the ignition sound and
// the flames at once), and 0.2 s later its burning zone kills what it
// touches. A rewind puts the fire out, also a pending one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/ingame/view/IStageTrapView.h"
#include "game/ingame/view/trap/StageObjectViewBase.h"

namespace zr {
class Collider;
class ParticleSystem;
}  // namespace zr

namespace App::Game::View {

class StoveTrapView final : public zr::Component, public IStageTrapView, public StageObjectViewBase {
  ZR_COMPONENT(StoveTrapView)

 public:
  // From the first flame to a burning zone.
  static constexpr float kIgnitionDelay = 0.2f;

  bool ForceFall() const override { return false; }
  bool ForceDead() const override { return true; }
  Const::kDeadType DeadType() const override { return Const::kDeadType::Explosion; }
  void Rewind(float duration) override;

  // Lights the stove unless it burns already.
  void Ignition();
  bool isIgnition() const { return _isIgnition; }

  void Fields(zr::FieldVisitor& f) override;

  std::vector<zr::Ref<zr::ParticleSystem>> _particles;
  zr::Ref<zr::Collider> _collider;

 private:
  zr::Routine EnableBurningZone();

  zr::RoutineHandle _ignitionRoutine;
  bool _isIgnition = false;
};

// The part of a stove whose touch lights it.
class StoveIgnitionTrapView final : public zr::Component, public IStageTrapView, public StageObjectViewBase {
  ZR_COMPONENT(StoveIgnitionTrapView)

 public:
  bool ForceFall() const override { return false; }
  bool ForceDead() const override { return false; }
  Const::kDeadType DeadType() const override { return Const::kDeadType::None; }
  void OnHitHuman(IHumanBlowAwayView* blowAwayView, const zr::Vector3& hitPoint) override;

  void Fields(zr::FieldVisitor& f) override { f("_stove", _stove); }

  zr::Ref<StoveTrapView> _stove;
};

}  // namespace App::Game::View
