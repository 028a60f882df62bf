/*
 * Builds a sorted list of tweens and callbacks, then plays it from one position. The adding
 * methods check the request, work out a start time and hand the entry to AddEntry, which keeps the
 * order and grows settings.duration. All adding has to happen before the sequence starts. During
 * play the base class calls Startup once, then RenderLoop, which turns loop and position into an
 * eased local time and lets Move carry the entries from _lastLocal to it.
 */
#include "engine/tween/SequenceTween.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/log/Log.h"

namespace zr {
namespace {
constexpr double kBeforeStart = -std::numeric_limits<double>::infinity();
// Same tolerance as a tween's own timeline: a frame sum a hair short of an
// item's start counts as on it.
constexpr double kEpsilon = 1e-5;
}  // namespace

SequenceTween::SequenceTween() : _lastLocal(kBeforeStart) { settings.ease = Ease::Linear; }

bool SequenceTween::CanAdd(const char* operation) const {
  if (killed()) return false;
  if (started()) {
    Log::Warning(std::string("Tweens: sequence ") + operation + " ignored: the sequence has already started");
    return false;
  }
  return true;
}

bool SequenceTween::Adopt(const std::shared_ptr<Tween>& tween, const char* operation) {
  if (!CanAdd(operation)) return false;
  const char* problem = nullptr;
  if (!tween || tween->killed())
    problem = "the tween is empty or killed";
  else if (tween->nested())
    problem = "the tween is already in a sequence";
  else if (tween->started())
    problem = "the tween has already started";
  // Walks from this sequence up through its parents, so adding a sequence to itself or to one
  // nested inside it is refused.
  for (const Tween* t = this; t && !problem; t = t->_parent)
    if (t == tween.get()) problem = "the sequence would contain itself";
  if (problem) {
    Log::Warning(std::string("Tweens: sequence ") + operation + " ignored: " + problem);
    return false;
  }
  if (tween->settings.loops < 0)
    Log::Warning("Tweens: an endless tween inside a sequence plays one loop");
  // Must be set before AddEntry asks for FullDuration: with a parent an endless tween counts as
  // one loop, without one its length would be infinite.
  tween->_parent = this;
  return true;
}

void SequenceTween::AddEntry(Entry entry) {
  // upper_bound places an equal start after those already there, so items sharing a time keep the
  // order they were added.
  auto at = std::upper_bound(_entries.begin(), _entries.end(), entry.start,
                             [](double start, const Entry& e) { return start < e.start; });
  double end = entry.start + (entry.tween ? entry.tween->FullDuration() : 0.0);
  _lastStart = entry.start;
  // The length only grows: a 2 s tween inserted at 0.5 makes a 1 s sequence 2.5 s long but leaves
  // a 3 s one alone.
  settings.duration = static_cast<float>(std::max(static_cast<double>(settings.duration), end));
  _entries.insert(at, std::move(entry));
}

bool SequenceTween::Append(const std::shared_ptr<Tween>& tween) {
  if (!Adopt(tween, "Append")) return false;
  AddEntry({settings.duration, tween, {}});
  return true;
}

bool SequenceTween::Join(const std::shared_ptr<Tween>& tween) {
  if (!Adopt(tween, "Join")) return false;
  AddEntry({_lastStart, tween, {}});
  return true;
}

bool SequenceTween::Insert(double time, const std::shared_ptr<Tween>& tween) {
  if (!Adopt(tween, "Insert")) return false;
  AddEntry({std::max(0.0, time), tween, {}});
  return true;
}

bool SequenceTween::AppendInterval(double seconds) {
  if (!CanAdd("AppendInterval")) return false;
  // A Join after an interval starts with the interval, not after it: Append 1 s, AppendInterval
  // 0.5, and Join lands at 1.0.
  _lastStart = settings.duration;
  settings.duration += static_cast<float>(std::max(0.0, seconds));
  return true;
}

bool SequenceTween::PrependInterval(double seconds) {
  if (!CanAdd("PrependInterval")) return false;
  seconds = std::max(0.0, seconds);
  // Every start shifts by the same amount, so the list stays sorted.
  for (auto& e : _entries) e.start += seconds;
  _lastStart += seconds;
  settings.duration += static_cast<float>(seconds);
  return true;
}

bool SequenceTween::AppendCallback(Callback callback) {
  if (!CanAdd("AppendCallback")) return false;
  AddEntry({settings.duration, nullptr, std::move(callback)});
  return true;
}

bool SequenceTween::InsertCallback(double time, Callback callback) {
  if (!CanAdd("InsertCallback")) return false;
  AddEntry({std::max(0.0, time), nullptr, std::move(callback)});
  return true;
}

bool SequenceTween::Startup() {
  // Tweens may have been given loops or delays after they were added.
  double length = settings.duration;
  // Only the total is measured again; starts stay put. If a 1 s tween at 0 now has 3 loops, an
  // item at 1.0 still begins there and overlaps it.
  for (auto& e : _entries)
    if (e.tween) length = std::max(length, e.start + e.tween->FullDuration());
  settings.duration = static_cast<float>(length);
  _lastLoop = 0;
  _lastLocal = kBeforeStart;
  return true;
}

void SequenceTween::RenderLoop(int loop, double position) {
  const double local = settings.duration * static_cast<double>(EvaluateEase(LoopFraction(loop, position)));
  if (loop != _lastLoop) {
    if (loop > _lastLoop && settings.loopType != LoopType::Yoyo) {
      // A new cycle: everything goes back to its start, then plays again.
      if (!Move(_lastLocal, 0.0, false)) return;
      // Minus infinity lies below every start, so callbacks at time 0 pass the `from < e.start`
      // test again.
      _lastLocal = kBeforeStart;
    }
    _lastLoop = loop;
  }
  const double from = _lastLocal;
  // Back at the very start counts as before it, so the next forward pass
  // fires the callbacks at time 0 again.
  _lastLocal = (local <= 0.0 && local < from) ? kBeforeStart : local;
  // _lastLoop and _lastLocal are already updated here, because a callback may jump the sequence
  // and re-enter RenderLoop, which must measure from the new position.
  Move(from, local, local >= from);
}

bool SequenceTween::Move(double from, double to, bool fireCallbacks) {
  const unsigned generation = _generation;
  auto step = [&](Entry& e) {
    if (e.callback) {
      // The range excludes `from` and includes `to`: a callback at 1.0 fires on the move 0.9 to
      // 1.0 and not again on 1.0 to 1.1.
      if (fireCallbacks && from < e.start && e.start <= to) e.callback();
    } else if (!e.tween->killed()) {
      if (e.tween->TargetDead())
        e.tween->Kill(true);
      else if (e.tween->started() || to + kEpsilon >= e.start)
        // A tween not reached yet stays untouched: it reads its start values
        // when the sequence gets to it, after the items before it have played.
        e.tween->GotoTimeline(to - e.start);
    }
    // Kill and GotoTimeline both change _generation, so a callback that kills or jumps the
    // sequence ends this pass before later entries are touched.
    return !killed() && generation == _generation;
  };
  if (to >= from) {
    for (size_t i = 0; i < _entries.size(); ++i)
      if (!step(_entries[i])) return false;
  } else {
    // Going back, later items rewind first. Where two tweens drive the same value, the earlier one
    // then writes last and its value stays on show.
    for (size_t i = _entries.size(); i-- > 0;)
      if (!step(_entries[i])) return false;
  }
  return true;
}

void SequenceTween::OnKilled(bool silent) {
  for (auto& e : _entries)
    if (e.tween && !e.tween->killed()) e.tween->Kill(silent || e.tween->TargetDead());
}

int SequenceTween::KillNested(const void* key) {
  int count = 0;
  for (auto& e : _entries) {
    if (!e.tween || e.tween->killed()) continue;
    if (e.tween->HasLiveTarget(key)) {
      // Killing a matching nested sequence also ends its contents through OnKilled, yet adds just
      // one to the count.
      e.tween->Kill(false);
      ++count;
    } else {
      count += e.tween->KillNested(key);
    }
  }
  return count;
}

bool SequenceTween::HasNested(const void* key) const {
  for (auto& e : _entries)
    if (e.tween && !e.tween->killed() && (e.tween->HasLiveTarget(key) || e.tween->HasNested(key))) return true;
  return false;
}

void SequenceTween::Release() {
  for (auto& e : _entries)
    if (e.tween) e.tween->Release();
  // Move holds references into _entries while callbacks run, so this must wait until none is
  // running.
  _entries.clear();
  Tween::Release();
}

}  // namespace zr
