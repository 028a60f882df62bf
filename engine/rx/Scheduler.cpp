#include "engine/rx/Scheduler.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "engine/state/StateContext.h"

namespace zr {

namespace {

// Due time first, then the order of scheduling: equal times run first in, first out.
using Key = std::pair<double, std::uint64_t>;
using Queue = std::map<Key, std::function<void()>>;


}  // namespace

struct ManualScheduler::State {
  double now = 0.0;
  std::uint64_t nextSequence = 0;
  bool advancing = false;
  Queue queue;
  // Due at once but scheduled while advancing: held back until the Advance call ends.
  Queue deferred;
};

// The handle of one scheduled action; it links back weakly so it outlives the scheduler safely.
class ManualScheduler::Scheduled final : public detail::DisposableState {
 public:
  Scheduled(std::weak_ptr<State> state, Key key) : _state(std::move(state)), _key(key) {}
  void OnDispose() override;

 private:
  std::weak_ptr<State> _state;
  Key _key;
};

ManualScheduler::ManualScheduler() : _state(std::make_shared<State>()) {}

ManualScheduler::~ManualScheduler() = default;

Disposable ManualScheduler::Schedule(double delaySeconds, std::function<void()> action) {
  if (!action) return Disposable::Empty();
  if (!(delaySeconds > 0.0)) delaySeconds = 0.0;
  State& state = *_state;
  const Key key{state.now + delaySeconds, state.nextSequence++};
  // Compared as computed: a delay too small to move a large clock counts as due at once as well.
  Queue& target = state.advancing && key.first <= state.now ? state.deferred : state.queue;
  target.emplace(key, std::move(action));
  return Disposable(std::make_shared<Scheduled>(_state, key));
}

void ManualScheduler::Advance(double seconds) {
  // Held locally: an action may destroy this scheduler.
  const std::shared_ptr<State> state = _state;
  if (state->advancing) return;
  if (!(seconds > 0.0)) seconds = 0.0;
  const double target = state->now + seconds;
  state->advancing = true;
  while (!state->queue.empty()) {
    auto first = state->queue.begin();
    if (first->first.first > target) break;
    state->now = std::max(state->now, first->first.first);
    std::function<void()> action = std::move(first->second);
    state->queue.erase(first);
    action();
  }
  state->now = std::max(state->now, target);
  state->advancing = false;
  state->queue.merge(state->deferred);
}

double ManualScheduler::now() const { return _state->now; }

std::size_t ManualScheduler::PendingCount() const { return _state->queue.size() + _state->deferred.size(); }

void ManualScheduler::Scheduled::OnDispose() {
  const auto state = _state.lock();
  if (!state) return;
  // Erased into a local so the action's captures die after the queue is consistent again.
  auto node = state->queue.extract(_key);
  if (node.empty()) node = state->deferred.extract(_key);
}

namespace {
// The run's scheduler: the one set, else a manual one of its own, so work
// queued in one run never fires in the next.
struct RunScheduler {
  IScheduler* set = nullptr;
  ManualScheduler fallback;
};
RunScheduler& Run() { return StateContext::Current().Get<RunScheduler>(); }
}  // namespace

namespace Rx {

void SetScheduler(IScheduler* scheduler) { Run().set = scheduler; }

IScheduler& Scheduler() {
  RunScheduler& run = Run();
  return run.set ? *run.set : run.fallback;
}

ManualScheduler& DefaultScheduler() { return Run().fallback; }

}  // namespace Rx

}  // namespace zr
