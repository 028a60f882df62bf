#include "engine/tween/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace zr {
namespace {
// Frame times are floats summed into a double: a tween of 0.5 s after 30
// frames of 1/60 s may sit a hair short of its end. Positions this close to a
// boundary count as on it.
constexpr double kEpsilon = 1e-5;
// A jump over more loops than this (a huge Goto on a short endless loop)
// reports only the last step instead of looping over every one.
constexpr int kMaxStepEvents = 1000;
}  // namespace

double Tween::loopDuration() const {
  // A negative or NaN length (bad data) plays as an instant.
  return settings.duration > 0.f ? static_cast<double>(settings.duration) : 0.0;
}

int Tween::EffectiveLoops() const {
  const int loops = settings.loops;
  if (loops == 0) return 1;
  if (loops < 0) return (loopDuration() <= 0.0 || _parent) ? 1 : -1;
  return loops;
}

double Tween::FullDuration() const {
  const int loops = EffectiveLoops();
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return std::max(0.0, static_cast<double>(settings.delay)) + loopDuration() * loops;
}

double Tween::Elapsed(bool includeLoops) const {
  const double play = std::max(0.0, _timeline - settings.delay);
  if (includeLoops) return play;
  int loop = 0, completed = 0;
  double position = 0;
  Locate(play, loop, position, completed);
  return position;
}

void Tween::SetTarget(const void* key, std::shared_ptr<ObjectLife> life) {
  _targetKey = key;
  _targetLife = std::move(life);
}

float Tween::LoopFraction(int loop, double position) const {
  const double d = loopDuration();
  float t = d > 0 ? static_cast<float>(std::clamp(position / d, 0.0, 1.0)) : 1.f;
  if (settings.loopType == LoopType::Yoyo && (loop & 1)) t = 1.f - t;
  return t;
}

float Tween::EvaluateEase(float t) const {
  if (settings.easeCurve) return settings.easeCurve(t);
  if (settings.easeHasParams) return EaseValue(settings.ease, t, settings.easeOvershoot, settings.easePeriod);
  return EaseValue(settings.ease, t);
}

void Tween::Locate(double play, int& loop, double& position, int& completed) const {
  const double d = loopDuration();
  const int loops = EffectiveLoops();
  if (d <= 0) {  // every loop is over the moment the tween starts
    completed = loops < 0 ? 1 : loops;
    loop = completed - 1;
    position = 0;
    return;
  }
  if (loops >= 0 && play >= d * loops - kEpsilon) {
    completed = loops;
    loop = loops - 1;
    position = d;
    return;
  }
  const double k = std::min(std::floor((play + kEpsilon) / d), static_cast<double>(INT_MAX - 1));
  loop = static_cast<int>(k);
  position = std::clamp(play - k * d, 0.0, d);
  completed = loop;
}

bool Tween::Render(int loop, double position) {
  if (TargetDead()) {
    Kill(true);
    return false;
  }
  const unsigned generation = _generation;
  RenderLoop(loop, position);
  return !_killed && generation == _generation;
}

void Tween::GotoTimeline(double time) {
  if (_killed) return;
  const double full = FullDuration();
  time = std::clamp(time, 0.0, full);
  if (full - time < kEpsilon) time = full;
  const double old = _timeline;
  // Nothing moved; a tween sitting at its end that is not complete yet (just
  // restarted, zero length, or asked to complete by a callback of the move
  // that got it there) still has to finish.
  if (_started && time == old && (_complete || time < full)) return;
  // Already on show there (the move under way rendered it and is in its
  // update callback): finish without rendering and updating again, which
  // would call that callback again and again.
  const bool shown = _shown && time == old;
  _timeline = time;
  _shown = false;

  // A move that starts while another is under way (a callback jumped the
  // tween) supersedes it: the outer one sees the new generation and stops.
  const unsigned generation = ++_generation;
  auto interrupted = [&] { return _killed || generation != _generation; };
  auto fire = [&](const Callback& cb) {
    if (!cb) return true;
    cb();
    // A callback that destroyed the target at once: nothing more of this
    // tween may run (its other callbacks capture what is gone).
    if (TargetDead()) Kill(true);
    return !interrupted();
  };

  if (!_started) {
    if (time + kEpsilon < settings.delay) return;
    if (TargetDead()) {
      Kill(true);
      return;
    }
    _started = true;
    if (!Startup()) {
      Kill(true);
      return;
    }
    if (!fire(settings.onStart)) return;
  }

  const bool forward = time >= old;
  const double play = std::max(0.0, time - settings.delay);
  int loop = 0, completed = 0;
  double position = 0;
  Locate(play, loop, position, completed);

  if (forward) {
    if (completed - _completedLoops > kMaxStepEvents) _completedLoops = completed - 1;
    // Loops finished on the way: each one ends on its end value.
    while (_completedLoops < completed && _completedLoops != loop) {
      const int k = _completedLoops++;
      if (!Render(k, loopDuration())) return;
      if (!fire(settings.onStepComplete)) return;
    }
  } else {
    _completedLoops = completed;
  }

  if (!shown) {
    if (!Render(loop, position)) return;
    _shown = true;
    if (!fire(settings.onUpdate)) return;
  } else {
    _shown = true;
  }
  if (_completedLoops < completed) {  // the last loop ended exactly here
    _completedLoops = completed;
    if (!fire(settings.onStepComplete)) return;
  }

  if (!(std::isfinite(full) && time >= full)) {
    _complete = false;
    return;
  }
  if (_complete) return;
  _complete = true;
  if (!fire(settings.onComplete)) return;
  if (settings.autoKill && !_parent) Kill(false);
}

void Tween::Goto(double time, bool andPlay) {
  if (_killed || _parent) return;
  GotoTimeline(settings.delay + std::max(0.0, time));
  if (!_killed) _paused = !andPlay;
}

void Tween::Restart(bool includeDelay) {
  if (_killed || _parent) return;
  _paused = false;
  _complete = false;
  _shown = false;
  _completedLoops = 0;
  GotoTimeline(includeDelay ? 0.0 : settings.delay);
}

void Tween::Complete() {
  if (_killed || _parent) return;
  if (TargetDead()) {
    Kill(true);
    return;
  }
  // Endless loops end with the loop they are in.
  if (EffectiveLoops() < 0) settings.loops = _completedLoops + 1;
  GotoTimeline(FullDuration());
}

void Tween::Kill(bool silent) {
  if (_killed) return;
  _killed = true;
  ++_generation;
  OnKilled(silent);
  if (!silent && settings.onKill) settings.onKill();
}

void Tween::Release() {
  Callback none;
  settings.onStart = settings.onUpdate = settings.onComplete = settings.onStepComplete = settings.onKill = none;
  settings.easeCurve = nullptr;
}

}  // namespace zr
