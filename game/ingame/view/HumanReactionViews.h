#pragma once
// How the rider shows what happened to him: death (sound, vibration, the
// charred or poisoned look, or the face of a shot character), the cheer of a
// clear, knock-back, hit particles and damaged skin, and the skin preview's
// placement.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/ingame/view/IHumanViews.h"
#include "game/util/DefineSe.h"

namespace zr {
class Animator;
class Renderer;
class Transform;
}  // namespace zr

namespace MardleLib {
class RagdollToggle;
}

namespace App::Game::View {

// Sound and heavy vibration once; an explosion chars the body, poison tints it.
class HumanDeadView final : public zr::Component, public IHumanDeadView {
  ZR_COMPONENT(HumanDeadView)

 public:
  void Execute(Const::kDeadType deadType) override;
  void Fields(zr::FieldVisitor& f) override { f("_SeDead", _SeDead); }

  App::Core::Const::Define::kSe _SeDead = App::Core::Const::Define::kSe::DeadMan;
  bool isDead = false;
};

// The poisoned look: every renderer below, except the named ones, shows the
// one material in all its slots; so do the renderers of _SkinnedModels.
class Poisoning final : public zr::Component {
  ZR_COMPONENT(Poisoning)

 public:
  void Execute();
  void Fields(zr::FieldVisitor& f) override;

  std::vector<std::string> _IgnoreRendererNames;
  zr::ResourcePath _Material;
  std::vector<zr::Ref<zr::SceneObject>> _SkinnedModels;
};

class HumanClearView final : public zr::Component, public IHumanClearView {
  ZR_COMPONENT(HumanClearView)

 public:
  // The cheer: trigger "Glad".
  void Execute() override;
  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::Animator> _animator;
};

// Knock-back: the force as an impulse on every body of the ragdoll.
class HumanBlowAwayView final : public zr::Component, public IHumanBlowAwayView {
  ZR_COMPONENT(HumanBlowAwayView)

 public:
  void Execute(const zr::Vector3& force) override;
  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<MardleLib::RagdollToggle> _ragdollToggle;
};

// For characters that are not knocked back.
class HumanEmptyBlowAwayView final : public zr::Component, public IHumanBlowAwayView {
  ZR_COMPONENT(HumanEmptyBlowAwayView)

 public:
  void Execute(const zr::Vector3&) override {}
};

// Particles at the contact: blood for a cutting trap, a clash for a striking
// trap or any other touched thing but the floor.
class HumanHitEffectView final : public zr::Component, public IHumanHitEffectView {
  ZR_COMPONENT(HumanHitEffectView)

 public:
  void Execute(zr::SceneObject* hitObj, zr::SceneObject* partsObj, const zr::Vector3& contactPoint) override;
  void Fields(zr::FieldVisitor& f) override;

  zr::ResourcePath _PrefabHitParticle;
  std::vector<zr::ResourcePath> _prefabBloodParticles;
};

// One damaged look of the skin.
struct HumanHitEffectAndSkinMaterials {
  std::vector<zr::ResourcePath> Materials;
  void Fields(zr::FieldVisitor& f) { f("Materials", Materials); }
};

// As HumanHitEffectView (the floor included in the clashes), and each hit
// moves the skin one damaged look on, at most one step per half second.
class HumanHitEffectAndSkinView final : public zr::Component, public IHumanHitEffectView {
  ZR_COMPONENT(HumanHitEffectAndSkinView)

 public:
  void Execute(zr::SceneObject* hitObj, zr::SceneObject* partsObj, const zr::Vector3& contactPoint) override;
  void Fields(zr::FieldVisitor& f) override;

  static constexpr float kDamageInterval = 0.5f;

  zr::ResourcePath _PrefabHitParticle;
  std::vector<zr::ResourcePath> _prefabBloodParticles;
  zr::Ref<zr::Renderer> _renderer;
  std::vector<HumanHitEffectAndSkinMaterials> _SkinMaterialsList;

  int curSkinMaterialsIndex() const { return _curSkinMaterialsIndex; }

 protected:
  void Update() override;

 private:
  int _curSkinMaterialsIndex = -1;
  float _damegeElapsedTime = 0.f;
  bool _canDamege = true;
};

// Where the skin screens place a preview of this character.
class HumanSkinView final : public zr::Component {
  ZR_COMPONENT(HumanSkinView)

 public:
  // Trigger "Skin" on the animator of this object.
  void StartAnimation();
  // The right-hand bone of that animator's skeleton.
  zr::Transform* GetHand() const;
  const zr::Vector3& AdjustSkinPosition() const { return _AdjustSkinPosition; }
  const zr::Vector3& AdjustSkinScale() const { return _AdjustSkinScale; }
  void Fields(zr::FieldVisitor& f) override;

  zr::Vector3 _AdjustSkinPosition{0, 0, 0};
  zr::Vector3 _AdjustSkinScale{1, 1, 1};
};

}  // namespace App::Game::View

namespace App::Game::Shoot::View {

// The face of a shot character.
class FaceView final : public zr::Component {
  ZR_COMPONENT(FaceView)

 public:
  // Trigger "Dead".
  void Dead();
  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::Animator> _animator;
};

// Death shows only on the face, whatever the kind; once.
// Named "Shoot.HumanDeadView" in templates, apart from the plain dead view.
class HumanDeadView final : public zr::Component, public App::Game::View::IHumanDeadView {
 public:
  static constexpr std::string_view kTypeName = "Shoot.HumanDeadView";
  std::string_view TypeName() const override { return kTypeName; }

  void Execute(Const::kDeadType deadType) override;
  void Fields(zr::FieldVisitor& f) override { f("_faceView", _faceView); }

  zr::Ref<FaceView> _faceView;
  bool isDead = false;
};

}  // namespace App::Game::Shoot::View
