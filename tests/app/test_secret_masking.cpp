// The app's own messages (a failed scripted press, a bad flag) go through the
// one masking path: a secret given on the command line or in the environment
// never reaches standard error or the trace in clear.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/AppRun.h"

namespace ziprail {
namespace {

using test::AppRun;
using test::Outcome;
using ::testing::HasSubstr;

TEST_F(AppRun, AScriptedPressNamingTheKeyDoesNotPrintIt) {
  struct Case {
    const char* how;
    std::string key, flag, environment;
  } cases[] = {
      {"flag", "PRESSKEY4Q7Z", "--set tenjin_api_key=PRESSKEY4Q7Z", ""},
      {"environment, a short key", "q7", "", "ZIPRAIL_TENJIN_API_KEY=q7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    auto script = Write("press.json", R"([{"t": 0.1, "press": "Canvas/)" + c.key + R"("}])");
    Outcome r = Start("--headless --trace " + c.flag + " --script '" + script.string() + "'", c.environment);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr("can't press 'Canvas/***'"));
    EXPECT_EQ(r.err.find(c.key), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("Canvas/" + c.key), std::string::npos) << r.out;
    ASSERT_FALSE(Events(r, "press").empty()) << r.out;
    EXPECT_EQ(Events(r, "press")[0]["path"], "Canvas/***");
  }
}

}  // namespace
}  // namespace ziprail
