#pragma once
// Making tweens, and acting on all tweens of a target.
//
//   Tweens::To([&] { return volume; }, [&](float v) { volume = v; }, 0.f, 0.5f);
//   Tweens::Virtual::Float(0.f, 1.f, 2.f, [&](float t) { bar.SetFill(t); });
//   Tweens::DelayedCall(1.f, [&] { ShowResult(); });
//   auto seq = Tweens::Sequence().Append(a).Join(b).AppendInterval(0.2f).AppendCallback(done);
//
// Tweens belong to the current engine. Without a running engine these return
// an empty handle (a no-op) and log a warning.
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweener.h"

namespace zr {

class Object;

namespace Tweens {

// Hands a new tween to the current engine's manager.
TweenHandle Register(std::shared_ptr<Tween> tween);

// Tweens whatever the getter reads to endValue over `duration` seconds. The
// value type comes from the getter: float, Vector2, Vector3, Vector4, Color or
// Quaternion (slerped along the shorter arc).
template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
  requires TweenValue<T> && std::invocable<Setter&, T>
TweenHandle To(Getter getter, Setter setter, std::type_identity_t<T> endValue, float duration) {
  return Register(std::make_shared<Tweener<T>>(std::function<T()>(std::move(getter)),
                                               std::function<void(T)>(std::move(setter)), endValue, duration));
}

namespace Virtual {
// A float running from `from` to `to`, handed to onUpdate at every step.
TweenHandle Float(float from, float to, float duration, std::function<void(float)> onUpdate);
// Calls `callback` after `seconds`; by default on unscaled time, so it fires
// even while the game is paused.
TweenHandle DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale = true);
}  // namespace Virtual

using Virtual::DelayedCall;

// An empty sequence to fill with Append/Join/Insert/...; it starts playing on
// the next frame's update.
SequenceHandle Sequence();

// All tweens of a target (top-level ones, and ones nested in sequences, which
// just stop). Return how many were affected.
int Kill(const Object* target, bool complete = false);
int Complete(const Object* target);
bool IsTweening(const Object* target);
int KillAll(bool complete = false);
// Top-level tweens that are playing (not paused, complete or killed).
int TotalPlaying();

// The same by target key, for targets that are not engine objects (see the
// DOKill overloads).
int KillByKey(const void* key, bool complete = false);
int CompleteByKey(const void* key);
bool IsTweeningByKey(const void* key);

}  // namespace Tweens
}  // namespace zr
