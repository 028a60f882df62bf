/*
 * Checks the enum helpers on small enums that hold the awkward cases: a gap, negative values, and
 * a narrow type filled up to its last value. Conversion and membership are tried on single values,
 * the list walk from several starting values, and the random draw by counting many results. The
 * count limits lie far from the expected averages, so chance alone should not fail them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

#include "engine/core/Enum.h"
#include "game/util/EnumHelper.h"

namespace mardle_test {

ZR_ENUM(kGapped, int, Zero = 0, One = 1, Two = 2, Five = 5)
ZR_ENUM(kFromMinus, int, Minus = -1, Zero, One)
ZR_ENUM(kNegative, int, Low = -3, Lower = -2, Zero = 0, Far = 7)
ZR_ENUM(kSmall, unsigned char, A = 250, B, C, D, E, F)

}  // namespace mardle_test

namespace {

using mardle_test::kFromMinus;
using mardle_test::kGapped;
using mardle_test::kNegative;
using mardle_test::kSmall;
using MardleLib::Helper::EnumHelper;

TEST(EnumHelper, CastExistAndLength) {
  EXPECT_EQ(EnumHelper::GetLength<kGapped>(), 4);
  EXPECT_EQ(EnumHelper::GetLength<kFromMinus>(), 3);
  EXPECT_EQ(EnumHelper::Cast<kGapped>(5), kGapped::Five);
  EXPECT_EQ(static_cast<int>(EnumHelper::Cast<kGapped>(3)), 3);  // no range check
  for (auto [value, defined] :
       std::vector<std::pair<int, bool>>{{0, true}, {2, true}, {3, false}, {5, true}, {-1, false}})
    EXPECT_EQ(EnumHelper::Exist<kGapped>(value), defined) << value;
  EXPECT_TRUE(EnumHelper::Exist<kFromMinus>(-1));
}

// The walk goes up by one from the starting value and ends at the first undefined one. From 0 it
// collects 0, 1 and 2 and stops at 3, so Five is left out; a start on 3 itself gives an empty
// list.
TEST(EnumHelper, GetListStopsAtTheFirstGap) {
  EXPECT_EQ(EnumHelper::GetList<kGapped>(0),
            (std::vector<kGapped>{kGapped::Zero, kGapped::One, kGapped::Two}));
  EXPECT_EQ(EnumHelper::GetList<kGapped>(1), (std::vector<kGapped>{kGapped::One, kGapped::Two}));
  EXPECT_EQ(EnumHelper::GetList<kGapped>(5), (std::vector<kGapped>{kGapped::Five}));
  EXPECT_TRUE(EnumHelper::GetList<kGapped>(3).empty());
  EXPECT_EQ(EnumHelper::GetList<kFromMinus>(-1).size(), 3u);
}

TEST(EnumHelper, RandomDrawsEveryDefinedMemberAndNothingElse) {
  std::map<kGapped, int> seen;
  for (int i = 0; i < 2000; ++i) ++seen[EnumHelper::Random<kGapped>()];
  ASSERT_EQ(seen.size(), 4u);
  for (auto [value, count] : seen) {
    EXPECT_TRUE(EnumHelper::Exist<kGapped>(static_cast<int>(value)));
    EXPECT_GT(count, 300) << static_cast<int>(value);  // about 500 each
  }
}

TEST(EnumHelperEdges, NegativeGappedAndNarrowEnums) {
  EXPECT_EQ(EnumHelper::GetList<kNegative>(-3), (std::vector<kNegative>{kNegative::Low, kNegative::Lower}));
  EXPECT_TRUE(EnumHelper::GetList<kNegative>(-1).empty());
  // Without an argument the walk starts at 0, so the negative members are left out and the missing
  // 1 ends it.
  EXPECT_EQ(EnumHelper::GetList<kNegative>(), (std::vector<kNegative>{kNegative::Zero}));
  // The last members of a narrow enum: the walk ends at 255, it does not wrap.
  EXPECT_EQ(EnumHelper::GetList<kSmall>(250).size(), 6u);
  // Narrowed to unsigned char, 256 would become 0, so a start beyond the type's range has to give
  // an empty list.
  EXPECT_TRUE(EnumHelper::GetList<kSmall>(256).empty());
  EXPECT_TRUE(EnumHelper::GetList<kSmall>(std::numeric_limits<int>::max()).empty());

  std::map<int, int> seen;
  for (int i = 0; i < 800; ++i) ++seen[static_cast<int>(EnumHelper::Random<kNegative>())];
  EXPECT_EQ(seen.size(), 4u);
  for (auto [value, count] : seen) EXPECT_TRUE(EnumHelper::Exist<kNegative>(value)) << value;
  // Of -3, -2, 0 and 7 only Far is at least 1, so a lower bound of 1 leaves a single possible
  // draw.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(EnumHelper::Random<kNegative>(1), kNegative::Far);
}

}  // namespace
