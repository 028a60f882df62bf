/*
 * Checks the list helpers for access and removal at both ends, random choice and shuffling. The
 * random ones draw from the shared random stream, so the tests seed it and, where exact results
 * matter, copy its state into a separate source and replay the same draws. Equal states at the end
 * then prove that the helper made exactly as many draws as the replay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "game/util/ListExtensions.h"

namespace {

using namespace MardleLib::Extensions;

TEST(ListExtensions, AccessAndRemoveAtBothEnds) {
  std::vector<std::string> list{"a", "b", "c"};
  EXPECT_FALSE(Empty(list));
  EXPECT_EQ(Front(list), "a");
  EXPECT_EQ(Last(list), "c");

  // The steps run in order on one list, so each row starts from the previous row's result.
  struct Step {
    const char* op;
    std::string returned;
    std::vector<std::string> after;
  };
  const Step steps[] = {
      {"shift", "a", {"b", "c"}}, {"unshift z", "", {"z", "b", "c"}},
      {"pop", "c", {"z", "b"}},   {"shift", "z", {"b"}},
      {"pop", "b", {}},           {"unshift y", "", {"y"}},
  };
  for (const Step& s : steps) {
    // "unshift " is eight characters long, so substr(8) leaves the value to insert. Unshift
    // returns nothing here, and got stays empty as its rows expect.
    std::string op = s.op, got;
    if (op == "shift")
      got = Shift(list);
    else if (op == "pop")
      got = Pop(list);
    else
      Unshift(list, op.substr(8));
    EXPECT_EQ(got, s.returned) << op;
    EXPECT_EQ(list, s.after) << op;
  }
  Pop(list);
  EXPECT_TRUE(Empty(list));
}

TEST(ListExtensions, EmptyListAccessIsACallerError) {
  std::vector<int> empty;
  // In a debug build each call runs in a child process that has to die with this message, so the
  // list here is untouched.
  EXPECT_DEBUG_DEATH(RandomOne(empty), "empty list");
  EXPECT_DEBUG_DEATH(Front(empty), "empty list");
  EXPECT_DEBUG_DEATH(Pop(empty), "empty list");
  EXPECT_TRUE(empty.empty());
}

TEST(ListExtensions, RandomOneDrawsEveryIndex) {
  zr::Random::InitState(11);
  std::vector<int> list{10, 20, 30};
  std::vector<int> seen(3, 0);
  // Maps 10, 20 and 30 to the slots 0, 1 and 2. About 200 draws each are expected.
  for (int i = 0; i < 600; ++i) ++seen[static_cast<size_t>(RandomOne(list) / 10 - 1)];
  for (int count : seen) EXPECT_GT(count, 100);
}

TEST(ListExtensionsEdges, RandomOneTakesExactlyOneDrawFromTheSharedStream) {
  zr::Random::InitState(99);
  zr::RandomSource replay;
  replay.SetState(zr::Random::state());
  const std::vector<int> list{4, 5, 6, 7, 8};
  // The upper bound of Range is exclusive, so the replay gives the indices 0 to 4.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(RandomOne(list), list[replay.Range(0, 5)]);
  EXPECT_EQ(zr::Random::state(), replay.state());
}

TEST(ListExtensions, ShuffleOfOneElementLeavesItUnchanged) {
  std::vector<int> one{42};
  Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{42});
  std::vector<int> none;
  Shuffle(none);
  EXPECT_TRUE(none.empty());
}

// Each index swaps with a draw from the full range 0 to 7, not just from the part still ahead. A
// shuffle that narrows the range would make as many draws but give another order for the same
// seed.
TEST(ListExtensions, ShuffleSwapsEachIndexWithADrawFromTheWholeList) {
  std::vector<int> list(8);
  std::iota(list.begin(), list.end(), 0);

  // The same draws replayed by hand on a copy of the shared stream's state.
  zr::Random::InitState(1234);
  zr::RandomSource replay;
  replay.SetState(zr::Random::state());
  std::vector<int> expected = list;
  for (int i = 0; i < 8; ++i)
    std::swap(expected[static_cast<size_t>(i)], expected[static_cast<size_t>(replay.Range(0, 8))]);

  Shuffle(list);
  EXPECT_EQ(list, expected);
  EXPECT_EQ(zr::Random::state(), replay.state());  // exactly one draw per element
  // Sorting shows that no element was lost or doubled.
  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
