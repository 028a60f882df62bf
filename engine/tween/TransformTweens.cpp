/*
 * Turns calls on a transform into registered tweens that read and write its position, rotation or
 * scale. Plain moves and turns give Tweens::To a getter, a setter and an end value; punches,
 * shakes and paths build their own tween object and register it. All of them pass through
 * Targeted, which ties the tween to the scene object.
 */
#include "engine/tween/TransformTweens.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/Tweens.h"

namespace zr {
namespace {

// The getters and setters hold a plain Transform pointer, so each tween has to be tied to the
// scene object, whose destruction stops it.
TweenHandle Targeted(TweenHandle handle, Transform& transform) {
  return handle.SetTarget(TweenTargetOf(transform));
}

Vector3 Rounded(const Vector3& v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

// One axis of a position; the other two are read when each step is applied,
// so tweens of different axes can run together.
template <int Axis, bool World>
TweenHandle MoveAxis(Transform& t, float to, float duration) {
  Transform* p = &t;
  return Targeted(Tweens::To([p] { return (World ? p->position() : p->localPosition())[Axis]; },
                             [p](float v) {
                               // Read afresh at each step: a position kept from the start would
                               // undo what a tween on another axis has written.
                               Vector3 pos = World ? p->position() : p->localPosition();
                               pos[Axis] = v;
                               if (World)
                                 p->SetPosition(pos);
                               else
                                 p->SetLocalPosition(pos);
                             },
                             to, duration),
                  t);
}

TweenHandle Offsets(Transform& t, OffsetStarter starter, std::vector<Vector3> offsets, float duration) {
  return Targeted(Tweens::Register(std::make_shared<OffsetTween>(std::move(starter), std::move(offsets), duration)), t);
}

// Works in two stages: the outer function runs when the tween starts and keeps the position as
// base, the inner one sets base plus the offset. Offsets therefore never add up from step to step,
// and without snapping a zero offset restores base. Snapping rounds the sum, so 1.4 + 0.3 becomes
// 2.
OffsetStarter LocalPositionOffsets(Transform* p, bool snapping) {
  return [p, snapping]() -> OffsetApplier {
    const Vector3 base = p->localPosition();
    return [p, base, snapping](const Vector3& o) { p->SetLocalPosition(snapping ? Rounded(base + o) : base + o); };
  };
}

OffsetStarter LocalScaleOffsets(Transform* p, bool snapping) {
  return [p, snapping]() -> OffsetApplier {
    const Vector3 base = p->localScale();
    return [p, base, snapping](const Vector3& o) { p->SetLocalScale(snapping ? Rounded(base + o) : base + o); };
  };
}

OffsetStarter LocalRotationOffsets(Transform* p) {
  return [p]() -> OffsetApplier {
    const Quaternion base = p->localRotation();
    // Multiplying on the right turns about the object's own axes as they were at the start; a zero
    // offset is the identity and gives base.
    return [p, base](const Vector3& o) { p->SetLocalRotation(base * Quaternion::Euler(o)); };
  };
}

// The getter and setter must use the same space, so both follow the one world flag.
TweenHandle Path(Transform& t, bool world, std::vector<Vector3> waypoints, float duration, PathType type,
                 int resolution) {
  Transform* p = &t;
  auto tween = std::make_shared<PathTween>(
      [p, world] { return world ? p->position() : p->localPosition(); },
      [p, world](Vector3 v) {
        if (world)
          p->SetPosition(v);
        else
          p->SetLocalPosition(v);
      },
      std::move(waypoints), duration, type, resolution);
  return Targeted(Tweens::Register(std::move(tween)), t);
}

}  // namespace

// Tweens made here carry this pointer as their target, so a search by target has to use it too,
// not the transform's own address.
const Object* TweenTargetOf(const Transform& transform) { return &transform.sceneObject(); }

// Writes all three axes at each step, so it overrides what a single-axis tween on the same
// transform wrote just before it.
TweenHandle DOMove(Transform& t, const Vector3& to, float duration) {
  Transform* p = &t;
  return Targeted(Tweens::To([p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, to, duration), t);
}
TweenHandle DOMoveX(Transform& t, float to, float duration) { return MoveAxis<0, true>(t, to, duration); }
TweenHandle DOMoveY(Transform& t, float to, float duration) { return MoveAxis<1, true>(t, to, duration); }
TweenHandle DOMoveZ(Transform& t, float to, float duration) { return MoveAxis<2, true>(t, to, duration); }

TweenHandle DOLocalMove(Transform& t, const Vector3& to, float duration) {
  Transform* p = &t;
  return Targeted(
      Tweens::To([p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, to, duration), t);
}
TweenHandle DOLocalMoveX(Transform& t, float to, float duration) { return MoveAxis<0, false>(t, to, duration); }
TweenHandle DOLocalMoveY(Transform& t, float to, float duration) { return MoveAxis<1, false>(t, to, duration); }
TweenHandle DOLocalMoveZ(Transform& t, float to, float duration) { return MoveAxis<2, false>(t, to, duration); }

// FastBeyond360 blends the three angles as plain numbers, so y from 0 to 360 makes a full turn. As
// a rotation 360 is the same orientation as 0, so Fast would not turn at all.
TweenHandle DORotate(Transform& t, const Vector3& euler, float duration, RotateMode mode) {
  Transform* p = &t;
  if (mode == RotateMode::FastBeyond360)
    return Targeted(
        Tweens::To([p] { return p->eulerAngles(); }, [p](Vector3 e) { p->SetEulerAngles(e); }, euler, duration), t);
  return DORotateQuaternion(t, Quaternion::Euler(euler), duration);
}

TweenHandle DORotateQuaternion(Transform& t, const Quaternion& to, float duration) {
  Transform* p = &t;
  return Targeted(
      Tweens::To([p] { return p->rotation(); }, [p](Quaternion q) { p->SetRotation(q); }, to, duration), t);
}

TweenHandle DOLocalRotate(Transform& t, const Vector3& euler, float duration, RotateMode mode) {
  Transform* p = &t;
  if (mode == RotateMode::FastBeyond360)
    return Targeted(Tweens::To([p] { return p->localEulerAngles(); }, [p](Vector3 e) { p->SetLocalEulerAngles(e); },
                               euler, duration),
                    t);
  return DOLocalRotateQuaternion(t, Quaternion::Euler(euler), duration);
}

TweenHandle DOLocalRotateQuaternion(Transform& t, const Quaternion& to, float duration) {
  Transform* p = &t;
  return Targeted(
      Tweens::To([p] { return p->localRotation(); }, [p](Quaternion q) { p->SetLocalRotation(q); }, to, duration),
      t);
}

TweenHandle DOPunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
  return Offsets(t, LocalPositionOffsets(&t, false), PunchOffsets(duration, punch, vibrato, elasticity), duration);
}
// The punch is added to the scale, not multiplied: 0.2 on a scale of 1, with 5 keyframes and
// elasticity 1, passes through 1.2, 0.85, 1.1, 0.95 and 1.
TweenHandle DOPunchScale(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
  return Offsets(t, LocalScaleOffsets(&t, false), PunchOffsets(duration, punch, vibrato, elasticity), duration);
}
TweenHandle DOPunchRotation(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
  return Offsets(t, LocalRotationOffsets(&t), PunchOffsets(duration, punch, vibrato, elasticity), duration);
}

// The random keyframes are drawn here, when the tween is made, while the base position is read
// when it starts. Under a fixed seed the order of the DOShake calls therefore matters.
TweenHandle DOShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
  return Offsets(t, LocalPositionOffsets(&t, snapping),
                 ShakeOffsets(duration, strength, vibrato, randomness, fadeOut), duration);
}
// Building the Vector3 is what selects the other overload; passing the float on would call this
// one again.
TweenHandle DOShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
  return DOShakePosition(t, duration, Vector3(strength, strength, strength), vibrato, randomness, snapping, fadeOut);
}
TweenHandle DOShakeRotation(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness,
                            bool fadeOut) {
  return Offsets(t, LocalRotationOffsets(&t), ShakeOffsets(duration, strength, vibrato, randomness, fadeOut),
                 duration);
}
TweenHandle DOShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
  return DOShakeRotation(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}
// Snapping stays off here: rounding to whole units would turn a scale of 1.3 into 1.
TweenHandle DOShakeScale(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness,
                         bool fadeOut) {
  return Offsets(t, LocalScaleOffsets(&t, false), ShakeOffsets(duration, strength, vibrato, randomness, fadeOut),
                 duration);
}
TweenHandle DOShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                         bool fadeOut) {
  return DOShakeScale(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}

TweenHandle DOPath(Transform& t, std::vector<Vector3> waypoints, float duration, PathType type, PathMode,
                   int resolution) {
  return Path(t, true, std::move(waypoints), duration, type, resolution);
}
// Waypoints are relative to the parent, as is the start point that Path reads from localPosition.
TweenHandle DOLocalPath(Transform& t, std::vector<Vector3> waypoints, float duration, PathType type, PathMode,
                        int resolution) {
  return Path(t, false, std::move(waypoints), duration, type, resolution);
}

}  // namespace zr
