/*
 * Checks that enums declared through the macros, at namespace scope or inside a class, can be
 * listed, named and parsed, with implicit members counting on from the last explicit value.
 */
#include <gtest/gtest.h>

#include "engine/core/Enum.h"

namespace zr {
namespace {

ZR_ENUM(kGap, int, Zero, One, Two, Five = 5, Six)

struct Holder {
  ZR_ENUM_IN_CLASS(kNested, int, Title = 1, Playing, Clear = 10)
};

TEST(Enum, KnowsNamesAndValuesIncludingExplicitOnes) {
  auto values = Enum::Values<kGap>();
  ASSERT_EQ(values.size(), 5u);
  EXPECT_EQ(static_cast<int>(values[3]), 5);
  EXPECT_EQ(static_cast<int>(values[4]), 6);
  EXPECT_EQ(Enum::Name(kGap::Five), "Five");
  // 3 lies in the gap between Two (2) and Five (5), so the number itself becomes the name.
  EXPECT_EQ(Enum::Name(static_cast<kGap>(3)), "3");
  EXPECT_TRUE(Enum::IsDefined<kGap>(2));
  EXPECT_FALSE(Enum::IsDefined<kGap>(3));
  EXPECT_EQ(Enum::Parse<kGap>("Six"), kGap::Six);
  EXPECT_FALSE(Enum::Parse<kGap>("Seven").has_value());

  EXPECT_EQ(Enum::Info<Holder::kNested>().typeName, "kNested");
  EXPECT_EQ(static_cast<int>(*Enum::Parse<Holder::kNested>("Playing")), 2);
  EXPECT_EQ(Enum::Name(Holder::kNested::Clear), "Clear");
}

}  // namespace
}  // namespace zr
