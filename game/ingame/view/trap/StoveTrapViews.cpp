/*
 * Runs the stove from touch to fire and back. StoveIgnitionTrapView passes its touch to Ignition,
 * which starts sound and flames and leaves a coroutine to enable the collider after the delay.
 * _isIgnition makes further touches do nothing until Rewind clears it.
 */
#include "game/ingame/view/trap/StoveTrapViews.h"

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/ingame/view/trap/SimpleTrapViews.h"
#include "game/util/feedback/SoundManager.h"

namespace App::Game::View {

void StoveTrapView::Fields(zr::FieldVisitor& f) {
  f("_particles", _particles);
  f("_collider", _collider);
}

void StoveTrapView::Ignition() {
  if (_isIgnition) return;
  TraceTrap("stove ignition", *this);
  if (auto* sound = MardleLib::SoundManager::I()) sound->PlaySe(App::Core::Const::Define::kSe::Ignition);
  _isIgnition = true;
  PlayAll(_particles);
  _ignitionRoutine = StartCoroutine(EnableBurningZone());
}

zr::Routine StoveTrapView::EnableBurningZone() {
  co_await zr::WaitForSeconds(kIgnitionDelay);
  if (auto* zone = _collider.get()) zone->SetEnabled(true);
}

void StoveTrapView::Rewind(float) {
  // The pending coroutine is stopped first, or a rewind 0.1 s after ignition would see the zone
  // enabled again 0.1 s later.
  StopCoroutine(_ignitionRoutine);
  _ignitionRoutine = {};
  _isIgnition = false;
  if (auto* zone = _collider.get()) zone->SetEnabled(false);
  for (const auto& particle : _particles)
    if (auto* system = particle.get()) system->Stop();
}

void StoveIgnitionTrapView::OnHitHuman(IHumanBlowAwayView*, const zr::Vector3&) {
  if (auto* stove = _stove.get()) stove->Ignition();
}

}  // namespace App::Game::View
