/*
 * Answers position and path queries by asking the registered meshes: SamplePosition compares them
 * all and keeps the closest point, while CalculatePath stops at the first mesh that yields a path,
 * so registration order decides between overlapping surfaces.
 */
#include "engine/navigation/NavMesh.h"

#include <cmath>

#include "engine/navigation/detail/NavMeshData.h"

namespace zr {

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance) {
  hit = {};
  if (!(maxDistance > 0)) return false;
  const float reach = std::isfinite(maxDistance) ? maxDistance : 1000.f;
  const Vector3 extents{reach, reach, reach};
  float best = reach;
  for (const auto& mesh : detail::Meshes()) {
    Vector3 p;
    if (!mesh->Nearest(source, extents, p)) continue;
    const float d = Vector3::Distance(p, source);
    // Nearest searches a box, whose corners lie farther away than reach; this test keeps the
    // result within the radius.
    if (d <= best) {
      best = d;
      hit = {p, d, true};
    }
  }
  return hit.hit;
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path) {
  path = {};
  const Vector3 extents{2, 4, 2};
  for (const auto& mesh : detail::Meshes())
    if (mesh->FindPath(source, target, extents, path)) return true;
  return false;
}

int NavMesh::version() { return detail::MeshVersion(); }

}  // namespace zr
