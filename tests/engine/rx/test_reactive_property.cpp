/*
 * Checks when a ReactiveProperty calls its subscribers: on subscribing, with the current value,
 * and then on writes that change the value or are forced. Delivery is synchronous, so a test can
 * write and compare the log straight afterwards. Several tests reset the log after subscribing, so
 * that it holds just the round under test. The harder cases act on the property from inside a
 * callback, by subscribing, disposing, writing again or destroying it, and pin down who is still
 * called, with which value and in which order.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "support/EventLog.h"

namespace zr {
namespace {

// Subscriptions made with (void) run until their source completes or is
// destroyed with the test: dropping the handle is the point there.

struct Write {
  int value;
  // Defaults to a plain write, so a case can list {7} and spell out just the forced ones.
  bool force = false;
};

struct SemanticsCase {
  const char* name;
  int initial;
  std::vector<Write> writes;
  const char* delivered;

  friend void PrintTo(const SemanticsCase& c, std::ostream* out) { *out << c.name; }
};

class ReactivePropertySemantics : public ::testing::TestWithParam<SemanticsCase> {};

TEST_P(ReactivePropertySemantics, DeliversCurrentValueThenOnlyChanges) {
  const SemanticsCase& c = GetParam();
  ReactiveProperty<int> property(c.initial);
  EventLog log;
  (void)property.Subscribe(log.Next<int>());

  for (const Write& write : c.writes) {
    if (write.force) {
      property.SetValueAndForceNotify(write.value);
    } else {
      property.SetValue(write.value);
    }
    // The stored value must match after a silent write as well as after a notifying one.
    EXPECT_EQ(property.Value(), write.value);
  }

  EXPECT_EQ(log.text(), c.delivered);
}

// The expected text starts with the value delivered on subscribing. In ForceThenEqualWrite the
// forced 6 is also stored, so the plain 6 after it counts as equal and adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReactivePropertySemantics,
    ::testing::Values(SemanticsCase{"SubscribeDeliversCurrent", 5, {}, "5"},
                      SemanticsCase{"EqualWriteDoesNotNotify", 5, {{5}}, "5"},
                      SemanticsCase{"DifferentWriteNotifiesOnce", 5, {{7}}, "5 7"},
                      SemanticsCase{"RepeatedWriteNotifiesOnce", 5, {{7}, {7}, {7}}, "5 7"},
                      SemanticsCase{"BackAndForth", 5, {{7}, {5}}, "5 7 5"},
                      SemanticsCase{"ForceNotifiesEqualValue", 5, {{5, true}}, "5 5"},
                      SemanticsCase{"ForceThenEqualWrite", 5, {{6, true}, {6}}, "5 6"}),
    [](const ::testing::TestParamInfo<SemanticsCase>& info) { return std::string(info.param.name); });

TEST(ReactiveProperty, DefaultsAndNotifiesSubscribersInOrderBeforeTheWriteReturns) {
  ReactiveProperty<std::string> property;
  EXPECT_EQ(property.Value(), "");
  EventLog log;
  (void)property.Subscribe(log.Next<std::string>("a"));
  (void)property.Subscribe(log.Next<std::string>("b"));
  // Drops the two deliveries of the initial empty string.
  log.Reset();

  property.SetValue("x");
  EXPECT_EQ(log.text(), "ax bx");
}

// An owner that hands out read access only.
class Score {
 public:
  // Returns a reference into the property, so it is valid for as long as the Score is.
  const IReadOnlyReactiveProperty<int>& points() const { return _points.AsReadOnly(); }
  void Add(int amount) { _points.SetValue(_points.Value() + amount); }

 private:
  ReactiveProperty<int> _points{0};
};

TEST(ReactiveProperty, ReadOnlyViewReadsAndSubscribes) {
  Score score;
  EventLog log;
  const IReadOnlyReactiveProperty<int>& points = score.points();
  (void)points.Subscribe(log.Next<int>("s"));
  (void)points.AsObservable().Subscribe(log.Next<int>("o"));

  score.Add(3);

  EXPECT_EQ(points.Value(), 3);
  // Both routes, direct and through AsObservable, deliver the current 0 on subscribing and then
  // the change to 3.
  EXPECT_EQ(log.text(), "s0 o0 s3 o3");
}

TEST(ReactiveProperty, HandlesAndViewsOutliveTheProperty) {
  auto property = std::make_unique<ReactiveProperty<int>>(1);
  EventLog log;
  auto capture = std::make_shared<int>(0);
  const Disposable handle = property->Subscribe([capture](int) {});
  const Observable<int> view = property->AsObservable();
  const std::weak_ptr<int> watch = capture;
  capture.reset();

  property.reset();

  EXPECT_TRUE(watch.expired());
  handle.Dispose();
  // The view outlives its property but has nothing to report: neither the last value, 1, nor a
  // completion is delivered.
  view.Subscribe(log.Next<int>(), log.Completed()).Dispose();
  EXPECT_EQ(log.text(), "");
}

TEST(ReactiveProperty, DisposedSubscriberStopsReceiving) {
  ReactiveProperty<int> property(0);
  EventLog log;
  const Disposable handle = property.Subscribe(log.Next<int>());
  property.SetValue(1);
  handle.Dispose();
  property.SetValue(2);
  EXPECT_EQ(log.text(), "0 1");
  EXPECT_FALSE(property.HasObservers());
}

class ReactivePropertyReentrancy : public ::testing::Test {
 protected:
  // Starts at 1 so that callbacks reacting to 2 stay passive during the delivery made by
  // Subscribe.
  ReactiveProperty<int> property{1};
  EventLog log;
};

TEST_F(ReactivePropertyReentrancy, SubscriberAddedDuringNotificationGetsTheCurrentValueOnce) {
  (void)property.Subscribe([&](int value) {
    log.Add("a" + std::to_string(value));
    // Subscribing delivers the current 2 at once, hence new2 ahead of b2. The round already under
    // way must not reach the newcomer as well, or it would see 2 twice. From the next write on it
    // comes last, in subscription order.
    if (value == 2) (void)property.Subscribe(log.Next<int>("new"));
  });
  (void)property.Subscribe(log.Next<int>("b"));
  log.Reset();

  property.SetValue(2);
  property.SetValue(3);

  EXPECT_EQ(log.text(), "a2 new2 b2 a3 b3 new3");
}

TEST_F(ReactivePropertyReentrancy, SubscriberDisposedBeforeItIsReachedIsNotCalled) {
  Disposable c;
  (void)property.Subscribe([&](int value) {
    log.Add("a" + std::to_string(value));
    // c is still ahead in the running round, so being active has to be tested just before a call,
    // not once when the round starts.
    if (value == 2) c.Dispose();
  });
  c = property.Subscribe(log.Next<int>("c"));
  log.Reset();

  property.SetValue(2);

  EXPECT_EQ(log.text(), "a2");
}

TEST_F(ReactivePropertyReentrancy, SubscriberDisposingItselfIsNotCalledAgain) {
  Disposable self;
  // The first delivery, 1, happens before Subscribe returns and self is assigned. Disposing then
  // would act on an empty handle, so the callback waits for 2.
  self = property.Subscribe([&](int value) {
    log.Add("self" + std::to_string(value));
    if (value == 2) self.Dispose();
  });
  (void)property.Subscribe(log.Next<int>("b"));
  log.Reset();

  property.SetValue(2);
  property.SetValue(3);

  EXPECT_EQ(log.text(), "self2 b2 b3");
}

// One of three subscribers writes the property from inside its notification. The nested write
// reaches everybody at once; the interrupted delivery of the older value then stops, so nobody
// sees an older value after a newer one and everyone ends on the final value.
struct NestedWriteCase {
  const char* name;
  std::string writer;
  // The writer writes value + 1 while the value is below this.
  int writeUntil;
  std::map<std::string, std::vector<int>> seen;

  friend void PrintTo(const NestedWriteCase& c, std::ostream* out) { *out << c.name; }
};

class ReactivePropertyNestedWrite : public ::testing::TestWithParam<NestedWriteCase> {};

TEST_P(ReactivePropertyNestedWrite, EverySubscriberEndsOnTheLastWrittenValueInOrder) {
  const NestedWriteCase& c = GetParam();
  ReactiveProperty<int> property(0);
  std::map<std::string, std::vector<int>> seen;
  // The name is a copy made for this pass of the loop and captured by value, since the callbacks
  // run after the loop has ended.
  for (const std::string name : {"a", "b", "c"}) {
    (void)property.Subscribe([&, name](int value) {
      // Leaving here also keeps the writer from writing during its own Subscribe, before the later
      // subscribers exist.
      if (value == 0) return;  // the initial delivery
      seen[name].push_back(value);
      // With b writing up to 2: a and b get 1, then b writes 2, which goes to a, b and c inside
      // this call. Back in the outer round, c's turn for 1 is dropped, so c sees just 2.
      if (name == c.writer && property.Value() < c.writeUntil) property.SetValue(property.Value() + 1);
    });
  }

  property.SetValue(1);

  EXPECT_EQ(property.Value(), c.writeUntil);
  EXPECT_EQ(seen, c.seen);
}

// In ChainOfWrites the nesting goes four deep before b or c has a turn. The innermost round gives
// them 4, and the three interrupted rounds around it then stop.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReactivePropertyNestedWrite,
    ::testing::Values(NestedWriteCase{"FirstWrites", "a", 2, {{"a", {1, 2}}, {"b", {2}}, {"c", {2}}}},
                      NestedWriteCase{"MiddleWrites", "b", 2, {{"a", {1, 2}}, {"b", {1, 2}}, {"c", {2}}}},
                      NestedWriteCase{"LastWrites", "c", 2, {{"a", {1, 2}}, {"b", {1, 2}}, {"c", {1, 2}}}},
                      NestedWriteCase{"ChainOfWrites", "a", 4, {{"a", {1, 2, 3, 4}}, {"b", {4}}, {"c", {4}}}},
                      NestedWriteCase{
                          "ChainFromMiddle", "b", 3, {{"a", {1, 2, 3}}, {"b", {1, 2, 3}}, {"c", {3}}}}),
    [](const ::testing::TestParamInfo<NestedWriteCase>& info) { return std::string(info.param.name); });

TEST_F(ReactivePropertyReentrancy, CallbackArgumentIsNotChangedByANestedWrite) {
  std::vector<int> argumentAfterWrite;
  (void)property.Subscribe([&](const int& value) {
    if (value == 2) {
      property.SetValue(3);
      argumentAfterWrite.push_back(value);
    }
  });

  property.SetValue(2);

  EXPECT_EQ(argumentAfterWrite, std::vector<int>{2});
}

TEST_F(ReactivePropertyReentrancy, WriteFromTheFirstDeliveryReachesTheNewSubscriberToo) {
  (void)property.Subscribe(log.Next<int>("old"));
  log.Reset();

  (void)property.Subscribe([&](int value) {
    log.Add("new" + std::to_string(value));
    // The subscriber is already registered when its first delivery runs, so it receives its own
    // write of 5, after the older subscriber.
    if (value == 1) property.SetValue(5);
  });

  EXPECT_EQ(log.text(), "new1 old5 new5");
}

TEST(ReactiveProperty, DestroyedByItsOwnSubscriberMidNotification) {
  auto property = std::make_unique<ReactiveProperty<int>>(0);
  EventLog log;
  (void)property->Subscribe(log.Next<int>("a"));
  (void)property->Subscribe([&](int value) {
    log.Add("b" + std::to_string(value));
    // Destroys the property while its SetValue is still on the stack. The round ends there, so c
    // is not called, and SetValue must not touch the property's members on the way out.
    if (value == 1) property.reset();
  });
  const Disposable after = property->Subscribe(log.Next<int>("c"));
  log.Reset();

  property->SetValue(1);

  EXPECT_EQ(property, nullptr);
  EXPECT_EQ(log.text(), "a1 b1");
  // The property is gone by now; disposing a handle that outlived it must do no harm.
  after.Dispose();
}

}  // namespace
}  // namespace zr
