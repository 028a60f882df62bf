#pragma once
// Queries on the navigation meshes baked by the NavMeshSurface components of
// the current engine. With several surfaces, a query uses the first one that
// has mesh near the point asked about.
#include <vector>

#include "engine/math/Vector3.h"

namespace zr {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// A path as corners: the start, every turn and the end (on the mesh).
struct NavMeshPath {
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  void ClearCorners() { corners.clear(); }
};

struct NavMeshHit {
  Vector3 position;
  float distance = 0;
  bool hit = false;
};

class NavMesh {
 public:
  // The nearest point on a mesh within maxDistance of source.
  static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance);
  // The path from source to target over one mesh. A target the mesh cannot
  // reach gives a partial path to the reachable point nearest to it; false
  // when either end is off every mesh.
  static bool CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path);
  // Counts bakes and removals, so agents notice a new mesh.
  static int version();
};

}  // namespace zr
