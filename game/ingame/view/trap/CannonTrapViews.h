#pragma once
// The cannon and its bullets. Something newly entering the cannon's
// detection zone during play makes it play its firing animation, at most once
// per cool-down; the animation's frame event fires a bullet from the muzzle.
// A bullet that hits the rider knocks him along its travel in x and kills
// him; its sparks stay a moment where it was.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/ingame/view/IStageTrapView.h"
#include "game/ingame/view/trap/StageObjectViewBase.h"
#include "game/util/DefineSe.h"

namespace zr {
class Animator;
class Collider;
class ParticleSystem;
class Rigidbody;
class SceneObject;
}  // namespace zr

namespace App::Game::View {

class AnimationEventTrigger;

class BulletTrapView final : public zr::Component, public IStageTrapView, public StageObjectViewBase {
  ZR_COMPONENT(BulletTrapView)

 public:
  static constexpr float kLaunchSpeed = 10.0f;
  // Slower than this along x, the bullet pushes nowhere.
  static constexpr float kMinPushSpeed = 1e-5f;

  bool ForceFall() const override { return false; }
  bool ForceDead() const override { return true; }
  Const::kDeadType DeadType() const override { return Const::kDeadType::Explosion; }
  void OnHitHuman(IHumanBlowAwayView* blowAwayView, const zr::Vector3& hitPoint) override;

  // Adds direction x 10 to the bullet's velocity at once, whatever its mass.
  void Launch(const zr::Vector3& direction);
  // Where a bullet moving at `velocity` pushes the rider: its x sign, or nowhere.
  static zr::Vector3 KnockBack(const zr::Vector3& velocity);

  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::Rigidbody> _rigidbody;
  std::vector<zr::Ref<zr::ParticleSystem>> _particles;
};

class CannonTrapView final : public zr::Component, public IStageTrapView, public StageObjectViewBase {
  ZR_COMPONENT(CannonTrapView)

 public:
  static constexpr float kLaunchInterval = 0.5f;
  static constexpr float kLaunchSpeed = 10.0f;
  static constexpr const char* kTriggerLaunch = "Launch";
  static constexpr const char* kTriggerIdle = "Idle";

  bool ForceFall() const override { return false; }
  bool ForceDead() const override { return false; }
  Const::kDeadType DeadType() const override { return Const::kDeadType::None; }
  void PlayStart() override;
  void Rewind(float duration) override;

  bool canLaunch() const { return _canLaunch; }
  // Bullets fired so far.
  int launchCount() const { return _launchCount; }

  void Fields(zr::FieldVisitor& f) override;

  App::Core::Const::Define::kSe _SeShoot = App::Core::Const::Define::kSe::Shoot;
  zr::Ref<zr::Collider> _triggerCollider;
  zr::Ref<zr::SceneObject> _launchPointTransform;
  zr::ResourcePath _PrefabBullet;
  zr::Ref<zr::Animator> _animator;
  std::vector<zr::Ref<zr::ParticleSystem>> _launchParticles;
  zr::Ref<AnimationEventTrigger> _animationEventTrigger;

 protected:
  void Awake() override;

 private:
  void OnDetect();
  void Launch();
  zr::Routine LaunchInterval();

  bool _canLaunch = false;
  zr::RoutineHandle _launchIntervalRoutine;
  int _launchCount = 0;
};

}  // namespace App::Game::View
