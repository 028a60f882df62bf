/*
 * Checks the exact JSON line that the trace writes for an event, including field order, escaping,
 * value types and masking.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/log/Trace.h"

namespace zr {
namespace {

TEST(Trace, WritesOneEscapedJsonLinePerEventOnlyWhenEnabled) {
  std::vector<std::string> lines;
  Trace::SetSink([&](std::string_view l) { lines.emplace_back(l); });
  // A fixed clock makes the line comparable as text; 1.23456 is written with three decimals as
  // 1.235.
  Trace::SetClock([] { return 1.23456; });
  Trace::Event("ignored");
  Trace::SetEnabled(true);
  Log::RegisterSecret("sekrit-key");
  Trace::Event("status", {{"name", "Play\"ing\n"}, {"stage", 3}, {"ok", true}, {"speed", 0.5}, {"key", "sekrit-key"}});

  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            R"({"t":1.235,"event":"status","name":"Play\"ing\n","stage":3,"ok":true,"speed":0.5,"key":"***"})");
}

}  // namespace
}  // namespace zr
