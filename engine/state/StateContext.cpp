#include "engine/state/StateContext.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zr {
namespace {

// Contexts entered and not yet left, oldest first; the last one is current.
struct Entered {
  std::mutex mutex;
  std::vector<StateContext*> contexts;
  std::atomic<StateContext*> current{nullptr};
};

Entered& Stack() {
  static Entered& entered = *new Entered;  // outlives every static destructor
  return entered;
}

void Publish(Entered& e) { e.current.store(e.contexts.empty() ? nullptr : e.contexts.back(), std::memory_order_release); }

}  // namespace

StateContext::StateContext() = default;

StateContext::~StateContext() {
  // The states' destructors may log or close devices: they still see this
  // context, and a state made meanwhile goes down with the rest.
  Enter();
  for (;;) {
    Entry entry{};
    {
      std::lock_guard lock(_mutex);
      if (_order.empty()) break;
      entry = _order.back();
      _order.pop_back();
    }
    // The slot is cleared after the state is gone, so its own destructor
    // still finds it rather than making a new one.
    entry.destroy(entry.state);
    _slots[entry.slot].store(nullptr, std::memory_order_release);
  }
  Entered& e = Stack();
  std::lock_guard lock(e.mutex);
  std::erase(e.contexts, this);
  Publish(e);
}

StateContext& StateContext::Current() {
  if (StateContext* current = Stack().current.load(std::memory_order_acquire)) return *current;
  static StateContext& process = *new StateContext;  // never destroyed: code at exit may still log
  return process;
}

void StateContext::Enter() {
  Entered& e = Stack();
  std::lock_guard lock(e.mutex);
  e.contexts.push_back(this);
  Publish(e);
}

void StateContext::Leave() {
  Entered& e = Stack();
  std::lock_guard lock(e.mutex);
  auto it = std::find(e.contexts.rbegin(), e.contexts.rend(), this);
  if (it != e.contexts.rend()) e.contexts.erase(std::next(it).base());
  Publish(e);
}

std::size_t StateContext::NextSlot() {
  static std::atomic<std::size_t> next{0};
  const std::size_t slot = next++;
  if (slot >= kMaxStates) {
    std::fprintf(stderr, "StateContext: more than %zu state types; raise kMaxStates\n", kMaxStates);
    std::abort();
  }
  return slot;
}

void StateContext::Keep(std::size_t slot, void* made, void (*destroy)(void*)) {
  _order.push_back({slot, made, destroy});
  _slots[slot].store(made, std::memory_order_release);
}

}  // namespace zr
