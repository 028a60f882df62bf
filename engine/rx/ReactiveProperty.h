#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ObserverList.h"

namespace zr {

// Read access to an observable value, for owners that hand it out but keep writing to themselves.
template <class T>
class IReadOnlyReactiveProperty {
 public:
  virtual ~IReadOnlyReactiveProperty() = default;

  virtual const T& Value() const = 0;
  // Delivers the current value at once, inside this call, then every change.
  ZR_SUBSCRIPTION virtual Disposable Subscribe(std::function<void(const T&)> onNext) const = 0;
  virtual Observable<T> AsObservable() const = 0;

 protected:
  IReadOnlyReactiveProperty() = default;
  IReadOnlyReactiveProperty(const IReadOnlyReactiveProperty&) = default;
  IReadOnlyReactiveProperty& operator=(const IReadOnlyReactiveProperty&) = default;
};

// An observable value.
// - A new subscriber receives the current value at once, inside Subscribe.
// - SetValue notifies synchronously, in subscription order, before it returns, and only when the
//   new value differs (operator==) from the current one. SetValueAndForceNotify always notifies.
// - Each subscriber gets its own copy of the value being delivered, so a write made from inside a
//   callback does not change the argument under it.
//
// Writing from inside a notification: the nested write notifies every subscriber with the new value
// at once (synchronously, from the first subscriber on), and the interrupted notification then
// stops, because everyone it had not reached yet has just been told a newer value. So every
// subscriber sees the values in write order, never an older value after a newer one, and the last
// value each one received is Value(). Subscribing from inside a notification delivers the current
// value at once, as always, and the notification in progress does not call the new subscriber.
//
// Destroying the property releases its subscribers (no completion is sent); their handles stay safe.
template <class T>
class ReactiveProperty final : public IReadOnlyReactiveProperty<T> {
 public:
  ReactiveProperty() : ReactiveProperty(T{}) {}
  explicit ReactiveProperty(T initial) : _core(std::make_shared<Core>(std::move(initial))) {}
  ~ReactiveProperty() override { _core->list.ReleaseAll(); }
  ReactiveProperty(const ReactiveProperty&) = delete;
  ReactiveProperty& operator=(const ReactiveProperty&) = delete;

  const T& Value() const override { return _core->value; }

  void SetValue(const T& value) {
    if (_core->value == value) return;
    SetValueAndForceNotify(value);
  }

  void SetValueAndForceNotify(const T& value) {
    // Held locally: a subscriber may destroy this property.
    const std::shared_ptr<Core> core = _core;
    core->value = value;
    Publish(*core);
  }

  bool HasObservers() const { return !_core->list.empty(); }

  ZR_SUBSCRIPTION Disposable Subscribe(std::function<void(const T&)> onNext) const override {
    return SubscribeTo(_core, std::move(onNext));
  }

  // A read-only stream view: subscribing delivers the current value, then changes. It does not keep
  // the property alive; once the property is gone, subscribing through it gets nothing.
  Observable<T> AsObservable() const override {
    return Observable<T>::Create([weak = std::weak_ptr<Core>(_core)](Observer<T> observer) {
      if (auto core = weak.lock()) return SubscribeTo(std::move(core), std::move(observer.onNext));
      return Disposable::Empty();
    });
  }

  const IReadOnlyReactiveProperty<T>& AsReadOnly() const { return *this; }

 private:
  struct Core {
    explicit Core(T initial) : value(std::move(initial)) {}
    detail::ObserverList<T> list;
    T value;
    // Bumped by every notifying write; a notification stops once a nested write has superseded it.
    std::uint64_t version = 0;
  };

  static void Publish(Core& core) {
    const std::uint64_t version = ++core.version;
    const auto nodes = core.list.Snapshot();
    if (!nodes) return;
    const T value = core.value;
    for (const auto& node : *nodes) {
      if (core.version != version) return;
      if (node->active && node->onNext) node->onNext(value);
    }
  }

  static Disposable SubscribeTo(std::shared_ptr<Core> core, std::function<void(const T&)> onNext) {
    const std::shared_ptr<detail::ObserverList<T>> list(core, &core->list);
    // Added before the first delivery, so a write made by that very callback reaches it too.
    auto [handle, node] = detail::ObserverList<T>::Add(list, std::move(onNext), nullptr);
    if (node->onNext) {
      const T value = core->value;
      node->onNext(value);
    }
    return handle;
  }

  std::shared_ptr<Core> _core;
};

// Compiled once, in ReactiveProperty.cpp (see Observable.h).
extern template class IReadOnlyReactiveProperty<bool>;
extern template class IReadOnlyReactiveProperty<int>;
extern template class IReadOnlyReactiveProperty<float>;
extern template class ReactiveProperty<bool>;
extern template class ReactiveProperty<int>;
extern template class ReactiveProperty<float>;

}  // namespace zr
