#pragma once
// Tween shortcuts for transforms, named like the calls the game's code was
// written with. Each one targets the transform's scene object, so
// DOKill(transform) stops it and destroying the object stops it safely.
// Scale tweens (DOScale) work on any localScale()/SetLocalScale type and live
// in PropertyTweens.h.
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTypes.h"

namespace zr {

class Object;
class Transform;

// The object whose life a transform's tweens follow: its scene object.
const Object* TweenTargetOf(const Transform& transform);

// World position.
TweenHandle DOMove(Transform& transform, const Vector3& to, float duration);
TweenHandle DOMoveX(Transform& transform, float to, float duration);
TweenHandle DOMoveY(Transform& transform, float to, float duration);
TweenHandle DOMoveZ(Transform& transform, float to, float duration);
// Local position.
TweenHandle DOLocalMove(Transform& transform, const Vector3& to, float duration);
TweenHandle DOLocalMoveX(Transform& transform, float to, float duration);
TweenHandle DOLocalMoveY(Transform& transform, float to, float duration);
TweenHandle DOLocalMoveZ(Transform& transform, float to, float duration);

// Rotation to Euler angles (degrees). Fast turns the shortest way; a relative
// Fast rotation turns by `euler` about the object's own axes.
// FastBeyond360 tweens the angles themselves (relative 360 on y = one full turn).
TweenHandle DORotate(Transform& transform, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle DORotateQuaternion(Transform& transform, const Quaternion& to, float duration);
TweenHandle DOLocalRotate(Transform& transform, const Vector3& euler, float duration,
                          RotateMode mode = RotateMode::Fast);
TweenHandle DOLocalRotateQuaternion(Transform& transform, const Quaternion& to, float duration);

// Punches: out towards `punch` and back, wobbling `vibrato` times a second,
// ending where they started. Position and scale are local; rotation punches
// are Euler degrees about the object's own axes.
TweenHandle DOPunchPosition(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.f);
TweenHandle DOPunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                         float elasticity = 1.f);
TweenHandle DOPunchRotation(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.f);

// Shakes of local position, local rotation (Euler degrees about the object's
// own axes) and local scale: `vibrato` hops a second, each within `strength`
// on every axis, headed up to `randomness` degrees off straight back, shrinking
// to nothing with fadeOut; every shake ends where it started. snapping rounds
// position and scale to whole units.
TweenHandle DOShakePosition(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                            float randomness = 90.f, bool snapping = false, bool fadeOut = true);
TweenHandle DOShakePosition(Transform& transform, float duration, float strength = 1.f, int vibrato = 10,
                            float randomness = 90.f, bool snapping = false, bool fadeOut = true);
TweenHandle DOShakeRotation(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                            float randomness = 90.f, bool fadeOut = true);
TweenHandle DOShakeRotation(Transform& transform, float duration, float strength = 90.f, int vibrato = 10,
                            float randomness = 90.f, bool fadeOut = true);
TweenHandle DOShakeScale(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                         float randomness = 90.f, bool fadeOut = true);
TweenHandle DOShakeScale(Transform& transform, float duration, float strength = 1.f, int vibrato = 10,
                         float randomness = 90.f, bool fadeOut = true);

// Along waypoints from the current position, at constant speed (see
// PathTween.h for what resolution does). DOLocalPath works in local space.
TweenHandle DOPath(Transform& transform, std::vector<Vector3> waypoints, float duration,
                   PathType type = PathType::Linear, PathMode mode = PathMode::Full3D, int resolution = 10);
TweenHandle DOLocalPath(Transform& transform, std::vector<Vector3> waypoints, float duration,
                        PathType type = PathType::Linear, PathMode mode = PathMode::Full3D, int resolution = 10);

}  // namespace zr
