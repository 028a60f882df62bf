#pragma once
// The analytic solvers of the humanoid IK pass, on plain transforms (so they
// work on any skeleton, and tests can build one in a few lines).
#include <span>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace zr {

class Transform;

// Turns a two-bone limb (upper: the shoulder or hip joint, lower: the elbow
// or knee, end: the hand or foot) so that `end` reaches `target` (world
// space). The limb bends in the plane through the upper joint, the target
// and the bend direction: the middle joint's own offset from the reach line,
// pulled toward `hint` (a world point, by hintWeight 0..1) and falling back
// to `fallbackBend` when the limb is straight. Out of reach, the limb points
// straight at the target; closer than the bones can fold, it reaches as
// near as they allow. `weight` moves the target from the animated end
// position (0: nothing changes) to `target` (1).
void SolveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, const Vector3& target,
                    float weight = 1.f, const Vector3* hint = nullptr, float hintWeight = 0.f,
                    const Vector3& fallbackBend = Vector3::forward);

// One bone of a look-at chain and its share of the turn still left when its
// turn comes (0..1).
struct LookAtBone {
  Transform* bone = nullptr;
  float fraction = 0.f;
};

// Turns the chain (spine first, head last) so the head's facing (the
// head-local direction `headFacing`) turns toward `target`. The turn is
// limited to maxAngleDegrees from the animated facing; each bone takes its
// fraction of what is left of it.
void SolveLookAt(std::span<const LookAtBone> chain, Transform& head, const Vector3& headFacing,
                 const Vector3& target, float maxAngleDegrees);

}  // namespace zr
