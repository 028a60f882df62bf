/*
 * Solves limb and look-at poses directly on world rotations, without iterating toward a result.
 * SolveTwoBoneIK places the middle joint by the law of cosines in a chosen bend plane, then turns
 * the upper and the lower bone onto that layout. SolveLookAt walks a chain of bones and gives each
 * a share of the turn the head still needs. Both start from the transforms as they stand and write
 * back into them, so the animated pose must already be in place.
 */
#include "engine/animation/HumanoidIK.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace zr {
namespace {

constexpr float kTiny = 1e-6f;

// The part of v perpendicular to the unit vector axis, normalised (zero
// when v is along the axis).
Vector3 Perpendicular(const Vector3& v, const Vector3& axis) {
  Vector3 p = v - axis * Vector3::Dot(v, axis);
  const float len = p.magnitude();
  return len > kTiny ? p / len : Vector3::zero;
}

// Multiplying on the left applies the turn in world space on top of the bone's present rotation. A
// direction without length leaves the bone alone.
void TurnWorld(Transform& t, const Vector3& from, const Vector3& to) {
  if (from.sqrMagnitude() < kTiny * kTiny || to.sqrMagnitude() < kTiny * kTiny) return;
  t.SetRotation(Quaternion::FromToRotation(from, to) * t.rotation());
}

// A unit direction turned from `from` toward `to` by at most maxDegrees.
Vector3 ClampDirection(const Vector3& from, const Vector3& to, float maxDegrees) {
  const float angle = Vector3::Angle(from, to);
  if (angle <= maxDegrees || angle < 1e-4f) return to;
  if (maxDegrees <= 0.f) return from;
  Quaternion turn = Quaternion::FromToRotation(from, to);
  // With 90 degrees wanted and 60 allowed, this takes 60 / 90 of the full turn.
  return Quaternion::SlerpUnclamped(Quaternion::identity, turn, maxDegrees / angle) * from;
}

}  // namespace

void SolveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, const Vector3& target, float weight,
                    const Vector3* hint, float hintWeight, const Vector3& fallbackBend) {
  weight = std::clamp(weight, 0.f, 1.f);
  if (weight <= 0.f) return;
  const Vector3 a = upper.position();
  const Vector3 b = lower.position();
  const Vector3 c = end.position();
  const float l1 = Vector3::Distance(a, b);
  const float l2 = Vector3::Distance(b, c);
  if (l1 < kTiny || l2 < kTiny) return;

  const Vector3 goal = Vector3::LerpUnclamped(c, target, weight);
  const Vector3 toGoal = goal - a;
  const float d = toGoal.magnitude();
  if (d < kTiny) return;
  const Vector3 dir = toGoal / d;

  // The bend plane: where the middle joint sits now, pulled toward the hint.
  Vector3 bend = Perpendicular(b - a, dir);
  // A straight limb aimed along the reach line has no bend of its own, so the fallback decides the
  // plane.
  if (bend == Vector3::zero) bend = Perpendicular(fallbackBend, dir);
  if (hint && hintWeight > 0.f) {
    const Vector3 toHint = Perpendicular(*hint - a, dir);
    if (toHint != Vector3::zero)
      bend = bend == Vector3::zero
                 ? toHint
                 : Perpendicular(Vector3::LerpUnclamped(bend, toHint, std::min(hintWeight, 1.f)), dir);
  }
  // World up and right cannot both lie along dir, so one of them gives a bend when all else
  // failed.
  if (bend == Vector3::zero) bend = Perpendicular(Vector3::up, dir);
  if (bend == Vector3::zero) bend = Perpendicular(Vector3::right, dir);

  // Bones of 3 and 2 can span from just over 1 up to 5. The small margin keeps reach above zero
  // for equal bones, as the next line divides by it.
  const float reach = std::clamp(d, std::fabs(l1 - l2) + 1e-5f, l1 + l2);
  // Bones of 3 and 4 with a reach of 5 give cosA = 18 / 30 = 0.6 and sinA = 0.8: the middle joint
  // lies 1.8 along the line and 2.4 to the side.
  const float cosA = std::clamp((l1 * l1 + reach * reach - l2 * l2) / (2.f * l1 * reach), -1.f, 1.f);
  const float sinA = std::sqrt(std::max(0.f, 1.f - cosA * cosA));
  const Vector3 middle = a + dir * (l1 * cosA) + bend * (l1 * sinA);

  TurnWorld(upper, b - a, middle - a);
  // Turning the upper bone carries the joints below it along, so their positions are read afresh.
  const Vector3 b2 = lower.position();
  TurnWorld(lower, end.position() - b2, (a + dir * reach) - b2);
}

void SolveLookAt(std::span<const LookAtBone> chain, Transform& head, const Vector3& headFacing,
                 const Vector3& target, float maxAngleDegrees) {
  const Vector3 animatedFacing = (head.rotation() * headFacing).normalized();
  if (animatedFacing == Vector3::zero) return;
  for (const LookAtBone& link : chain) {
    if (!link.bone || link.fraction <= 0.f) continue;
    // Earlier links may have moved the head, so the direction and the facing are worked out again
    // for each bone. The limit is still measured from the facing taken before the loop, so it does
    // not grow with the chain.
    const Vector3 wanted = (target - head.position()).normalized();
    if (wanted == Vector3::zero) return;
    const Vector3 goal = ClampDirection(animatedFacing, wanted, maxAngleDegrees);
    const Vector3 facing = head.rotation() * headFacing;
    Quaternion turn = Quaternion::FromToRotation(facing, goal);
    // With fractions 0.5 and 1 and 80 degrees to go, the first bone takes 40 and the second the
    // remaining 40, apart from any shift of the head.
    if (link.fraction < 1.f) turn = Quaternion::SlerpUnclamped(Quaternion::identity, turn, link.fraction);
    link.bone->SetRotation(turn * link.bone->rotation());
  }
}

}  // namespace zr
