/*
 * Forwards handle calls to the tween they refer to. Settings, control calls and timeline edits
 * first go through live(), so on an empty or killed handle they change nothing and the chain still
 * returns the handle. Setters only write into the tween's settings or target, and the tween reads
 * them when it runs. Queries such as Elapsed and IsComplete read the held tween directly, so they
 * still answer after a kill. SequenceHandle shares the same pointer and casts it to SequenceTween
 * for timeline edits.
 */
#include "engine/tween/TweenHandle.h"

#include <limits>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/tween/SequenceTween.h"
#include "engine/tween/Tween.h"

namespace zr {

// The raw pointer stays valid only while this handle, or another owner, holds the tween. A tween
// whose target has died still counts as live here, so callers that care must ask TargetDead as
// well.
Tween* TweenHandle::live() const { return (_tween && !_tween->killed()) ? _tween.get() : nullptr; }

// Clears the parameters and the curve too, so nothing from an earlier SetEase call stays mixed
// with the new ease.
TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (Tween* t = live()) {
    t->settings.ease = ease;
    t->settings.easeHasParams = false;
    t->settings.easeCurve = nullptr;
  }
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (Tween* t = live()) {
    t->settings.ease = ease;
    t->settings.easeHasParams = true;
    t->settings.easeOvershoot = overshootOrAmplitude;
    t->settings.easePeriod = period;
    t->settings.easeCurve = nullptr;
  }
  return *this;
}

// Leaves the stored ease and its parameters alone. Either of the other SetEase overloads drops the
// curve again.
TweenHandle& TweenHandle::SetEase(EaseCurve curve) {
  if (Tween* t = live()) t->settings.easeCurve = std::move(curve);
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  // The comparison also fails for NaN, so both -0.5 and NaN are stored as 0.
  if (Tween* t = live()) t->settings.delay = seconds > 0.f ? seconds : 0.f;
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (Tween* t = live()) {
    // Every negative count becomes -1, so -3 is stored as -1, while 0 is stored unchanged.
    t->settings.loops = loops < 0 ? -1 : loops;
    t->settings.loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
  if (Tween* t = live()) {
    // Tweener works out its end value from this flag in Startup, hence the warning once the tween
    // has started. The flag is stored either way.
    if (t->started()) Log::Warning("Tweens: SetRelative on a tween that has started has no effect");
    t->settings.relative = relative;
  }
  return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
  if (Tween* t = live()) t->settings.unscaledTime = unscaledTime;
  return *this;
}

TweenHandle& TweenHandle::SetTarget(const Object* target) {
  // The key is the address of the Object base, the same one that Tweens::Kill(const Object*) looks
  // up. A null target gives a null key and no life to watch.
  if (Tween* t = live()) t->SetTarget(static_cast<const void*>(target), target ? target->life() : nullptr);
  return *this;
}

TweenHandle& TweenHandle::SetTargetKey(const void* key, std::shared_ptr<ObjectLife> life) {
  if (Tween* t = live()) t->SetTarget(key, std::move(life));
  return *this;
}

TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
  if (Tween* t = live()) t->settings.autoKill = autoKill;
  return *this;
}

// Each of these callback setters replaces the callback set before it; callbacks do not add up.
TweenHandle& TweenHandle::OnStart(Callback cb) {
  if (Tween* t = live()) t->settings.onStart = std::move(cb);
  return *this;
}
TweenHandle& TweenHandle::OnUpdate(Callback cb) {
  if (Tween* t = live()) t->settings.onUpdate = std::move(cb);
  return *this;
}
TweenHandle& TweenHandle::OnComplete(Callback cb) {
  if (Tween* t = live()) t->settings.onComplete = std::move(cb);
  return *this;
}
TweenHandle& TweenHandle::OnStepComplete(Callback cb) {
  if (Tween* t = live()) t->settings.onStepComplete = std::move(cb);
  return *this;
}
TweenHandle& TweenHandle::OnKill(Callback cb) {
  if (Tween* t = live()) t->settings.onKill = std::move(cb);
  return *this;
}

// Turns false as soon as the target dies, even though the manager kills such a tween only on its
// next update.
bool TweenHandle::IsActive() const { return live() && !_tween->TargetDead(); }

