/*
 * Creates tweens and hands them to the current engine's manager, and passes calls that act on many
 * tweens to that manager. Creation goes through Register, which makes the manager if needed. The
 * kill, complete and query functions use only a manager that already exists and answer 0 or false
 * without one. Object targets are turned into plain address keys, so both kinds of target share
 * one path.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/tween/SequenceTween.h"
#include "engine/tween/TweenManager.h"

namespace zr::Tweens {
namespace {

// A tween with nothing to show: its timeline alone (delayed calls).
class TimerTween final : public Tween {
 public:
  // The ease has no visible effect, as RenderLoop draws nothing; only the duration matters.
  explicit TimerTween(float duration) {
    settings.duration = duration;
    settings.ease = Ease::Linear;
  }

 protected:
  // There is no getter or setter to check, so starting cannot fail.
  bool Startup() override { return true; }
  void RenderLoop(int, double) override {}
};

const void* KeyOf(const Object* target) { return target; }

}  // namespace

TweenHandle Register(std::shared_ptr<Tween> tween) {
  TweenManager* manager = TweenManager::ForCurrentEngine();
  if (!manager || !tween) {
    Log::Warning("Tweens: no running engine; the tween is ignored");
    return {};
  }
  // Stamped before the tween joins the list, because the manager compares this frame with the
  // current one to hold back the first advance.
  tween->SetCreatedFrame(Time::frameCount());
  manager->Add(tween);
  return TweenHandle(std::move(tween));
}

namespace Virtual {

TweenHandle Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
  // The getter and setter share this one float, which lives as long as either of them. The tween
  // therefore reads `from` as its start value and later steps overwrite it.
  auto value = std::make_shared<float>(from);
  return To([value] { return *value; },
            [value, onUpdate = std::move(onUpdate)](float v) {
              *value = v;
              if (onUpdate) onUpdate(v);
            },
            to, duration);
}

// The callback is the timer's OnComplete, so killing the handle early without completing cancels
// the call. Negative and NaN times become 0, and even then the callback waits for a later frame's
// update.
TweenHandle DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale) {
  auto timer = std::make_shared<TimerTween>(seconds > 0.f ? seconds : 0.f);
  timer->settings.onComplete = std::move(callback);
  timer->settings.unscaledTime = ignoreTimeScale;
  return Register(std::move(timer));
}

}  // namespace Virtual

SequenceHandle Sequence() {
  auto sequence = std::make_shared<SequenceTween>();
  // Register gets a copy of the pointer, so the sequence is still at hand for the typed handle. An
  // empty result means there is no engine, and the new sequence is dropped.
  if (!Register(sequence).tween()) return {};
  return SequenceHandle(std::move(sequence));
}

int KillByKey(const void* key, bool complete) {
  // Existing avoids creating a manager just to find that it has no tweens.
  TweenManager* manager = TweenManager::Existing();
  return manager ? manager->Kill(key, complete) : 0;
}

int CompleteByKey(const void* key) {
  TweenManager* manager = TweenManager::Existing();
  return manager ? manager->Complete(key) : 0;
}

bool IsTweeningByKey(const void* key) {
  TweenManager* manager = TweenManager::Existing();
  return manager && manager->IsTweening(key);
}

int Kill(const Object* target, bool complete) { return KillByKey(KeyOf(target), complete); }
int Complete(const Object* target) { return CompleteByKey(KeyOf(target)); }
bool IsTweening(const Object* target) { return IsTweeningByKey(KeyOf(target)); }

int KillAll(bool complete) {
  TweenManager* manager = TweenManager::Existing();
  return manager ? manager->KillAll(complete) : 0;
}

int TotalPlaying() {
  TweenManager* manager = TweenManager::Existing();
  return manager ? manager->TotalPlaying() : 0;
}

}  // namespace zr::Tweens
