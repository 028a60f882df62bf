#pragma once
// The tween object itself: timeline, loops, easing, callbacks and target
// liveness shared by every kind of tween (value tweens, paths, shakes,
// sequences). Game code never holds a Tween; it uses TweenHandle, and the
// engine's TweenManager owns and drives the tweens.
//
// Timeline of one tween: [delay][loop 0][loop 1]...; Goto/Advance move a
// position on it, and everything observable (values, callbacks, completion)
// follows from the move. Sequences drive their tweens the same way, with the
// sequence's own position.
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace zr {

class SequenceTween;
class TweenManager;
class TweenHandle;

class Tween {
 public:
  using Callback = std::function<void()>;

  Tween() = default;
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // ---- state
  bool killed() const { return _killed; }
  bool complete() const { return _complete; }
  bool paused() const { return _paused; }
  bool started() const { return _started; }
  bool nested() const { return _parent != nullptr; }
  int completedLoops() const { return _completedLoops; }
  long long createdFrame() const { return _createdFrame; }
  void SetCreatedFrame(long long frame) { _createdFrame = frame; }

  // Seconds of one loop, the number of loops played (endless loops count as
  // one inside a sequence or for a zero-length loop), and the whole timeline
  // (delay included; infinite for endless loops).
  double loopDuration() const;
  int EffectiveLoops() const;
  double FullDuration() const;
  // Time played past the delay: in all loops, or in the current loop only.
  double Elapsed(bool includeLoops) const;

  // ---- target liveness
  // The target names what DOKill / Tweens::Kill match (any address) and its
  // life token, when it has one, tells when it is destroyed.
  void SetTarget(const void* key, std::shared_ptr<ObjectLife> life);
  const void* targetKey() const { return _targetKey; }
  bool TargetDead() const { return _targetLife && !_targetLife->alive; }
  bool HasLiveTarget(const void* key) const { return key && _targetKey == key && !TargetDead(); }

  // ---- control (used by handles, the manager and sequences)
  void Advance(double seconds) { GotoTimeline(_timeline + seconds); }
  // Moves to a position on the timeline (delay included), rendering values and
  // firing the callbacks the move passes.
  void GotoTimeline(double time);
  // Public Goto: `time` past the delay; pauses unless andPlay.
  void Goto(double time, bool andPlay);
  void Restart(bool includeDelay);
  // To the end of the last loop (of the current loop when loops are endless).
  void Complete();
  // Ends the tween. A silent kill fires no callback at all (used when the
  // target is gone and at engine shutdown).
  void Kill(bool silent);
  void SetPaused(bool paused) { _paused = paused; }

  // Kills tweens of `key` nested inside this one (sequences); returns how many.
  virtual int KillNested(const void* key) { (void)key; return 0; }
  virtual bool HasNested(const void* key) const { (void)key; return false; }
  // Drops callbacks and captured state of a killed tween. Called by the owner
  // when no callback of this tween can be running.
  virtual void Release();

  // What the tween does; handles write it, the tween reads it as it plays.
  struct Settings {
    float duration = 0.f;  // one loop; sequences keep their computed length here
    float delay = 0.f;
    int loops = 1;  // negative: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool easeHasParams = false;
    float easeOvershoot = kBackOvershoot;  // Back overshoot / Elastic amplitude
    float easePeriod = 0.f;                // Elastic period (0: the usual)
    EaseCurve easeCurve;                   // replaces `ease` when set
    bool relative = false;
    bool unscaledTime = false;
    bool autoKill = true;
    Callback onStart, onUpdate, onComplete, onStepComplete, onKill;
  };
  Settings settings;

 protected:
  // Captures start values when the tween first starts (after its delay).
  // Returning false kills the tween silently.
  virtual bool Startup() = 0;
  // Shows the state at `position` seconds into loop `loop`.
  virtual void RenderLoop(int loop, double position) = 0;
  virtual void OnKilled(bool silent) { (void)silent; }

  // Progress through a loop (0..1), running backwards on odd yoyo loops.
  float LoopFraction(int loop, double position) const;
  float EvaluateEase(float t) const;

 private:
  friend class SequenceTween;
  void Locate(double play, int& loop, double& position, int& completed) const;
  bool Render(int loop, double position);

  const void* _targetKey = nullptr;
  std::shared_ptr<ObjectLife> _targetLife;

  double _timeline = 0.0;
  int _completedLoops = 0;
  bool _started = false;
  bool _complete = false;
  bool _killed = false;
  bool _paused = false;
  // Bumped by every move and kill, so a callback that jumps stops the move it interrupted.
  unsigned _generation = 0;
  bool _shown = false;  // the values at _timeline are on show (rendered by the move under way or the last one)
  long long _createdFrame = 0;
  SequenceTween* _parent = nullptr;
};

}  // namespace zr
