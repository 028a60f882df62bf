/*
 * Keeps the list of tweens for an engine and advances them once per frame from its Update hook.
 * Tween callbacks can add or kill tweens during a pass, so the passes that may run them go by
 * index and hold a shared pointer to the current tween. Killing only marks a tween; Compact
 * removes it from the list at the end of Update. Nested tweens are skipped throughout, because
 * their sequence drives them.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/detail/EngineOwned.h"
#include "engine/tween/Tween.h"

namespace zr {
TweenManager* TweenManager::Existing() { return detail::EngineOwned<TweenManager>::Existing(); }

TweenManager* TweenManager::ForCurrentEngine() {
  return detail::EngineOwned<TweenManager>::ForCurrentEngine(
      false, [](Engine& engine, const std::shared_ptr<TweenManager>& manager) {
        // The hook's captured pointer shares ownership of the manager and so ties its lifetime to
        // the engine's hooks.
        engine.AddHook(FramePhase::Update, [manager] { manager->Update(); });
      });
}

TweenManager::~TweenManager() {
  for (auto& t : _tweens) {
    t->Kill(true);
    // Handles elsewhere may keep the tween object alive, so Release is what lets go of the getter
    // and setter, and of whatever they captured.
    t->Release();
  }
}

void TweenManager::Add(std::shared_ptr<Tween> tween) {
  if (tween) _tweens.push_back(std::move(tween));
}

void TweenManager::Update() {
  const long long frame = Time::frameCount();
  const double scaled = Time::deltaTime();
  const double unscaled = Time::unscaledDeltaTime();
  // Callbacks may add tweens (they wait for the next frame) or kill any tween;
  // index the list and hold each tween while it runs.
  for (size_t i = 0; i < _tweens.size(); ++i) {
    std::shared_ptr<Tween> t = _tweens[i];
    if (t->killed() || t->nested()) continue;
    if (t->TargetDead()) {
      t->Kill(true);
      continue;
    }
    // A tween made in frame 10 is skipped in frame 10 and first advances in frame 11.
    if (t->paused() || t->complete() || t->createdFrame() >= frame) continue;
    t->Advance(t->settings.unscaledTime ? unscaled : scaled);
  }
  // Runs after the loop, since erasing inside it would shift the indices.
  Compact();
}

void TweenManager::Compact() {
  std::erase_if(_tweens, [](const std::shared_ptr<Tween>& t) {
    // Dropped without Release, because the sequence still needs the tween's getter and setter.
    if (t->nested()) return true;  // owned and driven by its sequence now
    if (!t->killed()) return false;
    t->Release();
    return true;
  });
}

int TweenManager::Kill(const void* key, bool complete) {
  if (!key) return 0;
  int count = 0;
  // Fixing the count first leaves out tweens that callbacks add during the pass. The second bound
  // keeps the index in range should the list shrink meanwhile.
  const size_t n = _tweens.size();
  for (size_t i = 0; i < n && i < _tweens.size(); ++i) {
    std::shared_ptr<Tween> t = _tweens[i];
    if (t->killed() || t->nested()) continue;
    if (t->HasLiveTarget(key)) {
      if (complete) t->Complete();
      t->Kill(false);
      ++count;
    } else {
      // Only a tween that does not match itself is searched for nested matches, so a sequence
      // killed by its own key counts once, whatever it contains.
      count += t->KillNested(key);
    }
  }
  return count;
}

int TweenManager::Complete(const void* key) {
  if (!key) return 0;
  int count = 0;
  const size_t n = _tweens.size();
  for (size_t i = 0; i < n && i < _tweens.size(); ++i) {
    std::shared_ptr<Tween> t = _tweens[i];
    // Tweens already complete are passed over, so they are neither completed again nor counted.
    if (t->killed() || t->nested() || t->complete() || !t->HasLiveTarget(key)) continue;
    t->Complete();
    ++count;
  }
  return count;
}

bool TweenManager::IsTweening(const void* key) const {
  if (!key) return false;
  for (auto& t : _tweens) {
    if (t->killed() || t->nested()) continue;
    if ((t->HasLiveTarget(key) && !t->complete()) || t->HasNested(key)) return true;
  }
  return false;
}

int TweenManager::KillAll(bool complete) {
  int count = 0;
  const size_t n = _tweens.size();
  for (size_t i = 0; i < n && i < _tweens.size(); ++i) {
    std::shared_ptr<Tween> t = _tweens[i];
    if (t->killed() || t->nested()) continue;
    // Tweens with a dead target end silently and are left out of the count.
    if (t->TargetDead()) {
      t->Kill(true);
      continue;
    }
    if (complete) t->Complete();
    t->Kill(false);
    ++count;
  }
  return count;
}

int TweenManager::TotalPlaying() const {
  int count = 0;
  for (auto& t : _tweens)
    if (!t->killed() && !t->nested() && !t->paused() && !t->complete() && !t->TargetDead()) ++count;
  return count;
}

}  // namespace zr
