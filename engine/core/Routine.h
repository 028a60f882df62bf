#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace zr {

// What a suspended routine waits for. Filled in by the awaitables below and
// read by the engine's routine scheduler.
struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds, EndOfFrame, Until };
  Kind kind = Kind::None;
  double until = 0;             // Seconds: scaled game time to resume at
  long long frame = 0;          // frame on which the wait began
  std::function<bool()> predicate;  // Until
};

// Shared state of one started routine (the outermost coroutine and whatever
// nested routine it is awaiting).
struct RoutineState {
  std::coroutine_handle<> leaf;  // the innermost suspended coroutine
  RoutineWait wait;
  bool done = false;
  bool running = false;
  bool cancelled = false;
};

// The return type of a routine: `Routine Blink() { co_await WaitForSeconds(0.5f); ... }`.
// Start one with Component::StartCoroutine, or co_await it from another routine
// to run it to its end first. A Routine that is never started does nothing.
// A lambda routine keeps using its closure while it runs, so the lambda object
// must outlive the routine; pass state as parameters (they are copied into the
// routine) rather than capturing locals by reference.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineState> state;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        // A nested routine that ended by an exception ends its callers too.
        if (p.continuation && !(p.state && p.state->done)) {
          if (p.state) p.state->leaf = p.continuation;
          return p.continuation;
        }
        if (p.state) p.state->done = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _h(h) {}
  Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (_h) _h.destroy();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  ~Routine() {
    if (_h) _h.destroy();
  }

  bool valid() const { return static_cast<bool>(_h); }
  Handle release() { return std::exchange(_h, {}); }

  // Awaiting a routine from inside another runs it as a nested step.
  bool await_ready() const noexcept { return !_h || _h.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    auto& child = _h.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state) child.state->leaf = _h;
    return _h;
  }
  void await_resume() const noexcept {}

 private:
  Handle _h;
};

// A started routine, for stopping it early. Stays valid (and harmless) after
// the routine has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : _state(std::move(s)) {}
  bool running() const {
    auto s = _state.lock();
    return s && !s->done && !s->cancelled;
  }
  std::shared_ptr<RoutineState> lock() const { return _state.lock(); }

 private:
  std::weak_ptr<RoutineState> _state;
};

namespace detail {
template <class P>
void SetWait(std::coroutine_handle<P> h, RoutineWait wait) {
  auto& state = h.promise().state;
  if (!state) return;
  state->leaf = h;
  state->wait = std::move(wait);
}
long long CurrentFrame();
double CurrentTime();
}  // namespace detail

// Waits `seconds` of scaled game time (resumes on the first frame at or after
// it, and never in the frame that started the wait). A NaN wait would never be
// over: it counts as no wait.
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s == s ? s : 0.f) {}
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Seconds;
    w.until = detail::CurrentTime() + seconds;
    w.frame = detail::CurrentFrame();
    detail::SetWait(h, std::move(w));
  }
  void await_resume() const noexcept {}
};

// Resumes in the next frame's routine pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::NextFrame;
    w.frame = detail::CurrentFrame();
    detail::SetWait(h, std::move(w));
  }
  void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after rendering.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::EndOfFrame;
    w.frame = detail::CurrentFrame();
    detail::SetWait(h, std::move(w));
  }
  void await_resume() const noexcept {}
};

// Resumes on the first routine pass where the predicate holds (at once if it
// already does).
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate && predicate(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.frame = detail::CurrentFrame();
    w.predicate = std::move(predicate);
    detail::SetWait(h, std::move(w));
  }
  void await_resume() const noexcept {}
};

}  // namespace zr
