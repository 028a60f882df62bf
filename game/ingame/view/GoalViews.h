#pragma once
// The goal: the flag goal (GoalView) greets the rider's arrival once per
// attempt, changes its cloth while the landing countdown runs and waves on a
// clear; the plain goal (GoalSimpleView) only plays its particles. The
// switcher shows the goal model of the selected goal skin and the particle
// view dresses the clear particles in the selected particle look.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/ingame/view/IGoalView.h"
#include "game/ingame/view/IStageObjectView.h"

namespace zr {
class Animator;
class Material;
class ParticleSystem;
class Renderer;
class SceneObject;
}  // namespace zr

namespace App::Game::View {

class GoalView : public zr::Component, public IStageObjectView, public IGoalView {
  ZR_COMPONENT(GoalView)
 public:
  static constexpr const char* kTriggerReached = "Reached";
  static constexpr const char* kTriggerClear = "Clear";
  // The particles follow the clear animation's first beat.
  static constexpr float kClearParticleDelay = 0.1f;

  void OnHitHuman(IHumanBlowAwayView* blowAwayView, const zr::Vector3& hitPoint) override;
  void DrawStart() override {}
  void PlayStart() override {}
  void Rewind(float duration) override;
  void DidRewind() override {}
  void Clear() override;
  void GameOver() override;
  void CountDownStart() override;
  void CountDownCancel() override;

  bool alreadyAnimation() const { return _alreadyAnimation; }
  // How often the arrival animation was started.
  int reachedCount() const { return _reachedCount; }
  const std::shared_ptr<zr::Material>& flagMaterial() const { return _flagMaterial; }
  const std::shared_ptr<zr::Material>& flagClearMaterial() const { return _flagClearMaterial; }

  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::Animator> _animator;
  std::vector<zr::Ref<zr::ParticleSystem>> _clearParticles;
  zr::Ref<zr::Renderer> _flagRenderer;
  std::vector<zr::ResourcePath> _FlagMaterials;
  std::vector<zr::ResourcePath> _FlagClearMaterials;
  // The slot of the flag renderer that carries the cloth's look.
  int _FlagMaterialSlot = 0;

 protected:
  void Awake() override;

 private:
  void ShowFlag(const std::shared_ptr<zr::Material>& material);

  std::vector<std::shared_ptr<zr::Material>> _flagMaterials;
  std::vector<std::shared_ptr<zr::Material>> _flagClearMaterials;
  bool _alreadyAnimation = false;
  std::shared_ptr<zr::Material> _flagMaterial;
  std::shared_ptr<zr::Material> _flagClearMaterial;
  int _reachedCount = 0;
};

class GoalSimpleView : public zr::Component, public IStageObjectView, public IGoalView {
  ZR_COMPONENT(GoalSimpleView)
 public:
  void OnHitHuman(IHumanBlowAwayView*, const zr::Vector3&) override {}
  void DrawStart() override {}
  void PlayStart() override {}
  void Rewind(float) override {}
  void DidRewind() override {}
  void Clear() override;
  void GameOver() override {}
  void CountDownStart() override {}
  void CountDownCancel() override {}

  void Fields(zr::FieldVisitor& f) override;

  std::vector<zr::Ref<zr::ParticleSystem>> _clearParticles;
};

class GoalSwitcherView : public zr::Component {
  ZR_COMPONENT(GoalSwitcherView)
 public:
  void Fields(zr::FieldVisitor& f) override;

  std::vector<zr::Ref<zr::SceneObject>> _objects;

 protected:
  void Awake() override;
};

class GoalParticleView : public zr::Component {
  ZR_COMPONENT(GoalParticleView)
 public:
  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::Renderer> _renderer;
  std::vector<zr::ResourcePath> _Materials;

 protected:
  void Awake() override;

 private:
  std::vector<std::shared_ptr<zr::Material>> _materials;
};

}  // namespace App::Game::View
