// The app's settings carry no secret of their own: keys come from outside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "engine/platform/Settings.h"
#include "engine/state/StateContext.h"
#include "support/AppRun.h"

namespace ziprail {
namespace {

TEST(AppSettings, TheAttributionKeyHasNoBuiltInValue) {
  zr::ScopedStateContext state;  // settings of its own
  DefineAppSettings();
  EXPECT_EQ(zr::Settings::Get("tenjin_api_key"), "");
  EXPECT_EQ(zr::Settings::Source("tenjin_api_key"), zr::SettingSource::Default);
}

// The render quality settings: the game's defaults untouched, lowered values
// taken, and bad ones falling back with a note of what was done.
TEST(RenderQualitySettings, DefaultsStayAndBadValuesFallBackWithANote) {
  struct Case {
    const char* samples;
    const char* shadow;  // nullptr: left at the default
    int wantSamples, wantShadow;
    const char* note;  // a part of the note, "" for none
  } cases[] = {
      {nullptr, nullptr, 4, 2048, ""},
      {"0", "512", 0, 512, ""},
      {" 2", "1024", 4, 1024, "render_msaa_samples ' 2' is not a whole number, using 4"},
      {"lots", "1e3", 4, 2048, "render_shadow_map_size '1e3' is not a whole number, using 2048"},
      {"-1", "16", 0, zr::RenderQuality::kMinShadowMapSize, "shadow map size 16 out of"},
      {"64", "100000", zr::RenderQuality::kMaxSamples, zr::RenderQuality::kMaxShadowMapSize,
       "MSAA samples 64 out of"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.samples ? c.samples : "-") + " / " + (c.shadow ? c.shadow : "-"));
    zr::ScopedStateContext state;  // settings of its own
    DefineAppSettings();
    if (c.samples) {
      ASSERT_TRUE(zr::Settings::Set("render_msaa_samples", c.samples));
    }
    if (c.shadow) {
      ASSERT_TRUE(zr::Settings::Set("render_shadow_map_size", c.shadow));
    }
    std::string note = "stale";
    const zr::RenderQuality q = RenderQualityFromSettings(&note);
    EXPECT_EQ(q.msaaSamples, c.wantSamples);
    EXPECT_EQ(q.shadowMapSize, c.wantShadow);
    if (*c.note == 0) {
      EXPECT_EQ(note, "");
    } else {
      EXPECT_NE(note.find(c.note), std::string::npos) << note;
    }
  }
}

// What `strings` would find: a run of exactly 32 upper-case letters and
// digits (the attribution key's shape) standing alone in the executable.
TEST(AppSettings, TheExecutableHoldsNoTextShapedLikeAnApiKey) {
  const auto exe = test::Executable();
  ASSERT_TRUE(std::filesystem::exists(exe)) << exe;
  std::ifstream in(exe, std::ios::binary);
  std::string bytes(std::filesystem::file_size(exe), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(in) << "can't read " << exe;
  enum : unsigned char { kOther, kUpper, kDigit, kLower };
  unsigned char kind[256] = {};
  for (int c = 'A'; c <= 'Z'; ++c) kind[c] = kUpper;
  for (int c = '0'; c <= '9'; ++c) kind[c] = kDigit;
  for (int c = 'a'; c <= 'z'; ++c) kind[c] = kLower;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  std::vector<std::string> found;
  for (size_t i = 0; i < size;) {
    if (kind[data[i]] != kUpper && kind[data[i]] != kDigit) {
      ++i;
      continue;
    }
    size_t end = i;
    unsigned seen = 0;
    while (end < size && (kind[data[end]] == kUpper || kind[data[end]] == kDigit))
      seen |= 1u << kind[data[end++]];
    if (end - i == 32 && seen == ((1u << kUpper) | (1u << kDigit)) &&
        (i == 0 || kind[data[i - 1]] != kLower) && (end == size || kind[data[end]] != kLower))
      found.push_back(bytes.substr(i, 32));
    i = end;
  }
  EXPECT_TRUE(found.empty()) << found.size() << " key-shaped texts, the first: " << found.front();
}

}  // namespace
}  // namespace ziprail
