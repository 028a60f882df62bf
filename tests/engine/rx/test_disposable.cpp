/*
 * Checks when a cleanup action runs and how often. A Disposable wraps an action behind state
 * shared by its copies; a CompositeDisposable collects such handles and ends them together when it
 * is cleared, disposed or destroyed. The tests record runs in a counter or an EventLog, or ask a
 * Subject whether it still has observers. A handle that goes out of scope ends nothing by itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"
#include "support/EventLog.h"

namespace zr {
namespace {

// Subscriptions made with (void) run until their source completes or is
// destroyed with the test: dropping the handle is the point there.

TEST(Disposable, CopiesShareOneStateAndDisposeRunsOnce) {
  int runs = 0;
  const Disposable original = Disposable::Create([&] { ++runs; });
  const Disposable copy = original;
  EXPECT_FALSE(original.IsDisposed());

  copy.Dispose();
  original.Dispose();
  copy.Dispose();

  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(original.IsDisposed());
}

TEST(Disposable, DisposingItselfFromItsOwnActionRunsOnce) {
  int runs = 0;
  // The action needs the handle it will be stored in, which has no value until Create returns;
  // sharing a pointer to it gets round that.
  auto handle = std::make_shared<Disposable>();
  *handle = Disposable::Create([&runs, handle] {
    ++runs;
    // Arrives while the outer Dispose is still running the action, so the state must already count
    // as disposed or this would recurse.
    handle->Dispose();
  });
  handle->Dispose();
  EXPECT_EQ(runs, 1);
}

TEST(Disposable, DroppingEveryHandleDoesNotEndTheSubscription) {
  Subject<int> subject;
  EventLog log;
  { (void)subject.Subscribe(log.Next<int>()); }
  {
    // Had the destructor run the action, "disposed" would show up in the log before the 1.
    const Disposable dropped = Disposable::Create([&] { log.Add("disposed"); });
  }

  subject.OnNext(1);

  EXPECT_EQ(log.text(), "1");
  EXPECT_TRUE(subject.HasObservers());
}

TEST(Disposable, EmptyHandleIsAlreadyDisposedAndSafe) {
  const Disposable empty = Disposable::Empty();
  EXPECT_TRUE(empty.IsDisposed());
  empty.Dispose();
  EXPECT_TRUE(Disposable().IsDisposed());
}

TEST(CompositeDisposable, DisposesInInsertionOrderAndThenDisposesLateAdditionsAtOnce) {
  EventLog log;
  CompositeDisposable group;
  for (const char* name : {"a", "b", "c"}) group.Add(Disposable::Create([&log, name] { log.Add(name); }));
  EXPECT_EQ(group.Count(), 3u);

  group.Dispose();
  EXPECT_EQ(log.text(), "a b c");
  EXPECT_TRUE(group.IsDisposed());
  EXPECT_EQ(group.Count(), 0u);

  // A disposed group does not store the handle; it ends it on the spot, which is why the count
  // stays 0.
  group.Add(Disposable::Create([&] { log.Add("late"); }));
  EXPECT_EQ(log.text(), "a b c late");
  EXPECT_EQ(group.Count(), 0u);
}

TEST(CompositeDisposable, ClearDisposesCurrentHandlesButStaysUsable) {
  EventLog log;
  CompositeDisposable group;
  group.Add(Disposable::Create([&] { log.Add("first"); }));
  group.Clear();
  EXPECT_EQ(log.text(), "first");
  EXPECT_FALSE(group.IsDisposed());

  // AddTo returns the handle, so the caller can keep a copy that shares its state with the one in
  // the group.
  const Disposable kept = Disposable::Create([&] { log.Add("second"); }).AddTo(group);
  EXPECT_FALSE(kept.IsDisposed());
  EXPECT_EQ(group.Count(), 1u);
  group.Dispose();
  EXPECT_EQ(log.text(), "first second");
}

TEST(CompositeDisposable, DestroyingTheGroupDisposesIt) {
  Subject<int> subject;
  {
    CompositeDisposable group;
    subject.Subscribe([](int) {}).AddTo(group);
    EXPECT_TRUE(subject.HasObservers());
  }
  EXPECT_FALSE(subject.HasObservers());
}

TEST(CompositeDisposable, CountLeavesOutHandlesDisposedElsewhere) {
  CompositeDisposable group;
  std::vector<Disposable> handles;
  // Enough to make the group grow (and prune) several times.
  for (int i = 0; i < 40; ++i) handles.push_back(Disposable::Create([] {}).AddTo(group));
  for (int i = 0; i < 40; i += 2) handles[i].Dispose();
  group.Add(Disposable::Create([] {}));
  // 40 handles less the 20 even ones, plus the one just added, makes 21.
  EXPECT_EQ(group.Count(), 21u);

  group.Dispose();
  for (const Disposable& handle : handles) EXPECT_TRUE(handle.IsDisposed());
}

TEST(CompositeDisposable, HandlesMayAddToOrDestroyTheGroupWhileItDisposes) {
  EventLog log;
  auto group = std::make_unique<CompositeDisposable>();
  CompositeDisposable* raw = group.get();
  group->Add(Disposable::Create([&] {
    log.Add("a");
    // The group already counts as disposed here, so the new handle ends at once and "added" is
    // logged before "b".
    raw->Add(Disposable::Create([&] { log.Add("added"); }));
  }));
  group->Add(Disposable::Create([&] {
    log.Add("b");
    // Destroys the group while its own Dispose is still on the stack. "c" must run all the same,
    // so the handles left to dispose cannot depend on the group's members.
    group.reset();
  }));
  group->Add(Disposable::Create([&] { log.Add("c"); }));

  group->Dispose();

  EXPECT_EQ(log.text(), "a added b c");
  EXPECT_EQ(group, nullptr);
}

// Stands in for a scene object: the rx layer only knows it has a subscription group.
class Owner {
 public:
  CompositeDisposable& Disposables() { return _disposables; }

 private:
  CompositeDisposable _disposables;
};

struct NotAnOwner {};

static_assert(DisposableOwner<Owner>);
static_assert(!DisposableOwner<NotAnOwner>);
// Disposables() is not const, so a const owner cannot take on subscriptions.
static_assert(!DisposableOwner<const Owner>);

TEST(Disposable, AddToAnOwnerEndsTheSubscriptionWithTheOwner) {
  Subject<int> subject;
  EventLog log;
  auto owner = std::make_unique<Owner>();
  const Disposable handle = subject.Subscribe(log.Next<int>()).AddTo(*owner);

  subject.OnNext(1);
  // Destroying the owner destroys its group, which disposes the subscription; the 2 then finds no
  // observer.
  owner.reset();
  subject.OnNext(2);

  EXPECT_EQ(log.text(), "1");
  EXPECT_TRUE(handle.IsDisposed());
  EXPECT_FALSE(subject.HasObservers());
}

}  // namespace
}  // namespace zr
