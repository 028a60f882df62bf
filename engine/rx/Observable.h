#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/rx/Unit.h"

namespace zr {

// The two callbacks of one subscription. Either may be empty.
template <class T>
struct Observer {
  std::function<void(const T&)> onNext;
  std::function<void()> onCompleted;
};

namespace detail {

// Adapts a parameterless callback to a stream whose values it ignores (the Unit streams). Written
// for any T so that explicitly instantiating a non-Unit stream compiles on compilers that still
// instantiate members whose constraints are not met (clang 14).
template <class T>
std::function<void(const T&)> IgnoreValue(std::function<void()> onNext) {
  if (!onNext) return nullptr;
  return [onNext = std::move(onNext)](const T&) { onNext(); };
}

// The per-subscription state of an operator: forwards to the downstream observer until it is done
// (completed or disposed), and owns the upstream subscriptions so it can end them.
template <class T>
class OperatorSink : public std::enable_shared_from_this<OperatorSink<T>> {
 public:
  OperatorSink(Observer<T> downstream, int sources) : _downstream(std::move(downstream)), _running(sources) {}

  bool done() const { return _done; }

  void Next(const T& value) {
    if (!_done && _downstream.onNext) _downstream.onNext(value);
  }

  void Complete() {
    if (_done) return;
    const auto keepAlive = this->shared_from_this();
    _done = true;
    DisposeUpstreams();
    if (_downstream.onCompleted) _downstream.onCompleted();
  }

  // One upstream finished; the sink completes when the last one has.
  void SourceCompleted() {
    if (--_running <= 0) Complete();
  }

  // The downstream handle was disposed: stop without completion.
  void Cancel() {
    if (_done) return;
    const auto keepAlive = this->shared_from_this();
    _done = true;
    DisposeUpstreams();
  }

  // Sources may deliver (and so finish us) inside Subscribe, before their handle exists; such a
  // handle is disposed as soon as it arrives.
  void Attach(Disposable upstream) {
    if (_done) {
      upstream.Dispose();
      return;
    }
    _upstreams.push_back(std::move(upstream));
  }

  Disposable Handle() {
    return Disposable::Create([weak = this->weak_from_this()] {
      if (const auto sink = weak.lock()) sink->Cancel();
    });
  }

 private:
  void DisposeUpstreams() {
    std::vector<Disposable> upstreams = std::move(_upstreams);
    _upstreams.clear();
    for (const Disposable& upstream : upstreams) upstream.Dispose();
  }

  Observer<T> _downstream;
  std::vector<Disposable> _upstreams;
  int _running;
  bool _done = false;
};

}  // namespace detail

// A type-erased, copyable stream handle: what sources hand out for reading (AsObservable) and what
// operators return. Operators subscribe to their source once per downstream subscription, and keep
// their state (counters, last value) per subscription. A default-constructed handle never emits.
// Nothing happens until a subscription: a dropped Observable is a no-op.
template <class T>
class [[nodiscard]] Observable {
 public:
  using SubscribeFn = std::function<Disposable(Observer<T>)>;

  Observable() = default;

  // A stream defined by what happens on subscribe: `fn` wires the observer up and returns the
  // handle that unwires it.
  static Observable Create(SubscribeFn fn) {
    Observable result;
    if (fn) result._subscribe = std::make_shared<const SubscribeFn>(std::move(fn));
    return result;
  }

  // Completes at once on subscribe, emitting nothing.
  static Observable Empty() {
    return Create([](Observer<T> observer) {
      if (observer.onCompleted) observer.onCompleted();
      return Disposable::Empty();
    });
  }

  // Emits what any of `sources` emits; completes when all of them have completed.
  static Observable Merge(std::vector<Observable> sources) {
    return Create([sources = std::move(sources)](Observer<T> downstream) {
      auto sink =
          std::make_shared<detail::OperatorSink<T>>(std::move(downstream), static_cast<int>(sources.size()));
      if (sources.empty()) {
        sink->Complete();
        return Disposable::Empty();
      }
      for (const Observable& source : sources) {
        if (sink->done()) break;
        sink->Attach(source.Subscribe(
            Observer<T>{[sink](const T& value) { sink->Next(value); }, [sink] { sink->SourceCompleted(); }}));
      }
      return sink->Handle();
    });
  }

