/*
 * Checks how a Subject passes values and completion to its subscribers, including those that
 * change the subscriptions or destroy the subject while a value is being delivered. Each
 * subscriber writes its label and value to an EventLog, so one string comparison covers order,
 * missing calls and extra calls. Lifetime is checked with a weak_ptr to an object captured by a
 * callback: it expires once the subject has let go of that callback.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/rx/Subject.h"
#include "support/EventLog.h"

namespace zr {
namespace {

// Subscriptions made with (void) run until their source completes or is
// destroyed with the test: dropping the handle is the point there.

TEST(Subject, NotifiesInSubscriptionOrderAndKeepsNoValue) {
  // The 0 is sent before anyone subscribes and must not show up in the log, which shows that a
  // late subscriber gets no replay of earlier values.
  Subject<int> subject;
  EventLog log;
  subject.OnNext(0);
  (void)subject.Subscribe(log.Next<int>("a"));
  (void)subject.Subscribe(log.Next<int>("b"));
  (void)subject.Subscribe(log.Next<int>("c"));

  subject.OnNext(1);
  subject.OnNext(2);

  EXPECT_EQ(log.text(), "a1 b1 c1 a2 b2 c2");
}

// A single OnNext reaches three subscriptions, with and without a completion callback and through
// the AsObservable view, so the counter ends at 3.
TEST(Subject, UnitStreamsTakeParameterlessCallbacks) {
  Subject<Unit> clicked;
  int clicks = 0;
  bool completed = false;
  (void)clicked.Subscribe([&] { ++clicks; });
  (void)clicked.Subscribe([&] { ++clicks; }, [&] { completed = true; });
  (void)clicked.AsObservable().Subscribe([&] { ++clicks; });

  clicked.OnNext();
  clicked.OnCompleted();

  EXPECT_EQ(clicks, 3);
  EXPECT_TRUE(completed);
}

TEST(Subject, CompletionReleasesSubscribersAndReachesLateOnesAtOnce) {
  Subject<int> subject;
  EventLog log;
  auto capture = std::make_shared<int>(0);
  (void)subject.Subscribe([&log, capture](int value) { log.Add(std::to_string(value)); }, log.Completed("a"));
  (void)subject.AsObservable().Subscribe(log.Next<int>(), log.Completed("b"));
  const std::weak_ptr<int> watch = capture;
  // Drops the test's own reference, so that the copy inside the callback is the only thing keeping
  // the object alive and watch reports on the subject alone.
  capture.reset();

  subject.OnNext(1);
  subject.OnCompleted();
  // The repeated completion and the value after it must both be ignored; otherwise the log would
  // hold a second "aC bC" or a 2.
  subject.OnCompleted();
  subject.OnNext(2);
  EXPECT_EQ(log.text(), "1 1 aC bC");
  EXPECT_FALSE(subject.HasObservers());
  EXPECT_TRUE(subject.IsCompleted());
  EXPECT_TRUE(watch.expired()) << "a completed subscriber's callbacks are released";

  log.Reset();
  // A subscriber that comes after completion hears of it inside Subscribe, and is not kept:
  // HasObservers stays false.
  const Disposable late = subject.Subscribe(log.Next<int>(), log.Completed("late"));
  EXPECT_EQ(log.text(), "lateC");
  EXPECT_FALSE(subject.HasObservers());
}

TEST(Subject, DisposedSubscriberIsReleasedAndNotCalled) {
  Subject<int> subject;
  EventLog log;
  auto capture = std::make_shared<int>(0);
  const Disposable a =
      subject.Subscribe([&log, capture](int value) { log.Add("a" + std::to_string(value)); });
  const Disposable b = subject.Subscribe(log.Next<int>("b"));
  const std::weak_ptr<int> watch = capture;
  capture.reset();

  // Disposal frees the callback at once, with its captures, and does not wait for the subject to
  // complete or be destroyed.
  a.Dispose();
  subject.OnNext(1);
  EXPECT_EQ(log.text(), "b1");
  EXPECT_TRUE(watch.expired());

  b.Dispose();
  EXPECT_FALSE(subject.HasObservers());
}

TEST(Subject, HandlesAndViewsOutliveTheSubject) {
  auto subject = std::make_unique<Subject<int>>();
  EventLog log;
  auto capture = std::make_shared<int>(0);
  const Disposable handle = subject->Subscribe([capture](int) {}, log.Completed());
  const Observable<int> view = subject->AsObservable();
  const std::weak_ptr<int> watch = capture;
  capture.reset();

  // Both the handle and the view are used after this point. Disposing the handle must do nothing,
  // and subscribing through the view must give a usable handle but neither a value nor a
  // completion.
  subject.reset();

  EXPECT_TRUE(watch.expired()) << "destroying the source releases its subscribers";
  handle.Dispose();
  const Disposable late = view.Subscribe(log.Next<int>(), log.Completed());
  late.Dispose();
  EXPECT_EQ(log.text(), "") << "destruction is not completion";
}

// Subscribers that change the subject's subscriptions while it is notifying them.
class SubjectReentrancy : public ::testing::Test {
 protected:
  Subject<int> subject;
  EventLog log;
};

// The newcomer joins while 1 is being delivered and first hears 2. The added flag is set before
// subscribing, so later values do not add further subscribers.
TEST_F(SubjectReentrancy, SubscriberAddedDuringNotificationGetsOnlyLaterValues) {
  bool added = false;
  (void)subject.Subscribe([&](int value) {
    log.Add("a" + std::to_string(value));
    if (!added) {
      added = true;
      (void)subject.Subscribe(log.Next<int>("new"));
    }
  });
  (void)subject.Subscribe(log.Next<int>("b"));

  subject.OnNext(1);
  subject.OnNext(2);

  EXPECT_EQ(log.text(), "a1 b1 a2 b2 new2");
}

// The first subscriber disposes the third before delivery gets there, so "c1" is missing although
// c was subscribed when OnNext began. For the value 2 the same handle is disposed again, to no
// effect.
TEST_F(SubjectReentrancy, SubscriberDisposedBeforeItIsReachedIsNotCalled) {
  Disposable c;
  (void)subject.Subscribe([&](int value) {
    log.Add("a" + std::to_string(value));
    c.Dispose();
  });
  (void)subject.Subscribe(log.Next<int>("b"));
  c = subject.Subscribe(log.Next<int>("c"));

  subject.OnNext(1);
  subject.OnNext(2);

  EXPECT_EQ(log.text(), "a1 b1 a2 b2");
}

// Removing the current subscriber in the middle of a delivery must not make the loop skip its
// neighbour: "c1" still follows "self1".
TEST_F(SubjectReentrancy, SubscriberDisposingItselfIsNotCalledAgain) {
  Disposable self;
  (void)subject.Subscribe(log.Next<int>("a"));
  self = subject.Subscribe([&](int value) {
    log.Add("self" + std::to_string(value));
    self.Dispose();
  });
  (void)subject.Subscribe(log.Next<int>("c"));

  subject.OnNext(1);
  subject.OnNext(2);

  EXPECT_EQ(log.text(), "a1 self1 c1 a2 c2");
}

// Completion overtakes the value in progress. Once b completes the subject, all three subscribers
// get their completion, c without having seen 1, and the later 2 goes nowhere.
TEST_F(SubjectReentrancy, CompletingInsideOnNextEndsTheDelivery) {
  (void)subject.Subscribe(log.Next<int>("a"), log.Completed("a"));
  (void)subject.Subscribe(
      [&](int value) {
        log.Add("b" + std::to_string(value));
        subject.OnCompleted();
      },
      log.Completed("b"));
  (void)subject.Subscribe(log.Next<int>("c"), log.Completed("c"));

  subject.OnNext(1);
  subject.OnNext(2);

  EXPECT_EQ(log.text(), "a1 b1 aC bC cC");
}

// The inner OnNext(2) finishes for all subscribers before the outer OnNext(1) resumes, so b
// receives 2 before 1. Subscribers that rely on the order of values must not send from inside a
// callback.
TEST_F(SubjectReentrancy, NestedOnNextIsDeliveredDepthFirst) {
  (void)subject.Subscribe([&](int value) {
    log.Add("a" + std::to_string(value));
    if (value == 1) subject.OnNext(2);
  });
  (void)subject.Subscribe(log.Next<int>("b"));

  subject.OnNext(1);

  EXPECT_EQ(log.text(), "a1 a2 b2 b1");
}

TEST(Subject, DestroyedByItsOwnSubscriberMidNotification) {
  auto subject = std::make_unique<Subject<int>>();
  EventLog log;
  (void)subject->Subscribe(log.Next<int>("a"));
  // The callback captures the unique_ptr by reference and destroys the subject while its OnNext is
  // still on the call stack. Delivery has to stop there, so c is not called, and the handles must
  // still accept Dispose afterwards.
  const Disposable destroyer = subject->Subscribe([&](int value) {
    log.Add("b" + std::to_string(value));
    subject.reset();
  });
  const Disposable after = subject->Subscribe(log.Next<int>("c"));

  subject->OnNext(1);

  EXPECT_EQ(subject, nullptr);
  EXPECT_EQ(log.text(), "a1 b1") << "a destroyed source delivers nothing more";
  destroyer.Dispose();
  after.Dispose();
}

}  // namespace
}  // namespace zr
