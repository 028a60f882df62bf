#pragma once
// A sequence: a timeline of tweens and callbacks played as one tween. The
// sequence owns the tweens put in it and drives them from its own position;
// they are no longer updated by the manager. Its ease (Linear unless set)
// shapes time over the whole sequence; loops replay the whole timeline
// (Incremental loops replay like Restart).
//
// Callbacks fire when the sequence passes their time going forward (yoyo
// loops fire them on forward passes only). A nested tween whose target is
// destroyed, or that is killed by its handle or DOKill, just stops; the
// sequence goes on with the same timing.
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace zr {

class SequenceTween final : public Tween {
 public:
  SequenceTween();

  // Each returns false (and logs why) when the item cannot be added: the
  // sequence has started, or the tween is killed, started, already in a
  // sequence, or would contain this one.
  bool Append(const std::shared_ptr<Tween>& tween);
  bool Join(const std::shared_ptr<Tween>& tween);
  bool Insert(double time, const std::shared_ptr<Tween>& tween);
  bool AppendInterval(double seconds);
  bool PrependInterval(double seconds);
  bool AppendCallback(Callback callback);
  bool InsertCallback(double time, Callback callback);

  int KillNested(const void* key) override;
  bool HasNested(const void* key) const override;
  void Release() override;

 protected:
  bool Startup() override;
  void RenderLoop(int loop, double position) override;
  void OnKilled(bool silent) override;

 private:
  struct Entry {
    double start;
    std::shared_ptr<Tween> tween;  // or
    Callback callback;
  };
  bool CanAdd(const char* operation) const;
  bool Adopt(const std::shared_ptr<Tween>& tween, const char* operation);
  void AddEntry(Entry entry);
  // Moves every item from sequence time `from` to `to`; false if a callback
  // interrupted the sequence.
  bool Move(double from, double to, bool fireCallbacks);

  std::vector<Entry> _entries;  // by start time, then in the order added
  double _lastStart = 0;        // where Join puts the next tween
  int _lastLoop = 0;
  double _lastLocal;            // sequence time last shown; -inf before the start
};

}  // namespace zr
