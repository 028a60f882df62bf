/*
 * Starts the referenced particle systems in list order, skipping a reference that no longer leads
 * to a live object.
 */
#include "game/ingame/view/ClearParticlePresenter.h"

#include "engine/core/FieldVisitor.h"
#include "engine/render/ParticleSystem.h"

namespace App::Game::View {

void ClearParticlePresenter::Play() {
  for (const auto& particle : _particles)
    if (auto* p = particle.get()) p->Play();
}

void ClearParticlePresenter::Fields(zr::FieldVisitor& f) { f("_particles", _particles); }

}  // namespace App::Game::View
