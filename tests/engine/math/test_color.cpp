/*
 * Checks colour parsing and formatting, conversion between float and byte channels, arithmetic,
 * and the HSV conversion. Much of it pins down edge rules: which strings are refused, how halves
 * round, and where values are clamped.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Color.h"
#include "support/MathTestUtil.h"

namespace zr {
namespace {

// Compares the channels with plain float equality and no tolerance, so a parsed colour must match
// to the last digit.
bool SameBits(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST(Color, ParsesHtmlForms) {
  struct Case {
    const char* text;
    Color32 expected;
  };
  // The short forms double each digit, so the 8 in "#0f08" becomes 0x88. Names ignore case, and
  // "green" is the half-bright 128 while "lime" is the full 255.
  const Case cases[] = {
      {"#F00", {255, 0, 0, 255}},
      {"#0f08", {0, 255, 0, 0x88}},
      {"#FF8000", {255, 128, 0, 255}},
      {"#ff800080", {255, 128, 0, 128}},
      {"#123456", {0x12, 0x34, 0x56, 255}},
      {"#abcdef01", {0xab, 0xcd, 0xef, 1}},
      {"red", {255, 0, 0, 255}},
      {"Orange", {255, 165, 0, 255}},
      {"darkblue", {0, 0, 160, 255}},
      {"lightblue", {173, 216, 230, 255}},
      {"grey", {128, 128, 128, 255}},
      {"GRAY", {128, 128, 128, 255}},
      {"aqua", {0, 255, 255, 255}},
      {"green", {0, 128, 0, 255}},
      {"lime", {0, 255, 0, 255}},
      {"brown", {165, 42, 42, 255}},
      {"silver", {192, 192, 192, 255}},
      {"fuchsia", {255, 0, 255, 255}},
  };
  for (const Case& c : cases) {
    Color out;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, out)) << c.text;
    EXPECT_EQ(Color32(out), c.expected) << c.text;
    // The parsed floats must be exactly what converting the bytes gives.
    EXPECT_TRUE(SameBits(out, Color(c.expected))) << c.text;
  }
}

TEST(Color, RejectsMalformedHtmlAndKeepsTheOldValue) {
  // Only 3, 4, 6 or 8 digits after the # count. Spaces, signs, a missing # and names with extra
  // letters are refused.
  const char* bad[] = {"",         "#",        "#12",         "#12345", "#1234567",  "#GGGGGG", "FF0000",
                       "#FF0000 ", " #FF0000", "#FF00000000", "reds",   "notacolor", "#-12",    "#12 4"};
  const Color sentinel(0.1f, 0.2f, 0.3f, 0.4f);
  for (const char* text : bad) {
    Color out = sentinel;
    EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, out)) << '"' << text << '"';
    EXPECT_TRUE(SameBits(out, sentinel)) << '"' << text << '"';
  }
}

TEST(Color, HtmlStringsAndBytes) {
  EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(1, 0.5f, 0)), "FF8000");  // 127.5 rounds to even 128
  EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(1, 0, 0, 0.5f)), "FF000080");
  // 2 is cut to 1 and -1 to 0 before scaling, while 0.2 * 255 = 51 is written as 33.
  EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(2, -1, 0.2f)), "FF0033");  // clamped
  EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color::clear), "00000000");

  for (const Color& c : {Color(0.25f, 0.5f, 0.75f, 1), Color(0.1f, 0.9f, 0.3f, 0.6f), Color::yellow}) {
    Color parsed;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("#" + ColorUtility::ToHtmlStringRGBA(c), parsed));
    // Compared as bytes because the text holds only 8 bits per channel; 0.1 * 255 = 25.5 can't
    // come back exactly.
    EXPECT_EQ(Color32(parsed), Color32(c));
  }

  EXPECT_EQ(Color32(Color(1, 0.5f, 0, 0.25f)), Color32(255, 128, 0, 64));
  EXPECT_EQ(Color(Color32(255, 0, 51, 255)), Color(1, 0, 0.2f, 1));
  // Blending bytes drops the fraction, so 127.5 gives 127, whereas converting a float colour
  // rounds it to 128.
  EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 0.5f),
            Color32(127, 127, 127, 127));
  // 200 * 2 = 400 has to stop at 255 and not wrap around as a byte would.
  EXPECT_EQ(Color32::LerpUnclamped(Color32(0, 0, 0, 0), Color32(200, 200, 200, 200), 2.0f),
            Color32(255, 255, 255, 255));
}

TEST(Color, ArithmeticAndDefaults) {
  Color none;
  // A default colour is fully transparent, while the constructor with three values makes an opaque
  // one.
  EXPECT_EQ(none.a, 0.0f);
  EXPECT_EQ(Color(1, 0, 0).a, 1.0f);
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3.0f), Color::white);
  EXPECT_EQ(Color::LerpUnclamped(Color::clear, Color(0.5f, 0.5f, 0.5f, 0.5f), 2.0f), Color::white);
  EXPECT_EQ(Color::white * Color(0.5f, 0.25f, 1, 1), Color(0.5f, 0.25f, 1, 1));
  // Scaling by a number also scales alpha.
  EXPECT_EQ(Color::red * 0.5f, Color(0.5f, 0, 0, 0.5f));
  // Red plus green has an alpha of 2, with no clamping in between, so taking 1 away leaves 1.
  EXPECT_EQ(Color::red + Color::green - Color(0, 0, 0, 1), Color(1, 1, 0, 1));
  EXPECT_NE(Color::gray, Color(0.5f, 0.5f, 0.51f, 1));
  Vector4 v = Color(0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_EQ(v, Vector4(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST(Color, HsvRoundTrip) {
  struct Case {
    Color rgb;
    float h, s, v;
  };
  // Hue is a fraction of a full turn. For (0.2, 0.4, 0.3) the spread is 0.2, so saturation is 0.2
  // / 0.4 = 0.5 and hue is 120 + 60 * (0.3 - 0.2) / 0.2 = 150 degrees. Grey has no spread and
  // reports hue 0 and saturation 0.
  const Case cases[] = {
      {Color(1, 0, 0), 0, 1, 1},
      {Color(1, 0.5f, 0), 30.0f / 360, 1, 1},
      {Color(0, 0, 1), 240.0f / 360, 1, 1},
      {Color(0.5f, 0.5f, 0.5f), 0, 0, 0.5f},
      {Color(1, 0, 0.5f), 330.0f / 360, 1, 1},
      {Color(0.2f, 0.4f, 0.3f), 150.0f / 360, 0.5f, 0.4f},
  };
  for (const Case& c : cases) {
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f);
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
    EXPECT_EQ(Color::HSVToRGB(h, s, v), c.rgb);
  }
  // A hue of 1 is a full turn and lands on red again.
  EXPECT_EQ(Color::HSVToRGB(1.0f, 1, 1), Color(1, 0, 0));
  // With false as the last argument, a value of 2 is limited to 1.
  EXPECT_EQ(Color::HSVToRGB(0, 0, 2.0f, false), Color(1, 1, 1));
}

}  // namespace
}  // namespace zr