  ZR_SUBSCRIPTION Disposable Subscribe(Observer<T> observer) const {
    if (!_subscribe) return Disposable::Empty();
    return (*_subscribe)(std::move(observer));
  }
  ZR_SUBSCRIPTION Disposable Subscribe(std::function<void(const T&)> onNext) const {
    return Subscribe(Observer<T>{std::move(onNext), nullptr});
  }
  ZR_SUBSCRIPTION Disposable Subscribe(std::function<void(const T&)> onNext,
                                       std::function<void()> onCompleted) const {
    return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
  }
  // Unit streams may take callbacks without a parameter.
  ZR_SUBSCRIPTION Disposable Subscribe(std::function<void()> onNext) const requires std::same_as<T, Unit> {
    return Subscribe(detail::IgnoreValue<T>(std::move(onNext)), nullptr);
  }
  ZR_SUBSCRIPTION Disposable Subscribe(
      std::function<void()> onNext, std::function<void()> onCompleted) const requires std::same_as<T, Unit> {
    return Subscribe(detail::IgnoreValue<T>(std::move(onNext)), std::move(onCompleted));
  }

  // Only the values for which `predicate(value)` is true.
  template <class Predicate>
  Observable Where(Predicate predicate) const {
    return Lift<T>([predicate] {
      return [predicate](detail::OperatorSink<T>& sink, const T& value) {
        if (predicate(value)) sink.Next(value);
      };
    });
  }

  // `fn(value)` for every value. The result type is deduced unless given: Select<float>(fn).
  template <class U = void, class Fn>
  auto Select(Fn fn) const {
    using Deduced = std::decay_t<std::invoke_result_t<Fn&, const T&>>;
    using Result = std::conditional_t<std::is_void_v<U>, Deduced, U>;
    static_assert(!std::is_void_v<Result>, "Select needs a function that returns a value");
    return Lift<Result>(
        [fn] { return [fn](detail::OperatorSink<Result>& sink, const T& value) { sink.Next(fn(value)); }; });
  }

  // Drops the first `count` values.
  Observable Skip(int count) const {
    return Lift<T>([count] {
      return [left = count](detail::OperatorSink<T>& sink, const T& value) mutable {
        if (left > 0) {
          --left;
          return;
        }
        sink.Next(value);
      };
    });
  }

  // The first `count` values, then completion (and the source subscription ends). Take(0) completes
  // at once without subscribing.
  Observable Take(int count) const {
    if (count <= 0) return Empty();
    return Lift<T>([count] {
      return [left = count](detail::OperatorSink<T>& sink, const T& value) mutable {
        // Counted before delivery: a value re-entering from inside the downstream callback must see
        // the updated count.
        if (left <= 0) return;
        --left;
        sink.Next(value);
        if (left == 0) sink.Complete();
      };
    });
  }

  Observable First() const { return Take(1); }

  // Drops a value equal (operator==) to the one delivered just before it.
  Observable DistinctUntilChanged() const {
    return Lift<T>([] {
      return [last = std::optional<T>()](detail::OperatorSink<T>& sink, const T& value) mutable {
        if (last && *last == value) return;
        last = value;
        sink.Next(value);
      };
    });
  }

  Observable Merge(const Observable& other) const { return Merge(std::vector<Observable>{*this, other}); }

 private:
  // Builds an operator from `makeStep`, which is called once per subscription and returns the step
  // `void(OperatorSink<U>&, const T&)` holding that subscription's state.
  template <class U, class MakeStep>
  Observable<U> Lift(MakeStep makeStep) const {
    return Observable<U>::Create([source = *this, makeStep](Observer<U> downstream) {
      auto sink = std::make_shared<detail::OperatorSink<U>>(std::move(downstream), 1);
      auto step = std::make_shared<decltype(makeStep())>(makeStep());
      sink->Attach(source.Subscribe(Observer<T>{[sink, step](const T& value) {
                                                  if (!sink->done()) (*step)(*sink, value);
                                                },
                                                [sink] { sink->SourceCompleted(); }}));
      return sink->Handle();
    });
  }

  std::shared_ptr<const SubscribeFn> _subscribe;
};

// The stream types most of the tree uses are compiled once, in Observable.cpp, instead of in every
// file that subscribes to one.
extern template class Observable<Unit>;
extern template class Observable<bool>;
extern template class Observable<int>;
extern template class Observable<float>;

}  // namespace zr
