#pragma once
// Spawns a particle template at a contact point under the top-level object of
// `near`'s hierarchy and plays it; the copy removes itself once its particles
// are done.
#include "engine/core/FieldVisitor.h"
#include "engine/math/Vector3.h"

namespace zr {
class Transform;
}

namespace App::Game::View {

void SpawnHitParticle(const zr::ResourcePath& particle, zr::Transform& near, const zr::Vector3& point);

}  // namespace App::Game::View
