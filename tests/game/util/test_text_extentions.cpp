// Counting numbers on texts, and the short number format with unit letters.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/util/TextExtentions.h"
#include "support/EngineFixture.h"

namespace {

using MardleLib::Extensions::TextExtentions;

// The number is scaled by thousands and cut to one decimal, and a zero decimal is dropped: 1099 is
// 1.099K, cut to 1.0 and shown as 1K. Rounding would turn 999999 into 1000K. The exception for
// 1000 does not carry over to larger units, so 1000000 becomes 1M.
TEST(TextExtentions, AppendUnitShortensAbove1000WithOneTruncatedDecimal) {
  struct Case {
    uint64_t number;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1000"},  // 1000 itself stays whole
      {1001, "1K"},
      {1099, "1K"},  // truncated, not rounded
      {1234, "1.2K"},
      {1250, "1.2K"},
      {1999, "1.9K"},
      {12345, "12.3K"},
      {100000, "100K"},
      {999999, "999.9K"},
      {1000000, "1M"},
      {1234567, "1.2M"},
      {98765432, "98.7M"},
      {1250000000, "1.2G"},
      {1000000000000ull, "1T"},
      {1500000000000000ull, "1.5P"},
      {std::numeric_limits<uint64_t>::max(), "18.4E"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextExtentions::AppendUnit(c.number), c.text) << c.number;
}

TEST(TextExtentions, FormatsDropTrailingZerosAfterTheFormat) {
  struct Case {
    float value;
    const char* format;
    const char* text;
  };
  // Unlike the unit format this one rounds, so 2.26 gives 2.3. With F1, -0.04 rounds to a negative
  // zero, which must lose its sign as well as its decimals.
  const Case cases[] = {
      {2.f, "F1", "2"},    {2.26f, "F1", "2.3"}, {3.14159f, "F2", "3.14"},
      {0.1f, "F3", "0.1"}, {7.6f, "F0", "8"},    {12.f, "F", "12"},
      {1.5f, "", "1.5"},   {-0.04f, "F1", "0"},  {1234.5f, "F1", "1234.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextExtentions::FormatNumber(c.value, c.format), c.text) << c.value;
}

TEST(TextExtentions, StepsAndWaitsFollowTheRuleOfEachNumberKind) {
  // Integers: one unit a step below 50 apart, a fiftieth of the way above.
  struct IntCase {
    int from, to, step;
    float wait;
  };
  // The step is the distance divided by 50, truncated, but at least one unit, and the wait is the
  // duration shared among the steps. From 0 to 120 the step is 120 / 50 = 2, which makes 60 steps
  // of 0.2 / 60 s. From 0 to 75 the step is still 1, so there are 75 steps.
  for (const IntCase& c :
       {IntCase{0, 10, 1, 0.02f}, IntCase{0, 1000, 20, 0.004f}, IntCase{100, 0, -2, 0.004f},
        IntCase{0, -30, -1, 0.2f / 30}, IntCase{0, 49, 1, 0.2f / 49}, IntCase{0, 50, 1, 0.004f},
        IntCase{0, 75, 1, 0.2f / 75}, IntCase{0, 120, 2, 0.2f / 60}}) {
    auto plan = TextExtentions::IntegerPlan(c.from, c.to, 0.2f);
    ASSERT_TRUE(plan) << c.from << " -> " << c.to;
    EXPECT_EQ(plan->step, c.step) << c.from << " -> " << c.to;
    EXPECT_NEAR(plan->wait, c.wait, 1e-6f) << c.from << " -> " << c.to;
  }
  EXPECT_FALSE(TextExtentions::IntegerPlan(10, 10, 0.2f));

  // Fractions: a fiftieth of the way, or -1 a step going down.
  auto up = TextExtentions::FloatPlan(0.f, 2.5f, 0.2f);
  ASSERT_TRUE(up);
  EXPECT_FLOAT_EQ(up->step, 0.05f);
  EXPECT_NEAR(up->wait, 0.004f, 1e-6f);
  // Going down from 5 to 1 takes four steps of -1, so each waits 0.2 / 4 = 0.05 s.
  auto down = TextExtentions::FloatPlan(5.f, 1.f, 0.2f);
  ASSERT_TRUE(down);
  EXPECT_FLOAT_EQ(down->step, -1.f);
  EXPECT_NEAR(down->wait, 0.05f, 1e-6f);
  // Equal fractions still give a plan, one that writes the end at once, whereas equal integers and
  // equal unsigned numbers give none.
  EXPECT_TRUE(TextExtentions::FloatPlan(2.f, 2.f, 0.2f)->immediate);

  // Unsigned: going down writes the end at once; equal writes nothing.
  auto big = TextExtentions::UnsignedPlan(0, 5000, 0.2f);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->step, 100u);
  EXPECT_NEAR(big->wait, 0.004f, 1e-6f);
  // 10 / 50 truncates to 0, so the step is raised to 1; a step of 0 would never arrive.
  EXPECT_EQ(TextExtentions::UnsignedPlan(0, 10, 0.2f)->step, 1u);
  EXPECT_TRUE(TextExtentions::UnsignedPlan(10, 5, 0.2f)->immediate);
  EXPECT_FALSE(TextExtentions::UnsignedPlan(7, 7, 0.2f));
}

TEST(TextExtentions, ParsersTakeWholeNumbersOnly) {
  // Surrounding spaces are accepted, but any other stray character makes the whole parse fail.
  EXPECT_EQ(TextExtentions::ParseInt(" 42 "), 42);
  EXPECT_EQ(TextExtentions::ParseInt("-7"), -7);
  EXPECT_FALSE(TextExtentions::ParseInt("12a"));
  EXPECT_FALSE(TextExtentions::ParseInt(""));
  // Too large for an int, so it yields nothing and does not wrap to some other number.
  EXPECT_FALSE(TextExtentions::ParseInt("99999999999"));
  EXPECT_FLOAT_EQ(*TextExtentions::ParseFloat("2.5"), 2.5f);
  EXPECT_FALSE(TextExtentions::ParseFloat("x2.5"));
  EXPECT_EQ(TextExtentions::ParseUnsigned("18446744073709551615"), std::numeric_limits<uint64_t>::max());
  // The C library's unsigned parsers accept a minus sign and wrap the value, so this has to be
  // refused explicitly.
  EXPECT_FALSE(TextExtentions::ParseUnsigned("-1"));
}

// Counting on a live text: every frame's text is recorded.
class TextCountTest : public zr::test::EngineTest {
 protected:
  template <class T = zr::Text>
  T* MakeText(const std::string& start, bool active = true) {
    auto* o = zr::SceneObject::Create("Text");
    auto* text = o->AddComponent<T>();
    text->SetText(start);
    // Switched off only after the text is set, so a hidden text still holds its starting value.
    if (!active) o->SetActive(false);
    return text;
  }
  // The texts shown after each frame, for `frames` frames.
  std::vector<std::string> Watch(const zr::Text& text, int frames) {
    // One entry is taken after each frame, so steps that fall within the same frame show up only
    // as their final text.
    std::vector<std::string> shown;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      shown.push_back(text.text());
    }
    return shown;
  }
};

TEST_F(TextCountTest, CountsUpInStepsAndEndsExactlyOnTheTarget) {
  zr::Text* text = MakeText("");
  TextExtentions::NumberAnimation(*text, 0.5f, 0, 1000, " pts");
  EXPECT_EQ(text->text(), "0 pts");  // the first step is written at once
  const auto shown = Watch(*text, 40);
  int last = 0;
  // 1000 / 50 gives 20 a step and 50 steps, more than the 40 frames watched, so some frames must
  // advance by several steps. The loop therefore checks for rising multiples of 20 and not for a
  // fixed increase.
  for (const auto& s : shown) {
    const int v = std::stoi(s);
    EXPECT_GE(v, last);
    EXPECT_EQ(v % 20, 0) << s;  // 20-unit steps
    last = v;
  }
  EXPECT_EQ(shown.back(), "1000 pts");
  EXPECT_NE(shown.front(), "1000 pts");
}

TEST_F(TextCountTest, TheCurrentTextIsTheStartAndCountsForAFifthOfASecond) {
  auto* rich = MakeText<zr::RichText>("x1.5!");
  // The start is read from the shown text after removing the prefix and suffix, so x1.5! counts
  // from 1.5 to 3.
  TextExtentions::NumberAnimation(*rich, 5.f, 3.f, "F1", "x", "!");
  EXPECT_EQ(rich->text(), "x1.5!");
  const auto shown = Watch(*rich, 14);  // about 0.2 s, though 5 s were asked for
  EXPECT_EQ(shown.back(), "x3!");

  zr::Text* plain = MakeText("not a number");
  TextExtentions::NumberAnimation(*plain, 1.f, 3, "");
  // Text that cannot be parsed counts from 0.
  EXPECT_EQ(plain->text(), "0");
  EXPECT_EQ(Watch(*plain, 14).back(), "3");

  auto* unit = MakeText<zr::RichText>("1000");
  TextExtentions::NumberAnimationWithUnit(*unit, 1.f, 1234567);
  // The start is written in the unit format too, where 1000 stays whole.
  EXPECT_EQ(unit->text(), "1000");
  EXPECT_EQ(Watch(*unit, 14).back(), "1.2M");
}

TEST_F(TextCountTest, EqualValuesWriteNothingAndHiddenTextsJumpToTheEnd) {
  zr::Text* same = MakeText("hello");
  TextExtentions::NumberAnimation(*same, 0.2f, 10, 10, " coins");
  Watch(*same, 5);
  // Without a distance there is no plan, so not even the suffix is written.
  EXPECT_EQ(same->text(), "hello");

  auto* hidden = MakeText<zr::RichText>("5", false);
  // The object is inactive, so the end value has to be there at once, before any frame has run.
  TextExtentions::NumberAnimation(*hidden, 0.2f, 5, 80, "", "");
  EXPECT_EQ(hidden->text(), "80");

  auto* down = MakeText<zr::RichText>("");
  TextExtentions::NumberAnimationWithUnit(*down, 0.2f, 5000, 10);
  // This text is visible, but unsigned numbers do not count down, so the end is written
  // immediately.
  EXPECT_EQ(down->text(), "10");

  auto* set = MakeText<zr::RichText>("");
  TextExtentions::SetNumberWithUnit(*set, 12345);
  EXPECT_EQ(set->text(), "12.3K");
}

}  // namespace
