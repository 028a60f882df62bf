/*
 * Gives the simple traps their reaction to a touch: a push, a blast that hides the bomb, or
 * effects played at the point of contact. Each OnHitHuman traces the event first and then acts on
 * whatever references are set, skipping empty ones. Only the bomb changes state that has to be
 * undone, which DidRewind does.
 */
#include "game/ingame/view/trap/SimpleTrapViews.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/ingame/view/IHumanViews.h"
#include "game/util/feedback/SoundManager.h"

namespace App::Game::View {

void PlayAll(const std::vector<zr::Ref<zr::ParticleSystem>>& particles) {
  for (const auto& particle : particles)
    if (auto* system = particle.get()) system->Play();
}

void BlowAwayTrapView::OnHitHuman(IHumanBlowAwayView* blowAwayView, const zr::Vector3&) {
  TraceTrap("blow away", *this);
  // The push is straight up with length 10, wherever the touch was.
  if (blowAwayView) blowAwayView->Execute(zr::Vector3::up * kBlowForce);
}

void BombTrapView::Fields(zr::FieldVisitor& f) {
  f("_containerObject", _containerObject);
  f("_particles", _particles);
}

void BombTrapView::OnHitHuman(IHumanBlowAwayView*, const zr::Vector3&) {
  TraceTrap("bomb", *this);
  if (auto* sound = MardleLib::SoundManager::I()) sound->PlaySe(App::Core::Const::Define::kSe::Cannon);
  zr::SceneObject* container = _containerObject.get();
  // Out of the bomb first, so hiding it does not stop them.
  zr::Transform* outside = container ? container->transform().parent() : nullptr;
  // Each effect is moved and started before the container is hidden; the other order would switch
  // off effects still beneath it.
  for (const auto& particle : _particles) {
    auto* system = particle.get();
    if (!system) continue;
    if (outside) system->transform().SetParent(outside, true);
    system->Play();
  }
  if (container) container->SetActive(false);
}

void BombTrapView::DidRewind() {
  // Only the container comes back; the effects keep the parent they were given at the blast.
  if (auto* container = _containerObject.get()) container->SetActive(true);
}

void ExplosionTrapView::Fields(zr::FieldVisitor& f) { f("_particles", _particles); }

void ExplosionTrapView::OnHitHuman(IHumanBlowAwayView*, const zr::Vector3& hitPoint) {
  TraceTrap("explosion", *this);
  for (const auto& particle : _particles) {
    auto* system = particle.get();
    if (!system) continue;
    // Moved before playing, so the burst starts at the touch; a later touch moves the same effects
    // again.
    system->transform().SetPosition(hitPoint);
    system->Play();
  }
}

void SimpleTrapView::Fields(zr::FieldVisitor& f) {
  f("_ForseFall", _ForseFall);
  f("_ForseDead", _ForseDead);
  f("_DeadType", _DeadType);
}

}  // namespace App::Game::View
