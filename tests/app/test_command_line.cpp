/*
 * Checks how ParseCommandLine turns a list of arguments into app options. One test passes a long
 * run of valid flags and reads the fields back. The other runs a table of wrong inputs and looks
 * for a piece of the message in the result's error, which is empty after a good parse.
 */
#include <gtest/gtest.h>

#include "app/AppOptions.h"

namespace ziprail {
namespace {

TEST(CommandLine, ReadsEveryFlag) {
  auto o = ParseCommandLine({"--headless", "--size", "720x1280", "--scene", "InGame", "--development", "--data-dir",
                             "/tmp/zr", "--server", "http://127.0.0.1:8080", "--seed", "42", "--frames", "10",
                             "--seconds", "2.5", "--trace", "--set", "ads.banner=abc=def", "--url-params", "optout=1"});
  // A failed parse ends the test here, before the optional fields below are dereferenced.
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
  // --server is stored as a setting too, under data_server_url, so it and the one --set make two
  // entries.
  ASSERT_EQ(o.settings.size(), 2u);
  EXPECT_EQ(o.settings[0], (std::pair<std::string, std::string>{"data_server_url", "http://127.0.0.1:8080"}));
  // Only the first '=' splits key from value, so the value keeps its own '='.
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
    // Matching a substring lets a case give just the telling part. Input that parses leaves error
    // empty, so find returns npos and the case fails.
    EXPECT_NE(o.error.find(c.expected), std::string::npos) << c.args[0] << " gave: " << o.error;
  }
}

}  // namespace
}  // namespace ziprail
