// The app's settings carry no secret of their own: keys come from outside.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "AppRun.h"
#include "app/AppSettings.h"
#include "engine/platform/Settings.h"

namespace ziprail {
namespace {

TEST(AppSettings, TheAttributionKeyHasNoBuiltInValue) {
  zr::Settings::ResetForTests();
  DefineAppSettings();
  EXPECT_EQ(zr::Settings::Get("tenjin_api_key"), "");
  EXPECT_EQ(zr::Settings::Source("tenjin_api_key"), zr::SettingSource::Default);
  zr::Settings::ResetForTests();
}

// What `strings` would find: a run of exactly 32 upper-case letters and
// digits (the attribution key's shape) standing alone in the executable.
TEST(AppSettings, TheExecutableHoldsNoTextShapedLikeAnApiKey) {
  const auto exe = test::Executable();
  ASSERT_TRUE(std::filesystem::exists(exe)) << exe;
  std::ifstream in(exe, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto keyChar = [](unsigned char c) { return std::isupper(c) || std::isdigit(c); };
  for (size_t i = 0; i < bytes.size();) {
    size_t end = i;
    bool letter = false, digit = false;
    while (end < bytes.size() && keyChar(static_cast<unsigned char>(bytes[end]))) {
      letter = letter || std::isupper(static_cast<unsigned char>(bytes[end]));
      digit = digit || std::isdigit(static_cast<unsigned char>(bytes[end]));
      ++end;
    }
    const bool alone = (i == 0 || !std::isalnum(static_cast<unsigned char>(bytes[i - 1]))) &&
                       (end == bytes.size() || !std::isalnum(static_cast<unsigned char>(bytes[end])));
    EXPECT_FALSE(end - i == 32 && letter && digit && alone) << "at byte " << i << ": " << bytes.substr(i, 32);
    i = end > i ? end : i + 1;
  }
}

}  // namespace
}  // namespace ziprail
