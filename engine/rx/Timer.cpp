#include "engine/rx/Timer.h"

#include <memory>
#include <utility>

#include "engine/rx/Scheduler.h"

namespace zr::Rx {

namespace {

struct TimerState {
  Observer<Unit> observer;
  bool finished = false;
};

}  // namespace

Observable<Unit> Timer(double seconds) {
  return Observable<Unit>::Create([seconds](Observer<Unit> observer) {
    auto state = std::make_shared<TimerState>();
    state->observer = std::move(observer);
    // The scheduler owns the state until the action runs or is cancelled; the handle only points at
    // it, so the callbacks are released as soon as the timer is over.
    const Disposable scheduled = Rx::Scheduler().Schedule(seconds, [state] {
      if (state->finished) return;
      if (state->observer.onNext) state->observer.onNext(Unit{});
      if (state->finished) return;
      state->finished = true;
      if (state->observer.onCompleted) state->observer.onCompleted();
    });
    return Disposable::Create([weak = std::weak_ptr<TimerState>(state), scheduled] {
      if (const auto timer = weak.lock()) timer->finished = true;
      scheduled.Dispose();
    });
  });
}

}  // namespace zr::Rx
