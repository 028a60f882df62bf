/*
 * Shows splash or spark effects where a touch meets a surface. Both views hand their touch to
 * ShowOnSurface and trace it only when that returns true; the electric one also keeps a flag,
 * cleared by its Rewind, that lets one touch per attempt through.
 */
#include "game/ingame/view/trap/SurfaceViews.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace App::Game::View {

bool ShowOnSurface(const zr::SceneObject* surface, const std::vector<zr::Ref<zr::ParticleSystem>>& particles,
                   const zr::Vector3& hitPoint) {
  if (!surface) return false;
  const float s = surface->transform().position().y;
  // The distance counts above and below alike: with the surface at y = 1.0, a touch at 1.15 shows
  // its effects at 1.0, and one at 0.7 shows nothing.
  if (std::fabs(hitPoint.y - s) > kSurfaceEffectHeight) return false;
  for (const auto& particle : particles) {
    auto* system = particle.get();
    if (!system) continue;
    system->transform().SetPosition(zr::Vector3(hitPoint.x, s, hitPoint.z));
    system->Play();
  }
  // True means the touch was near enough, even if no effect was there to play.
  return true;
}

void ElectroSurfaceView::Fields(zr::FieldVisitor& f) {
  f("_surfaceTransform", _surfaceTransform);
  f("_particles", _particles);
}

void ElectroSurfaceView::OnHitHuman(IHumanBlowAwayView*, const zr::Vector3& hitPoint) {
  // The first touch of the attempt uses the sparks up, shown or not.
  if (_isHit) return;
  _isHit = true;
  if (ShowOnSurface(_surfaceTransform.get(), _particles, hitPoint)) TraceTrap("electro spark", *this);
}

void WaterSurfaceView::Fields(zr::FieldVisitor& f) {
  f("_surfaceTransform", _surfaceTransform);
  f("_particles", _particles);
}

void WaterSurfaceView::OnHitHuman(IHumanBlowAwayView*, const zr::Vector3& hitPoint) {
  if (ShowOnSurface(_surfaceTransform.get(), _particles, hitPoint)) TraceTrap("water splash", *this);
}

}  // namespace App::Game::View
