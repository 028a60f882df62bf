/*
 * Runs a cannon that fires when something enters its trigger zone, and the bullet that knocks a
 * human away. Detection only starts the launch animation and the reload wait; the shot itself
 * comes later, when the animation event calls Launch. That spawns the bullet and sets it moving,
 * and on a hit the bullet passes on a push, leaves its sparks behind and destroys itself. The
 * _canLaunch flag ties this together: PlayStart arms the cannon, detection and Rewind disarm it,
 * and the reload routine arms it again.
 */
#include "game/ingame/view/trap/CannonTrapViews.h"

#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/ingame/view/IHumanViews.h"
#include "game/ingame/view/trap/SimpleTrapViews.h"
#include "game/ingame/view/trap/TrapHelperViews.h"
#include "game/util/feedback/SoundManager.h"

namespace App::Game::View {

// ------------------------------------------------------------------ bullet

void BulletTrapView::Fields(zr::FieldVisitor& f) {
  f("_rigidbody", _rigidbody);
  f("_particles", _particles);
}

zr::Vector3 BulletTrapView::KnockBack(const zr::Vector3& velocity) {
  // Only the sign of the horizontal speed survives: above the threshold, (-6, 2, 0) gives (-1, 0,
  // 0). At or below it there is no sideways push.
  if (std::fabs(velocity.x) <= kMinPushSpeed) return zr::Vector3::zero;
  return zr::Vector3(velocity.x > 0 ? 1.f : -1.f, 0, 0);
}

void BulletTrapView::Launch(const zr::Vector3& direction) {
  if (auto* body = _rigidbody.get()) body->AddForce(direction * kLaunchSpeed, zr::ForceMode::VelocityChange);
}

void BulletTrapView::OnHitHuman(IHumanBlowAwayView* blowAwayView, const zr::Vector3&) {
  TraceTrap("bullet hit", *this);
  // A bullet without a rigidbody counts as standing still, yet the human's Execute is still
  // called.
  const zr::Vector3 velocity = _rigidbody ? _rigidbody->velocity() : zr::Vector3::zero;
  if (blowAwayView) blowAwayView->Execute(KnockBack(velocity));
  // The sparks outlive the bullet for a moment, at the top of the hierarchy.
  zr::Transform& top = transform().root();
  for (const auto& particle : _particles) {
    auto* system = particle.get();
    if (!system) continue;
    system->sceneObject().AddComponent<AutoDestoryView>();
    // Moved out from under the bullet before it is destroyed below, or the sparks would go with
    // it.
    system->transform().SetParent(&top, true);
    system->Play();
  }
  zr::Destroy(&sceneObject());
}

// ------------------------------------------------------------------ cannon

void CannonTrapView::Fields(zr::FieldVisitor& f) {
  f("_SeShoot", _SeShoot);
  f("_triggerCollider", _triggerCollider);
  f("_launchPointTransform", _launchPointTransform);
  f("_PrefabBullet", _PrefabBullet);
  f("_animator", _animator);
  f("_launchParticles", _launchParticles);
  f("_animationEventTrigger", _animationEventTrigger);
}

void CannonTrapView::Awake() {
  if (auto* zone = _triggerCollider.get()) {
    // The collider that entered is ignored, so whatever sets off the zone starts a launch.
    zr::OnTriggerEnterAsObservable(zone->sceneObject())
        .Subscribe([this](zr::Collider*) { OnDetect(); })
        .AddTo(*this);
  } else {
    zr::Log::Warning("CannonTrapView '" + sceneObject().name() + "': no _triggerCollider; it never fires");
  }
  if (auto* trigger = _animationEventTrigger.get()) {
    trigger->ObservableOnEvent().Subscribe([this] { Launch(); }).AddTo(*this);
  } else {
    zr::Log::Warning("CannonTrapView '" + sceneObject().name() +
                     "': no _animationEventTrigger; it never fires");
  }
}

void CannonTrapView::PlayStart() { _canLaunch = true; }

void CannonTrapView::Rewind(float) {
  // A wait left running would arm the cannon again before the next PlayStart.
  StopCoroutine(_launchIntervalRoutine);
  _launchIntervalRoutine = {};
  _canLaunch = false;
  if (auto* animator = _animator.get()) animator->SetTrigger(kTriggerIdle);
}

void CannonTrapView::OnDetect() {
  if (!_canLaunch) return;
  // Cleared at once, so further entries during the reload wait are ignored.
  _canLaunch = false;
  TraceTrap("cannon aim", *this);
  if (auto* animator = _animator.get()) animator->SetTrigger(kTriggerLaunch);
  _launchIntervalRoutine = StartCoroutine(LaunchInterval());
}

zr::Routine CannonTrapView::LaunchInterval() {
  // The wait counts from detection, not from the shot. When it ends the cannon is only armed;
  // firing takes another enter event.
  co_await zr::WaitForSeconds(kLaunchInterval);
  _canLaunch = true;
}

void CannonTrapView::Launch() {
  if (auto* sound = MardleLib::SoundManager::I()) sound->PlaySe(_SeShoot);
  zr::SceneObject* muzzle = _launchPointTransform.get();
  // Without a launch point the cannon's own position and forward direction are used.
  zr::Transform& from = muzzle ? muzzle->transform() : transform();
  const zr::Vector3 forward = from.forward();
  ++_launchCount;
  TraceTrap("cannon fire", *this);
  if (!_PrefabBullet.empty()) {
    // Parented to the top of the hierarchy rather than to the cannon, so the cannon's own movement
    // does not carry the bullet along.
    zr::SceneObject* bullet = zr::Instantiate(_PrefabBullet.path, from.position(),
                                              zr::Quaternion::LookRotation(forward), &transform().root());
    if (!bullet) {
      zr::Log::Warning("CannonTrapView '" + sceneObject().name() + "': bullet \"" + _PrefabBullet.path +
                       "\" could not be spawned");
    } else if (auto* view = bullet->GetComponentInChildren<BulletTrapView>()) {
      view->Launch(forward);
    } else if (auto* body = bullet->GetComponentInChildren<zr::Rigidbody>()) {
      // A prefab with no BulletTrapView still flies, pushed directly through the first rigidbody
      // found in it.
      body->AddForce(forward * kLaunchSpeed, zr::ForceMode::VelocityChange);
    }
  }
  PlayAll(_launchParticles);
}

}  // namespace App::Game::View
