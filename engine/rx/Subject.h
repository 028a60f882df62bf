#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ObserverList.h"
#include "engine/rx/Unit.h"

namespace zr {

// An event stream: OnNext notifies the current subscribers synchronously, in subscription order,
// and keeps no value. Most streams are value-less: Subject<Unit> with OnNext().
//
// From inside a notification:
// - a new subscriber does not receive the value being delivered (only later ones);
// - a subscriber disposed before it is reached is not called;
// - OnCompleted ends the delivery: subscribers not yet reached get only the completion;
// - destroying the subject is safe; subscribers not yet reached are not called.
// After OnCompleted, OnNext is ignored and new subscribers get the completion at once.
// Destroying the subject releases its subscribers without completing them; their handles stay safe
// to dispose.
template <class T>
class Subject {
 public:
  Subject() : _core(std::make_shared<Core>()) {}
  ~Subject() { _core->list.ReleaseAll(); }
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  void OnNext(const T& value) {
    // Held locally: a subscriber may destroy this subject.
    const std::shared_ptr<Core> core = _core;
    if (core->completed) return;
    core->list.Publish(value);
  }
  void OnNext() requires std::same_as<T, Unit> { OnNext(T{}); }

  void OnCompleted() {
    const std::shared_ptr<Core> core = _core;
    if (core->completed) return;
    core->completed = true;
    core->list.CompleteAll();
  }

  bool HasObservers() const { return !_core->list.empty(); }
  bool IsCompleted() const { return _core->completed; }

  ZR_SUBSCRIPTION Disposable Subscribe(Observer<T> observer) const {
    return SubscribeTo(_core, std::move(observer));
  }
  ZR_SUBSCRIPTION Disposable Subscribe(std::function<void(const T&)> onNext) const {
    return Subscribe(Observer<T>{std::move(onNext), nullptr});
  }
  ZR_SUBSCRIPTION Disposable Subscribe(std::function<void(const T&)> onNext,
                                       std::function<void()> onCompleted) const {
    return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
  }
  ZR_SUBSCRIPTION Disposable Subscribe(std::function<void()> onNext) const requires std::same_as<T, Unit> {
    return Subscribe(detail::IgnoreValue<T>(std::move(onNext)), nullptr);
  }
  ZR_SUBSCRIPTION Disposable Subscribe(
      std::function<void()> onNext, std::function<void()> onCompleted) const requires std::same_as<T, Unit> {
    return Subscribe(detail::IgnoreValue<T>(std::move(onNext)), std::move(onCompleted));
  }

  // A read-only view. It does not keep the subject alive: once the subject is destroyed,
  // subscribing through the view gets nothing (no values, no completion).
  Observable<T> AsObservable() const {
    return Observable<T>::Create([weak = std::weak_ptr<Core>(_core)](Observer<T> observer) {
      if (auto core = weak.lock()) return SubscribeTo(std::move(core), std::move(observer));
      return Disposable::Empty();
    });
  }

 private:
  struct Core {
    detail::ObserverList<T> list;
    bool completed = false;
  };

  static Disposable SubscribeTo(std::shared_ptr<Core> core, Observer<T> observer) {
    if (core->completed) {
      if (observer.onCompleted) observer.onCompleted();
      return Disposable::Empty();
    }
    // Aliasing pointer: the list shares the core's lifetime, so the handle's weak link follows it.
    const std::shared_ptr<detail::ObserverList<T>> list(core, &core->list);
    return detail::ObserverList<T>::Add(list, std::move(observer.onNext), std::move(observer.onCompleted))
        .first;
  }

  std::shared_ptr<Core> _core;
};

// Compiled once, in Subject.cpp (see Observable.h).
extern template class Subject<Unit>;
extern template class Subject<bool>;
extern template class Subject<int>;
extern template class Subject<float>;

}  // namespace zr
