/*
 * Checks how a StateContext makes, keeps and destroys the objects asked of it by type, and which
 * context counts as current. First and Second report their destruction through the globals below,
 * and Second also looks up the current context from inside its destructor. The other tests enter
 * and leave contexts in various orders and compare Current() with the one that was current before.
 */
#include "engine/state/StateContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zr {
namespace {

std::vector<std::string> g_destroyed;
StateContext* g_goingDown = nullptr;
bool g_currentWhileGoing = false;

struct First {
  int value = 0;
  ~First() { g_destroyed.push_back("First"); }
};

struct Second {
  ~Second() {
    g_destroyed.push_back("Second");
    g_currentWhileGoing = &StateContext::Current() == g_goingDown;
    // Asked for in a destructor: made anew and destroyed with the rest.
    StateContext::Current().Get<First>().value = 1;
  }
};

TEST(StateContext, EachContextMakesItsOwnStateOnceOnFirstUse) {
  StateContext a, b;
  First& fromA = a.Get<First>();
  fromA.value = 7;
  EXPECT_EQ(&a.Get<First>(), &fromA);
  EXPECT_EQ(b.Get<First>().value, 0);
  EXPECT_NE(&b.Get<First>(), &fromA);
}

TEST(StateContext, StatesGoNewestFirstWithTheirContextCurrentAndOnesMadeMeanwhileGoToo) {
  // First is used by other tests too, and each one destroyed adds to this log.
  g_destroyed.clear();
  StateContext* outer = &StateContext::Current();
  auto* context = new StateContext;
  // Second is made before First, so it is destroyed after it and finds First already gone.
  context->Get<Second>();
  context->Get<First>();
  // Must be set before the delete, because Second's destructor compares against it.
  g_goingDown = context;
  delete context;
  EXPECT_TRUE(g_currentWhileGoing);
  // Second asked for First after First had gone: made anew, it went last.
  EXPECT_EQ(g_destroyed, (std::vector<std::string>{"First", "Second", "First"}));
  EXPECT_EQ(&StateContext::Current(), outer);
}

TEST(StateContext, TheNewestContextStillEnteredIsCurrentWhateverTheOrderOfLeaving) {
  StateContext* outer = &StateContext::Current();
  StateContext a, b;
  a.Enter();
  b.Enter();
  EXPECT_EQ(&StateContext::Current(), &b);
  a.Leave();  // left out of order: b stays current
  EXPECT_EQ(&StateContext::Current(), &b);
  b.Leave();
  EXPECT_EQ(&StateContext::Current(), outer);

  {
    ScopedStateContext scoped;
    EXPECT_EQ(&StateContext::Current(), &scoped.context());
    StateContext::Current().Get<First>().value = 5;
  }
  EXPECT_EQ(&StateContext::Current(), outer);
  // The 5 written inside the scope went to the scoped context's own First.
  EXPECT_EQ(StateContext::Current().Get<First>().value, 0);
}

TEST(StateContext, AContextDestroyedWhileEnteredIsNoLongerCurrent) {
  StateContext* outer = &StateContext::Current();
  {
    // Entered twice and never left: destruction has to take out both entries, or Current() would
    // give a dead object.
    StateContext gone;
    gone.Enter();
    gone.Enter();
  }
  EXPECT_EQ(&StateContext::Current(), outer);
}

}  // namespace
}  // namespace zr
