// The desktop haptics service: every feedback reaches the trace, and the
// log says which device (if any) rumbles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Trace.h"
#include "engine/services/DesktopHaptics.h"
#include "support/LogCapture.h"

namespace {

using zr::services::HapticFeedback;
using ::testing::HasSubstr;

TEST(DesktopHaptics, TracesEveryFeedbackAndLogsWhichDeviceItUses) {
  std::vector<std::string> lines;
  zr::Trace::SetEnabled(true);
  zr::Trace::SetSink([&](std::string_view line) { lines.emplace_back(line); });
  {
    zr::services::DesktopHaptics none(zr::services::DesktopHaptics::Devices::None);
    none.Play(HapticFeedback::Heavy);
    none.Play(HapticFeedback::Selection);
    EXPECT_EQ(none.via(), "none");
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0], HasSubstr(R"("event":"haptic","feedback":"Heavy","via":"none")"));
  EXPECT_THAT(lines[1], HasSubstr(R"("feedback":"Selection")"));

  // Whatever this machine has, one log line says what is used.
  zr::test::LogCapture log(true);
  zr::services::DesktopHaptics probed(zr::services::DesktopHaptics::Devices::Probe);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_THAT(log.lines[0].second, HasSubstr("Haptics: "));
  EXPECT_THAT(log.lines[0].second, HasSubstr(probed.via() == "none" ? "trace only" : "rumble on"));
  zr::Trace::SetSink({});
  zr::Trace::SetEnabled(false);
}

}  // namespace
