/*
 * Feeds well-formed and malformed colour texts to the parser and compares each channel.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/util/ColorHelper.h"

namespace {

using MardleLib::Helper::ColorHelper;

TEST(ColorHelper, HexColorParsesHtmlColoursAndFallsBackToWhite) {
  struct Case {
    const char* text;
    float r, g, b, a;
  };
  // Each pair of digits is divided by 255. Six digits leave alpha at 1; eight give it last, so 80
  // becomes 128 / 255, about 0.5.
  const Case cases[] = {
      {"#53D0FF", 0x53 / 255.f, 0xD0 / 255.f, 1.f, 1.f},
      {"#53d0ff80", 0x53 / 255.f, 0xD0 / 255.f, 1.f, 0x80 / 255.f},
      {"#000000", 0.f, 0.f, 0.f, 1.f},
      {"#FF000000", 1.f, 0.f, 0.f, 0.f},
      {"53D0FF", 1.f, 1.f, 1.f, 1.f},   // no sharp sign: rejected
      {"#12345", 1.f, 1.f, 1.f, 1.f},   // wrong length
      {"#GG0000", 1.f, 1.f, 1.f, 1.f},  // not hex
      {"", 1.f, 1.f, 1.f, 1.f},
  };
  for (const Case& c : cases) {
    zr::Color got = ColorHelper::HexColor(c.text);
    EXPECT_NEAR(got.r, c.r, 1e-3f) << c.text;
    EXPECT_NEAR(got.g, c.g, 1e-3f) << c.text;
    EXPECT_NEAR(got.b, c.b, 1e-3f) << c.text;
    EXPECT_NEAR(got.a, c.a, 1e-3f) << c.text;
  }
}

}  // namespace
