#pragma once
// Helpers shared by the parts of the Bullet world (PhysicsWorld*.cpp). Internal
// to engine/physics/detail: nothing else includes this header.
#include "engine/core/Transform.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace zr::detail {

inline bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool Same(const Quaternion& a, const Quaternion& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
inline bool Same(const btTransform& a, const btTransform& b) { return a == b; }

inline btTransform FrameOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

// The collider's kind: 0 box, 1 sphere, 2 capsule, 3 mesh, -1 unknown.
int KindOf(const Collider& c);
// The collider's own frame: its transform's pose moved to its centre offset.
btTransform ColliderFrame(const ColliderEntry& e);
// Everything the collider's shape is built from, as it is now.
ShapeKey KeyOf(const Collider& c, int kind, const Vector3& scale);

}  // namespace zr::detail
