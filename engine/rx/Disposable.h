#pragma once

#include <concepts>
#include <functional>
#include <memory>

namespace zr {

class CompositeDisposable;

namespace detail {

// What a Disposable handle points at. Sources derive from it so that a subscription's handle costs
// one allocation and links back to the source weakly.
class DisposableState {
 public:
  virtual ~DisposableState() = default;
  // Runs once, on the first Dispose of any copy of the handle.
  virtual void OnDispose() = 0;

  bool disposed = false;
};

}  // namespace detail

class Disposable;

// On what hands out a subscription: dropping the handle leaves the
// subscription running with nothing left to end it.
#define ZR_SUBSCRIPTION \
  [[nodiscard("keep the handle, AddTo an owner or Dispose it: a dropped subscription runs on")]]

// Anything that owns a subscription group, e.g. a scene object whose subscriptions end with it.
template <class Owner>
concept DisposableOwner = requires(Owner& owner) {
  { owner.Disposables() } -> std::same_as<CompositeDisposable&>;
};

// A cheap, copyable handle to "something that can be stopped": a subscription, a scheduled action.
// Copies share one state. Dropping every copy does NOT stop anything: a subscription lives until it
// is disposed or its source completes or is destroyed. Dispose is idempotent and safe after the
// source is gone.
class Disposable {
 public:
  // An empty handle: nothing to stop; IsDisposed() is true.
  Disposable() = default;
  explicit Disposable(std::shared_ptr<detail::DisposableState> state) : _state(std::move(state)) {}

  static Disposable Empty() { return Disposable(); }
  // A handle that runs `onDispose` once, on the first Dispose.
  ZR_SUBSCRIPTION static Disposable Create(std::function<void()> onDispose);

  void Dispose() const;
  // True once any copy has been disposed (or for an empty handle). A subscription whose source
  // completed still reads false here until it is disposed.
  bool IsDisposed() const;

  // Puts this handle into `group` (see CompositeDisposable::Add) and returns it.
  Disposable AddTo(CompositeDisposable& group) const;

  // Ties the subscription to an owner's lifetime: adds it to `owner.Disposables()`.
  template <class Owner>
  requires DisposableOwner<Owner> Disposable AddTo(Owner& owner)
  const { return AddTo(owner.Disposables()); }

 private:
  std::shared_ptr<detail::DisposableState> _state;
};

}  // namespace zr
