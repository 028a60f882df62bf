#pragma once
// Handles to running tweens. A handle is a cheap copyable reference: setters
// chain (`DOMove(t, p, 1).SetEase(Ease::OutBack).SetDelay(0.2f)`), and every
// method on a killed tween, or on an empty handle, is a harmless no-op (queries
// answer "not active").
//
// Start values are read when a tween starts (after its delay), so settings
// given right after creation, in the same frame, all apply.
#include <functional>
#include <memory>

#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace zr {

class Object;
struct ObjectLife;
class Tween;
class SequenceTween;

class TweenHandle {
 public:
  using Callback = std::function<void()>;

  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<Tween> tween) : _tween(std::move(tween)) {}

  // ---- settings (chainable)
  TweenHandle& SetEase(Ease ease);
  // Back: overshoot; Elastic: amplitude and period (0 = the usual period).
  TweenHandle& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.f);
  TweenHandle& SetEase(EaseCurve curve);
  TweenHandle& SetDelay(float seconds);
  // loops: -1 (any negative) for endless, 0 counts as 1.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value counts from the start value. Set it before the tween starts.
  TweenHandle& SetRelative(bool relative = true);
  // True: advance by unscaled time (plays on while the game is paused).
  TweenHandle& SetUpdate(bool unscaledTime);
  // The object whose tweens DOKill/Tweens::Kill find this tween by; once it is
  // destroyed the tween stops without touching anything and fires no callback.
  TweenHandle& SetTarget(const Object* target);
  // The same for any target: `key` is what DOKill matches, `life` (may be
  // null) tells when it is gone.
  TweenHandle& SetTargetKey(const void* key, std::shared_ptr<ObjectLife> life);
  // False keeps the tween after it completes (it can be restarted); the default
  // kills it on completion.
  TweenHandle& SetAutoKill(bool autoKill = true);

  // Once, when the tween first starts after its delay.
  TweenHandle& OnStart(Callback callback);
  // Every time the tween moves (each frame while it plays).
  TweenHandle& OnUpdate(Callback callback);
  // Once, when the last loop ends (never for endless loops).
  TweenHandle& OnComplete(Callback callback);
  // At the end of every loop.
  TweenHandle& OnStepComplete(Callback callback);
  // When the tween is killed (by Kill, DOKill, or after completing); not when
  // its target was destroyed or the engine shuts down.
  TweenHandle& OnKill(Callback callback);

  // ---- queries
  // Not killed. A completed tween with auto-kill on is killed.
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  // Seconds played past the delay, over all loops or in the current one.
  float Elapsed(bool includeLoops = true) const;
  // Seconds of all loops (infinite for endless) or of one; the delay excluded.
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;

  // ---- control
  // A tween inside a sequence is driven by it: Pause, Play, Restart, Goto and
  // Complete do nothing there; Kill stops it.
  // With complete, jumps to the end first (OnComplete fires). Inside a
  // sequence the tween just stops and the sequence goes on.
  void Kill(bool complete = false);
  // To the end (the end of the current loop for endless loops).
  void Complete();
  void Pause();
  void Play();
  void Restart(bool includeDelay = true);
  // To `time` seconds past the delay (loops included); pauses there unless andPlay.
  void Goto(float time, bool andPlay = false);

  // For routines: `co_await tween.WaitForCompletion();` resumes once the tween
  // has completed or is gone.
  WaitUntil WaitForCompletion() const;
  WaitUntil WaitForKill() const;

  const std::shared_ptr<Tween>& tween() const { return _tween; }
  friend bool operator==(const TweenHandle& a, const TweenHandle& b) { return a._tween == b._tween; }

 protected:
  // The tween when it is alive, else null.
  Tween* live() const;
  std::shared_ptr<Tween> _tween;
};

// A sequence's handle: the tween settings (returning the sequence handle, so
// chains keep going) plus the timeline operations. Items can be added until
// the sequence starts playing (its first update).
class SequenceHandle : public TweenHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::shared_ptr<SequenceTween> sequence);

  // At the end of the timeline.
  SequenceHandle& Append(const TweenHandle& tween);
  // Starting with the tween, interval or callback added last.
  SequenceHandle& Join(const TweenHandle& tween);
  SequenceHandle& Insert(float time, const TweenHandle& tween);
  SequenceHandle& AppendInterval(float seconds);
  // Pushes everything added so far later by `seconds`.
  SequenceHandle& PrependInterval(float seconds);
  SequenceHandle& AppendCallback(Callback callback);
  SequenceHandle& InsertCallback(float time, Callback callback);

  SequenceHandle& SetEase(Ease ease) { return Chain(TweenHandle::SetEase(ease)); }
  SequenceHandle& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.f) {
    return Chain(TweenHandle::SetEase(ease, overshootOrAmplitude, period));
  }
  SequenceHandle& SetEase(EaseCurve curve) { return Chain(TweenHandle::SetEase(std::move(curve))); }
  SequenceHandle& SetDelay(float seconds) { return Chain(TweenHandle::SetDelay(seconds)); }
  SequenceHandle& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Chain(TweenHandle::SetLoops(loops, type));
  }
  SequenceHandle& SetUpdate(bool unscaledTime) { return Chain(TweenHandle::SetUpdate(unscaledTime)); }
  SequenceHandle& SetTarget(const Object* target) { return Chain(TweenHandle::SetTarget(target)); }
  SequenceHandle& SetAutoKill(bool autoKill = true) { return Chain(TweenHandle::SetAutoKill(autoKill)); }
  SequenceHandle& OnStart(Callback cb) { return Chain(TweenHandle::OnStart(std::move(cb))); }
  SequenceHandle& OnUpdate(Callback cb) { return Chain(TweenHandle::OnUpdate(std::move(cb))); }
  SequenceHandle& OnComplete(Callback cb) { return Chain(TweenHandle::OnComplete(std::move(cb))); }
  SequenceHandle& OnStepComplete(Callback cb) { return Chain(TweenHandle::OnStepComplete(std::move(cb))); }
  SequenceHandle& OnKill(Callback cb) { return Chain(TweenHandle::OnKill(std::move(cb))); }

 private:
  SequenceHandle& Chain(TweenHandle&) { return *this; }
};

}  // namespace zr