bool TweenHandle::IsPlaying() const { return IsActive() && !_tween->paused() && !_tween->complete(); }

// Does not go through live(), so a killed tween is still asked whether it had completed.
bool TweenHandle::IsComplete() const { return _tween && _tween->complete(); }

float TweenHandle::Elapsed(bool includeLoops) const {
  return _tween ? static_cast<float>(_tween->Elapsed(includeLoops)) : 0.f;
}

float TweenHandle::Duration(bool includeLoops) const {
  if (!_tween) return 0.f;
  const float loop = static_cast<float>(_tween->loopDuration());
  if (!includeLoops) return loop;
  const int loops = _tween->EffectiveLoops();
  // Endless loops have no finite total. Otherwise a 0.5 s loop played 3 times gives 1.5 s.
  if (loops < 0) return std::numeric_limits<float>::infinity();
  return loop * static_cast<float>(loops);
}

int TweenHandle::CompletedLoops() const { return _tween ? _tween->completedLoops() : 0; }

void TweenHandle::Kill(bool complete) {
  Tween* t = live();
  if (!t) return;
  // With the target gone, completing would write the end value through a setter whose object no
  // longer exists, so the tween is killed silently and the complete flag is ignored.
  if (t->TargetDead()) {
    t->Kill(true);
    return;
  }
  // Completion has to come before the kill. A nested tween skips it because its sequence drives
  // its time.
  if (complete && !t->nested()) t->Complete();
  t->Kill(false);
}

void TweenHandle::Complete() {
  if (Tween* t = live()) t->Complete();
}

void TweenHandle::Pause() {
  // A nested tween keeps its paused state untouched, since only the sequence around it may stop or
  // resume it.
  if (Tween* t = live(); t && !t->nested()) t->SetPaused(true);
}

void TweenHandle::Play() {
  if (Tween* t = live(); t && !t->nested()) t->SetPaused(false);
}

void TweenHandle::Restart(bool includeDelay) {
  if (Tween* t = live()) t->Restart(includeDelay);
}

void TweenHandle::Goto(float time, bool andPlay) {
  if (Tween* t = live()) t->Goto(time, andPlay);
}

WaitUntil TweenHandle::WaitForCompletion() const {
  // The predicate holds its own copy of the handle, which keeps the tween object alive even if the
  // caller's handle goes away. An empty handle is not active, so the wait ends on the first check.
  TweenHandle self = *this;
  return WaitUntil([self] { return !self.IsActive() || self.IsComplete(); });
}

// Also ends when the target dies. A completed tween that has auto-kill off stays active, so this
// goes on waiting until something kills it.
WaitUntil TweenHandle::WaitForKill() const {
  TweenHandle self = *this;
  return WaitUntil([self] { return !self.IsActive(); });
}

// ---------------------------------------------------------------- sequences

namespace {
// The cast is unchecked. It relies on a SequenceHandle holding nothing but a SequenceTween, which
// is the type its constructor takes.
SequenceTween* AsSequence(Tween* t) { return static_cast<SequenceTween*>(t); }
}  // namespace

// Defined here because converting the pointer to its Tween base needs the full SequenceTween type,
// which the header only declares.
SequenceHandle::SequenceHandle(std::shared_ptr<SequenceTween> sequence) : TweenHandle(std::move(sequence)) {}

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
  if (Tween* t = live()) AsSequence(t)->Append(tween.tween());
  return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
  if (Tween* t = live()) AsSequence(t)->Join(tween.tween());
  return *this;
}

SequenceHandle& SequenceHandle::Insert(float time, const TweenHandle& tween) {
  if (Tween* t = live()) AsSequence(t)->Insert(time, tween.tween());
  return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
  if (Tween* t = live()) AsSequence(t)->AppendInterval(seconds);
  return *this;
}

SequenceHandle& SequenceHandle::PrependInterval(float seconds) {
  if (Tween* t = live()) AsSequence(t)->PrependInterval(seconds);
  return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(Callback callback) {
  if (Tween* t = live()) AsSequence(t)->AppendCallback(std::move(callback));
  return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float time, Callback callback) {
  if (Tween* t = live()) AsSequence(t)->InsertCallback(time, std::move(callback));
  return *this;
}

}  // namespace zr
