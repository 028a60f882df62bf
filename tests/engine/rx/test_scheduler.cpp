/*
 * Checks a hand-driven scheduler and the one-shot timer built on it without any real waiting,
 * because time moves only when a test calls Advance. Actions are queued first, Advance runs those
 * that have come due, and their callbacks append words to an EventLog whose joined text is
 * compared with the expected order. The timer tests install a scheduler before they subscribe,
 * since a timer picks its scheduler at subscription and not at creation. In the expected texts "!"
 * is a Unit value and "C" a completion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Scheduler.h"
#include "engine/rx/Timer.h"
#include "support/EventLog.h"

namespace zr {
namespace {

// Subscriptions made with (void) run until their source completes or is
// destroyed with the test: dropping the handle is the point there.

class ManualSchedulerTest : public ::testing::Test {
 protected:
  // The returned action reads the clock when it runs, not when it is made, so the entry shows the
  // time the scheduler reports during the action. Time is written in hundredths: an action run at
  // 0.25 logs "a1@25".
  std::function<void()> Record(const std::string& name) {
    return [this, name] { log.Add(name + "@" + std::to_string(static_cast<int>(scheduler.now() * 100))); };
  }

  ManualScheduler scheduler;
  EventLog log;
};

// The delays are given out of order on purpose. Advancing to 0.5 includes the action due at
// exactly 0.5 and leaves only "c" pending, while "a1" and "a2", both due at 0.25, keep the order
// in which they were scheduled.
TEST_F(ManualSchedulerTest, RunsDueActionsInDueOrderFirstInFirstOutForTies) {
  scheduler.Schedule(0.75, Record("c"));
  scheduler.Schedule(0.25, Record("a1"));
  scheduler.Schedule(0.5, Record("b"));
  scheduler.Schedule(0.25, Record("a2"));

  scheduler.Advance(0.5);
  EXPECT_EQ(log.text(), "a1@25 a2@25 b@50");
  EXPECT_EQ(scheduler.now(), 0.5);
  EXPECT_EQ(scheduler.PendingCount(), 1u);

  scheduler.Advance(0.5);
  EXPECT_EQ(log.text(), "a1@25 a2@25 b@50 c@75");
  EXPECT_EQ(scheduler.PendingCount(), 0u);
}

TEST_F(ManualSchedulerTest, DisposingCancelsEvenFromInsideAnEarlierAction) {
  const Disposable early = scheduler.Schedule(0.25, Record("early"));
  Disposable later;
  // Captures later by reference and reads it at time 0.5, after the assignment below has filled it
  // in.
  scheduler.Schedule(0.5, [&] {
    log.Add("canceller");
    later.Dispose();
  });
  later = scheduler.Schedule(0.75, Record("later"));

  early.Dispose();
  scheduler.Advance(1.0);

  EXPECT_EQ(log.text(), "canceller");
  EXPECT_EQ(scheduler.PendingCount(), 0u);
  // Disposing a handle whose action was already cancelled must be accepted.
  later.Dispose();
}

// The action reschedules itself with no delay, yet one Advance runs it once, even when that
// Advance spans a whole unit of time. Two advances therefore give two ticks and leave the third
// pending.
TEST_F(ManualSchedulerTest, ZeroDelayFromInsideAnActionWaitsForTheNextAdvance) {
  int ticks = 0;
  // Capped so that a scheduler running it recursively fails the test instead of hanging it.
  std::function<void()> again = [&] {
    log.Add("tick");
    if (++ticks < 10) scheduler.Schedule(0.0, again);
  };
  scheduler.Schedule(0.0, again);

  scheduler.Advance(0.0);
  EXPECT_EQ(log.text(), "tick");
  scheduler.Advance(1.0);
  EXPECT_EQ(log.text(), "tick tick");
  EXPECT_EQ(scheduler.PendingCount(), 1u);
}

// Delays set inside an action count from that action's due time, not from the end of the advance:
// 0.25 + 0.5 = 0.75 still falls within the span and runs, 0.25 + 1.0 = 1.25 does not.
TEST_F(ManualSchedulerTest, ChainedActionsInsideTheAdvancedSpanRunAtTheirOwnTime) {
  scheduler.Schedule(0.25, [&] {
    log.Add("first");
    scheduler.Schedule(0.5, Record("second"));
    scheduler.Schedule(1.0, Record("beyond"));
  });

  scheduler.Advance(1.0);

  EXPECT_EQ(log.text(), "first second@75");
  EXPECT_EQ(scheduler.PendingCount(), 1u);
}

// NaN compares false with everything, so it would slip past a plain "less than zero" test; it gets
// its own case for both delays and advances. The clock must stay at 0.
TEST_F(ManualSchedulerTest, BadDelaysAndAdvancesCountAsZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  scheduler.Schedule(-3.0, Record("negative"));
  scheduler.Schedule(nan, Record("nan"));

  scheduler.Advance(-1.0);
  scheduler.Advance(nan);

  EXPECT_EQ(log.text(), "negative@0 nan@0");
  EXPECT_EQ(scheduler.now(), 0.0);
}

TEST(ManualScheduler, HandlesOutliveTheScheduler) {
  Disposable pending;
  {
    ManualScheduler scheduler;
    pending = scheduler.Schedule(1.0, [] {});
  }
  pending.Dispose();
}

class TimerTest : public ::testing::Test {
 protected:
  ManualScheduler scheduler;
  // Declared after the scheduler so that it is destroyed first and uninstalls the scheduler while
  // that still exists.
  ScopedScheduler installed{scheduler};
  EventLog log;
};

TEST_F(TimerTest, FiresOnceAtItsDueTimeThenCompletes) {
  (void)Rx::Timer(0.5).Subscribe(log.Next<Unit>(), log.Completed());

  scheduler.Advance(0.25);
  EXPECT_EQ(log.text(), "");
  scheduler.Advance(0.25);
  EXPECT_EQ(log.text(), "! C");
  scheduler.Advance(10.0);
  EXPECT_EQ(log.text(), "! C");
  EXPECT_EQ(scheduler.PendingCount(), 0u);
}

TEST_F(TimerTest, DisposingCancelsIt) {
  const Disposable handle = Rx::Timer(0.5).Subscribe(log.Next<Unit>(), log.Completed());
  scheduler.Advance(0.25);

  handle.Dispose();
  scheduler.Advance(1.0);

  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(scheduler.PendingCount(), 0u);
}

TEST_F(TimerTest, ZeroDelayFiresOnTheNextAdvanceNotInsideSubscribe) {
  (void)Rx::Timer(0.0).Subscribe(log.Next<Unit>(), log.Completed());
  EXPECT_EQ(log.text(), "");
  scheduler.Advance(0.0);
  EXPECT_EQ(log.text(), "! C");
}

// One Observable, two independent countdowns: the first subscription is due at 0.5, the second,
// made at 0.25, at 0.75.
TEST_F(TimerTest, EachSubscriptionCountsFromItsOwnStart) {
  const Observable<Unit> timer = Rx::Timer(0.5);
  (void)timer.Subscribe([&] { log.Add("a"); });
  scheduler.Advance(0.25);
  (void)timer.Subscribe([&] { log.Add("b"); });

  scheduler.Advance(0.25);
  EXPECT_EQ(log.text(), "a");
  scheduler.Advance(0.25);
  EXPECT_EQ(log.text(), "a b");
}

TEST_F(TimerTest, DisposedFromItsOwnCallbackDoesNotComplete) {
  // Declared apart from its assignment because the callback needs the handle; the callback runs
  // during Advance, after Subscribe has returned it.
  Disposable handle;
  handle = Rx::Timer(0.5).Subscribe(
      [&] {
        log.Add("fired");
        handle.Dispose();
      },
      log.Completed());

  scheduler.Advance(0.5);

  EXPECT_EQ(log.text(), "fired");
}

TEST_F(TimerTest, EndsWithTheGroupThatOwnsIt) {
  auto group = std::make_unique<CompositeDisposable>();
  Rx::Timer(0.5).Subscribe([&] { log.Add("fired"); }).AddTo(*group);

  group.reset();
  scheduler.Advance(1.0);

  EXPECT_EQ(log.text(), "");
}

TEST(Timer, UsesTheSchedulerInstalledAtSubscribeTime) {
  EXPECT_EQ(&Rx::Scheduler(), &Rx::DefaultScheduler()) << "the fallback is used while nothing is installed";
  EventLog log;
  // Created while nothing is installed, so the first subscription can reach the installed
  // scheduler only if the choice is made in Subscribe.
  const Observable<Unit> timer = Rx::Timer(0.5);
  ManualScheduler scheduler;
  {
    ScopedScheduler installed(scheduler);
    EXPECT_EQ(&Rx::Scheduler(), &scheduler);
    (void)timer.Subscribe([&] { log.Add("installed"); });
  }
  const Disposable onDefault = timer.Subscribe([&] { log.Add("default"); });

  // The scheduler is no longer installed here, but the subscription made inside the scope stays
  // with it.
  scheduler.Advance(0.5);
  EXPECT_EQ(log.text(), "installed");
  Rx::DefaultScheduler().Advance(0.5);
  EXPECT_EQ(log.text(), "installed default");
  EXPECT_EQ(&Rx::Scheduler(), &Rx::DefaultScheduler());
}

}  // namespace
}  // namespace zr
