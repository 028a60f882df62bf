#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/rx/Disposable.h"

namespace zr {

// Runs actions after a delay on some clock. rx knows no clock of its own: the frame loop installs
// one on scaled game time (Rx::SetScheduler); tests and headless tools use ManualScheduler.
class IScheduler {
 public:
  virtual ~IScheduler() = default;
  // Runs `action` once, `delaySeconds` from now (never inside this call). Disposing the handle
  // before then cancels it.
  virtual Disposable Schedule(double delaySeconds, std::function<void()> action) = 0;
};

// A clock advanced by hand.
// - Advance(seconds) runs every action due by the new time, in due-time order, first scheduled
//   first for equal times; during an action, now() reads that action's due time.
// - An action scheduled during Advance that falls due within the advanced span runs in the same
//   call, at its own due time; one that is due at once (delay 0) waits for the next Advance, so an
//   action that keeps rescheduling itself cannot spin forever.
// - Negative or NaN delays count as 0; negative or NaN advances as 0 (Advance(0) runs what is due).
// - Advance called from inside an action is ignored. Destroying the scheduler drops what is
//   pending; handles stay safe to dispose.
class ManualScheduler final : public IScheduler {
 public:
  ManualScheduler();
  ~ManualScheduler() override;
  ManualScheduler(const ManualScheduler&) = delete;
  ManualScheduler& operator=(const ManualScheduler&) = delete;

  Disposable Schedule(double delaySeconds, std::function<void()> action) override;
  void Advance(double seconds);

  double now() const;
  std::size_t PendingCount() const;

 private:
  struct State;
  class Scheduled;
  std::shared_ptr<State> _state;
};

namespace Rx {

// Installs the scheduler Timer uses in the current run (not owned; it must outlive its use).
// nullptr restores the run's default. Timers read the scheduler when they are subscribed, not when they are created.
void SetScheduler(IScheduler* scheduler);
// The installed scheduler, or the default one; never null.
IScheduler& Scheduler();
// The fallback used while nothing is installed: the run's own ManualScheduler, which nobody
// advances unless a tool chooses to; what is queued on it goes with its run.
ManualScheduler& DefaultScheduler();

}  // namespace Rx

// Installs a scheduler for the lifetime of this object, then puts the previous one back.
class ScopedScheduler {
 public:
  explicit ScopedScheduler(IScheduler& scheduler) : _previous(&Rx::Scheduler()) {
    Rx::SetScheduler(&scheduler);
  }
  ~ScopedScheduler() { Rx::SetScheduler(_previous); }
  ScopedScheduler(const ScopedScheduler&) = delete;
  ScopedScheduler& operator=(const ScopedScheduler&) = delete;

 private:
  IScheduler* _previous;
};

}  // namespace zr
