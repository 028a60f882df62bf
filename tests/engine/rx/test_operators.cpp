/*
 * Feeds values through operator chains and compares what reaches the subscriber with a short text
 * log. A Subject, a ReactiveProperty or a custom source stands at the head, the operators under
 * test follow, and EventLog callbacks at the end record values and completion in order of arrival.
 * The table-driven test covers plain transformations. Later ones look at lifetime, by asking the
 * source whether it still has observers and by watching a captured shared_ptr expire, and at
 * re-entrant values, merging and sources that finish while Subscribe is still running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "support/EventLog.h"

namespace zr {
namespace {

// Subscriptions made with (void) run until their source completes or is
// destroyed with the test: dropping the handle is the point there.

struct PipelineCase {
  const char* name;
  std::function<Observable<int>(const Observable<int>&)> pipeline;
  // What the subscriber saw, "C" marking completion, "|" marking the source's completion.
  const char* expected;

  // gtest finds this by argument lookup and prints the case name in failures instead of the raw
  // bytes of the struct.
  friend void PrintTo(const PipelineCase& c, std::ostream* out) { *out << c.name; }
};

class Operators : public ::testing::TestWithParam<PipelineCase> {};

TEST_P(Operators, TransformTheStreamAndForwardCompletion) {
  const PipelineCase& c = GetParam();
  Subject<int> source;
  EventLog log;
  (void)c.pipeline(source.AsObservable()).Subscribe(log.Next<int>(), log.Completed());

  // The input has an adjacent repeat (2 2) and a later one (1 again), so DistinctUntilChanged,
  // which drops the first kind and keeps the second, can be told from a filter on values seen
  // before.
  for (int value : {1, 2, 2, 3, 1, 4}) source.OnNext(value);
  // Logged just before the source completes: a C to its left means the operator ended the stream
  // by itself, a C to its right that it passed the source's completion on.
  log.Add("|");
  source.OnCompleted();

  EXPECT_EQ(log.text(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Operators,
    ::testing::Values(
        PipelineCase{"Where",
                     [](const Observable<int>& s) { return s.Where([](int v) { return v % 2 == 0; }); },
                     "2 2 4 | C"},
        PipelineCase{"Select",
                     [](const Observable<int>& s) { return s.Select([](int v) { return v * 10; }); },
                     "10 20 20 30 10 40 | C"},
        PipelineCase{"Skip", [](const Observable<int>& s) { return s.Skip(2); }, "2 3 1 4 | C"},
        PipelineCase{"SkipAll", [](const Observable<int>& s) { return s.Skip(10); }, "| C"},
        PipelineCase{"Take", [](const Observable<int>& s) { return s.Take(2); }, "1 2 C |"},
        PipelineCase{"TakeMoreThanThereIs", [](const Observable<int>& s) { return s.Take(10); },
                     "1 2 2 3 1 4 | C"},
        PipelineCase{"TakeZero", [](const Observable<int>& s) { return s.Take(0); }, "C |"},
        PipelineCase{"First", [](const Observable<int>& s) { return s.First(); }, "1 C |"},
        PipelineCase{"DistinctUntilChanged",
                     [](const Observable<int>& s) { return s.DistinctUntilChanged(); }, "1 2 3 1 4 | C"},
        PipelineCase{"Chain",
                     [](const Observable<int>& s) {
                       // 1 2 2 3 1 4 loses its 3, then the repeated 2, leaving 1 2 1 4. Skip drops
                       // the 1 and Take ends the stream after 2 1. Without the Where, the 3 would
                       // come through as the second value.
                       return s.Where([](int v) { return v != 3; }).DistinctUntilChanged().Skip(1).Take(2);
                     },
                     "2 1 C |"}),
    [](const ::testing::TestParamInfo<PipelineCase>& info) { return std::string(info.param.name); });

TEST(Operators, SelectDeducesOrTakesItsResultType) {
  Subject<int> source;
  EventLog log;
  const Observable<std::string> named =
      source.AsObservable().Select([](int v) { return "#" + std::to_string(v); });
  // The explicit type names the element type of the result; 3 / 2.0 arrives as 1.5.
  const Observable<double> halves = source.AsObservable().Select<double>([](int v) { return v / 2.0; });
  (void)named.Subscribe(log.Next<std::string>());
  (void)halves.Subscribe(log.Next<double>());

  source.OnNext(3);

  EXPECT_EQ(log.text(), "#3 1.5");
}

TEST(Operators, EachSubscriptionKeepsItsOwnState) {
  Subject<int> source;
  EventLog log;
  // The chain is a description that can be subscribed to repeatedly; the counters of Skip and Take
  // belong to a subscription. The first skips 1 and takes 2 and 3. The second joins after the 1,
  // so it skips 2 and takes 3 and 4.
  const Observable<int> secondAndThird = source.AsObservable().Skip(1).Take(2);
  (void)secondAndThird.Subscribe(log.Next<int>("a"), log.Completed("a"));
  source.OnNext(1);
  (void)secondAndThird.Subscribe(log.Next<int>("b"), log.Completed("b"));

  for (int value : {2, 3, 4, 5}) source.OnNext(value);

  EXPECT_EQ(log.text(), "a2 a3 aC b3 b4 bC");
}

TEST(Operators, CompletedTakeNoLongerObservesItsSource) {
  Subject<int> source;
  auto capture = std::make_shared<int>(0);
  (void)source.AsObservable().Take(1).Subscribe([capture](int) {});
  const std::weak_ptr<int> watch = capture;
  // From here on the lambda holds the sole owning reference, so watch expires exactly when the
  // subscriber's callback is destroyed.
  capture.reset();

  source.OnNext(1);

  EXPECT_FALSE(source.HasObservers());
  EXPECT_TRUE(watch.expired()) << "the finished chain is released";
}

TEST(Operators, FirstOfAPropertyTakesTheCurrentValueAndLetsGo) {
  ReactiveProperty<int> property(7);
  EventLog log;
  // The property delivers 7 during Subscribe, so First has completed before the handle is even
  // returned. The chain must still let go of the property, and the later Dispose has nothing left
  // to do.
  const Disposable handle = property.AsObservable().First().Subscribe(log.Next<int>(), log.Completed());

  property.SetValue(8);

  EXPECT_EQ(log.text(), "7 C");
  EXPECT_FALSE(property.HasObservers());
  handle.Dispose();
}

TEST(Operators, DisposingAChainUnsubscribesFromTheSource) {
  Subject<int> source;
  EventLog log;
  const Disposable handle = source.AsObservable()
                                .Where([](int) { return true; })
                                .Select([](int v) { return v; })
                                .Subscribe(log.Next<int>(), log.Completed());

  source.OnNext(1);
  handle.Dispose();
  source.OnNext(2);
  source.OnCompleted();

  EXPECT_EQ(log.text(), "1") << "a disposed subscription gets neither values nor completion";
  EXPECT_FALSE(source.HasObservers());
}

TEST(Operators, TakeCountsAValueThatReentersFromItsOwnCallback) {
  Subject<int> source;
  EventLog log;
  (void)source.AsObservable().Take(2).Subscribe(
      [&](int value) {
        log.Add(std::to_string(value));
        // The nested OnNext runs before this callback returns. Take must therefore count a value
        // before passing it on: 1 and 2 use up the allowance, and the 3 sent from inside the
        // second call is dropped. Counting afterwards would let it through. Completion must still
        // arrive once, after the 2.
        if (value == 1) source.OnNext(2);
        if (value == 2) source.OnNext(3);
      },
      log.Completed());

  source.OnNext(1);

  EXPECT_EQ(log.text(), "1 2 C");
}

TEST(Operators, ChainOverADestroyedSourceIsReleasedAndSafeToDispose) {
  auto source = std::make_unique<Subject<int>>();
  auto capture = std::make_shared<int>(0);
  const Disposable handle = source->AsObservable().Skip(1).Subscribe([capture](int) {});
  const std::weak_ptr<int> watch = capture;
  capture.reset();

  // Destroying the source releases the chain although it never completed; disposing the handle
  // afterwards must cope with a source that is gone.
  source.reset();

  EXPECT_TRUE(watch.expired());
  handle.Dispose();
}

TEST(Merge, InterleavesAndCompletesWhenEverySourceHas) {
  Subject<int> a;
  Subject<int> b;
  EventLog log;
  (void)a.AsObservable().Merge(b.AsObservable()).Subscribe(log.Next<int>(), log.Completed());

  a.OnNext(1);
  b.OnNext(2);
  // One source finishing does not end the merged stream, so no C is logged before the bar.
  a.OnCompleted();
  log.Add("|");
  b.OnNext(3);
  b.OnCompleted();

  EXPECT_EQ(log.text(), "1 2 | 3 C");
}

TEST(Merge, StaticFormTakesManySourcesAndDisposesThemAll) {
  Subject<int> a;
  Subject<int> b;
  Subject<int> c;
  EventLog log;
  const Disposable handle = Observable<int>::Merge({a.AsObservable(), b.AsObservable(), c.AsObservable()})
                                .Subscribe(log.Next<int>());

  c.OnNext(3);
  a.OnNext(1);
  // One handle stands for three subscriptions; the 2 sent afterwards reaches nobody.
  handle.Dispose();
  b.OnNext(2);

  EXPECT_EQ(log.text(), "3 1");
  EXPECT_FALSE(a.HasObservers() || b.HasObservers() || c.HasObservers());
}

TEST(Merge, OfNothingCompletesAtOnce) {
  EventLog log;
  (void)Observable<int>::Merge(std::vector<Observable<int>>{}).Subscribe(log.Next<int>(), log.Completed());
  // With no source left to wait for, the merged stream counts as finished straight away.
  EXPECT_EQ(log.text(), "C");
}

TEST(Merge, FirstOfPropertiesTakesOneValueAndLetsGoOfAll) {
  ReactiveProperty<int> a(1);
  ReactiveProperty<int> b(2);
  EventLog log;
  (void)a.AsObservable().Merge(b.AsObservable()).First().Subscribe(log.Next<int>(), log.Completed());

  // Both properties have a value ready on subscribing. The 1 from a completes First while the
  // merge is still being set up, so the 2 from b must not follow, and b must not keep an observer.
  EXPECT_EQ(log.text(), "1 C");
  EXPECT_FALSE(a.HasObservers());
  EXPECT_FALSE(b.HasObservers());
}

TEST(Observable, DefaultHandleNeverEmitsAndEmptyCompletesAtOnce) {
  EventLog log;
  (void)Observable<int>().Where([](int) { return true; }).Subscribe(log.Next<int>(), log.Completed("never"));
  (void)Observable<int>::Empty().Subscribe(log.Next<int>(), log.Completed("empty"));
  // The default handle neither emits nor completes, or "neverC" would come first.
  EXPECT_EQ(log.text(), "emptyC");
}

TEST(Observable, CreateWiresCustomSources) {
  int unwired = 0;
  // The function runs on Subscribe, pushes into the observer it is given and returns the handle
  // that undoes the wiring. Here completion comes before that handle exists, so the subscription
  // has to remember it has finished and dispose the handle on receiving it.
  const Observable<int> countdown = Observable<int>::Create([&](Observer<int> observer) {
    for (int i = 3; i > 0; --i) observer.onNext(i);
    observer.onCompleted();
    return Disposable::Create([&] { ++unwired; });
  });
  EventLog log;

  (void)countdown.Select([](int v) { return v * 2; }).Subscribe(log.Next<int>(), log.Completed());

  EXPECT_EQ(log.text(), "6 4 2 C");
  EXPECT_EQ(unwired, 1) << "a source that finishes inside Subscribe is unwired once its handle arrives";
}

}  // namespace
}  // namespace zr
