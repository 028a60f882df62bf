/*
 * Checks which messages reach a capturing sink and in what form. While logging is off only Always
 * gets through, and registered secrets are replaced by *** before a line is delivered or when Mask
 * is called directly.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "support/ScopedEnv.h"

namespace zr {
namespace {

using test::LogCapture;

TEST(Log, SilentUntilEnabledExceptAlways) {
  LogCapture capture;
  Log::Info("info while off");
  Log::Warning("warning while off");
  Log::Error("error while off");
  Debug::Log("debug while off");
  Log::Always(LogLevel::Warning, "bad flag");
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_EQ(capture.lines[0], std::make_pair(LogLevel::Warning, std::string("bad flag")));

  Log::SetEnabled(true);
  Log::Info("MaxSdkCallbacks ==== BannerAdLoadedEvent");
  Debug::LogWarning("w");
  Debug::LogError("e");
  // The line from Always is still at index 0, so the three messages sent after enabling take
  // indexes 1 to 3.
  ASSERT_EQ(capture.lines.size(), 4u);
  EXPECT_EQ(capture.lines[1], std::make_pair(LogLevel::Info, std::string("MaxSdkCallbacks ==== BannerAdLoadedEvent")));
  EXPECT_EQ(capture.lines[2].first, LogLevel::Warning);
  EXPECT_EQ(capture.lines[3].first, LogLevel::Error);
}

TEST(Log, SecretsAreMaskedBeforeAnySink) {
  LogCapture capture;
  Log::SetEnabled(true);
  Log::RegisterSecret("sk-live-12345");
  Log::RegisterSecret("abc");         // short, masked all the same
  Log::RegisterSecret("12345-tail");  // overlaps the first one in the message below

  Log::Info("key=sk-live-12345 again sk-live-12345, abc too");
  // Both secrets cover the shared "12345" here. Replacing one and then searching for the other
  // would leave "-tail" or "sk-live-" readable.
  Log::Always(LogLevel::Error, "joined sk-live-12345-tail!");
  ASSERT_EQ(capture.lines.size(), 2u);
  EXPECT_EQ(capture.lines[0].second, "key=*** again ***, *** too");
  // Overlapping secrets are covered as one run; no fragment of either survives.
  EXPECT_EQ(capture.lines[1].second, "joined ***!");
  EXPECT_EQ(Log::Mask("x sk-live-12345"), "x ***");
}

}  // namespace
}  // namespace zr
