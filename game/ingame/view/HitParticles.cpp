/*
 * Makes a one-shot effect: an empty path does nothing, a failed spawn only logs, and the copy's
 * removal is scheduled as soon as its systems are playing.
 */
#include "game/ingame/view/HitParticles.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"

namespace App::Game::View {

void SpawnHitParticle(const zr::ResourcePath& particle, zr::Transform& near, const zr::Vector3& point) {
  if (particle.empty()) return;
  zr::SceneObject* spawned = zr::Instantiate(particle.path, point, zr::Quaternion::identity, &near.root());
  if (!spawned) {
    zr::Log::Warning("hit particle \"" + particle.path + "\" could not be spawned");
    return;
  }
  // The longest system decides: 1 + 0.5 and 2 + 1 seconds give 3. With no system found, life stays
  // 0 and the clamp below raises it to 0.1.
  float life = 0.f;
  for (auto* system : spawned->GetComponentsInChildren<zr::ParticleSystem>(true)) {
    system->Play();
    life = std::max(life, system->duration + system->startLifetime);
  }
  // A looping effect would never end: it goes after a few seconds all the same.
  zr::Destroy(spawned, std::clamp(life, 0.1f, 5.f));
}

}  // namespace App::Game::View
