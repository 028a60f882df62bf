// Every way a message leaves the game masks the registered secrets: the log
// (every level, enabled or not), its sinks and the trace. The app's own
// messages go through the log (tests/app/test_secret_masking.cpp).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "support/LogCapture.h"

namespace zr {
namespace {

class SecretMasking : public ::testing::Test {
 protected:
  void TearDown() override {
    Trace::SetEnabled(false);
    Trace::SetSink({});
  }
};

TEST_F(SecretMasking, ShortSecretsAreMaskedLikeLongOnes) {
  test::LogCapture capture;
  Log::RegisterSecret("k9");
  Log::RegisterSecret("");  // nothing to mask; must not mask everything
  Log::Always(LogLevel::Warning, "key k9 in use");
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_EQ(capture.lines[0].second, "key *** in use");
  EXPECT_EQ(Log::Mask("plain text"), "plain text");
}

TEST_F(SecretMasking, TheTraceMasksTextBeforeEscapingItAndStaysJson) {
  std::vector<std::string> lines;
  Trace::SetSink([&](std::string_view l) { lines.emplace_back(l); });
  Trace::SetEnabled(true);
  // Each of these changes when escaped, so masking the escaped line misses it.
  const std::vector<std::string> secrets = {"ab\"cd-key", "back\\slash-key", "tab\tkey", "7"};
  for (const auto& s : secrets) Log::RegisterSecret(s);
  Trace::Event("press", {{"path", "Canvas/ab\"cd-key"},
                         {"note", "back\\slash-key and tab\tkey"},
                         {"count", 7},
                         {"ab\"cd-key", true}});

  ASSERT_EQ(lines.size(), 1u);
  for (size_t i = 0; i + 1 < secrets.size(); ++i) {
    const std::string quoted = nlohmann::json(secrets[i]).dump();  // as JSON writes it
    EXPECT_EQ(lines[0].find(quoted.substr(1, quoted.size() - 2)), std::string::npos) << lines[0];
  }
  const auto j = nlohmann::json::parse(lines[0], nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << "masking broke the JSON: " << lines[0];
  EXPECT_EQ(j["path"], "Canvas/***");
  EXPECT_EQ(j["note"], "*** and ***");
  EXPECT_EQ(j["count"], 7);  // numbers are never rewritten into text
  EXPECT_TRUE(j.contains("***"));
}

}  // namespace
}  // namespace zr
