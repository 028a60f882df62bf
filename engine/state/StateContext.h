#pragma once
// The state of one run: the log's switch and sink, settings, screen,
// application facts, the audio device, the interface's caches, the game's
// singletons. Each module keeps its state as a type of its own that lives in
// the current context, made on first use:
//
//   struct ScreenState { int nativeWidth = 540; ... };
//   ScreenState& State() { return StateContext::Current().Get<ScreenState>(); }
//
// An Engine makes a fresh context (or runs on one it is given) and keeps it
// current for its life, so a new engine starts clean and nothing of an old
// one survives it. Code with no engine (tools, tests) opens a
// ScopedStateContext. With none open, the process's own context is current;
// it is never destroyed, so code running at exit may still log.
//
// This sits with the log at the bottom of the engine and knows nothing of
// what it holds. Lookups are safe from any thread; a context must outlive
// every thread that uses it.
#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

namespace zr {

class StateContext {
 public:
  StateContext();
  // Destroys the states newest first, with this context current meanwhile.
  ~StateContext();
  StateContext(const StateContext&) = delete;
  StateContext& operator=(const StateContext&) = delete;

  // The context entered last and not yet left, else the process's own.
  static StateContext& Current();

  // Makes this context current until the matching Leave. Contexts may be left
  // in any order: the newest one still entered is current.
  void Enter();
  void Leave();

  // The state of type T, made with T() the first time it is asked for.
  template <class T>
  T& Get() {
    return Get<T>([] { return new T(); }, [](void* state) { delete static_cast<T*>(state); });
  }
  // The same, made with `make()` (a new T*) and destroyed with `destroy`, for
  // types whose constructor and destructor only a friend may call.
  template <class T, class Make>
  T& Get(Make&& make, void (*destroy)(void*));

 private:
  // Far above the number of state types of the engine and the game together.
  static constexpr std::size_t kMaxStates = 512;

  struct Entry {
    std::size_t slot;
    void* state;
    void (*destroy)(void*);
  };

  static std::size_t NextSlot();
  template <class T>
  static std::size_t SlotOf() {
    static const std::size_t slot = NextSlot();
    return slot;
  }
  void* Find(std::size_t slot) const { return _slots[slot].load(std::memory_order_acquire); }
  // Under the lock: files a state just made.
  void Keep(std::size_t slot, void* made, void (*destroy)(void*));

  std::recursive_mutex _mutex;  // making a state may ask for others
  std::atomic<void*> _slots[kMaxStates];  // null until made
  std::vector<Entry> _order;  // creation order
};

template <class T, class Make>
T& StateContext::Get(Make&& make, void (*destroy)(void*)) {
  const std::size_t slot = SlotOf<T>();
  if (void* found = Find(slot)) return *static_cast<T*>(found);
  std::lock_guard lock(_mutex);
  if (void* found = Find(slot)) return *static_cast<T*>(found);
  T* made = make();
  Keep(slot, made, destroy);
  return *made;
}

// A fresh context, current for the life of this object (tools, tests, the
// app's own state before its engine exists).
class ScopedStateContext {
 public:
  ScopedStateContext() { _context.Enter(); }
  ~ScopedStateContext() { _context.Leave(); }
  ScopedStateContext(const ScopedStateContext&) = delete;
  ScopedStateContext& operator=(const ScopedStateContext&) = delete;

  StateContext& context() { return _context; }

 private:
  StateContext _context;
};

}  // namespace zr
