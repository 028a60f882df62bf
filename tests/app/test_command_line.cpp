#include <gtest/gtest.h>

#include <string>

#include "app/AppOptions.h"
#include "app/AppSettings.h"
#include "engine/platform/Settings.h"

namespace ziprail {
namespace {

TEST(CommandLine, ReadsEveryFlag) {
  auto o = ParseCommandLine({"--headless", "--size", "720x1280", "--scene", "InGame", "--development", "--data-dir",
                             "/tmp/zr", "--server", "http://127.0.0.1:8080", "--seed", "42", "--frames", "10",
                             "--seconds", "2.5", "--trace", "--set", "ads.banner=abc=def", "--url-params", "optout=1"});
  ASSERT_EQ(o.error, "");
  EXPECT_EQ(o.backend, Backend::Headless);
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_EQ(o.scene, "InGame");
  EXPECT_TRUE(o.development);
  EXPECT_EQ(o.dataDir, "/tmp/zr");
  EXPECT_EQ(*o.seed, 42u);
  EXPECT_EQ(*o.frames, 10);
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_TRUE(o.trace);
  ASSERT_EQ(o.settings.size(), 2u);
  EXPECT_EQ(o.settings[0], (std::pair<std::string, std::string>{"data_server_url", "http://127.0.0.1:8080"}));
  EXPECT_EQ(o.settings[1], (std::pair<std::string, std::string>{"ads.banner", "abc=def"}));
  EXPECT_EQ(o.urlParams, "optout=1");
}

TEST(CommandLine, WrongFlagsGiveAClearMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--size", "big"}, "--size: 'big' is not WIDTHxHEIGHT"},
      {{"--size"}, "--size needs"},
      {{"--seed", "-3"}, "--seed needs"},
      {{"--frames", "ten"}, "--frames needs"},
      {{"--seconds", "-1"}, "--seconds needs"},
      // Each would run a headless game forever or on a number the user did not write.
      {{"--seconds", "inf"}, "--seconds needs"},
      {{"--seconds", "1e999"}, "--seconds needs"},
      {{"--seconds", "0x10"}, "--seconds needs"},
      {{"--seconds", " 2"}, "--seconds needs"},
      // An unset variable in a test's command line must not fall back to the defaults.
      {{"--scene", ""}, "--scene needs"},
      {{"--data-dir", ""}, "--data-dir needs"},
      {{"--script", ""}, "--script needs"},
      {{"--server", "ftp://x"}, "is not an http:// or https:// URL"},
      {{"--set", "=x"}, "is not KEY=VALUE"},
      {{"--scene", "--headless"}, "--scene needs"},
  };
  for (auto& c : cases) {
    auto o = ParseCommandLine(c.args);
    EXPECT_NE(o.error.find(c.expected), std::string::npos) << c.args[0] << " gave: " << o.error;
  }
}

// The render quality settings: the game's defaults untouched, lowered values
// taken, and bad ones falling back with a note of what was done.
TEST(RenderQualitySettings, DefaultsStayAndBadValuesFallBackWithANote) {
  struct Case {
    const char* samples;
    const char* shadow;  // nullptr: left at the default
    int wantSamples, wantShadow;
    const char* note;    // a part of the note, "" for none
  } cases[] = {
      {nullptr, nullptr, 4, 2048, ""},
      {"0", "512", 0, 512, ""},
      {" 2", "1024", 4, 1024, "render_msaa_samples ' 2' is not a whole number, using 4"},
      {"lots", "1e3", 4, 2048, "render_shadow_map_size '1e3' is not a whole number, using 2048"},
      {"-1", "16", 0, zr::RenderQuality::kMinShadowMapSize, "shadow map size 16 out of"},
      {"64", "100000", zr::RenderQuality::kMaxSamples, zr::RenderQuality::kMaxShadowMapSize, "MSAA samples 64 out of"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.samples ? c.samples : "-") + " / " + (c.shadow ? c.shadow : "-"));
    zr::Settings::ResetForTests();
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
  zr::Settings::ResetForTests();
}

}  // namespace
}  // namespace ziprail
