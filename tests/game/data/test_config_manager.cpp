/*
 * Checks the remote configuration sheet, from its raw JSON text to the values that the typed
 * getters hand out. SetJson replaces the whole sheet, and a getter looks up its key, takes the
 * value in its text form and parses that, falling back to its own default when the key is absent
 * or the text does not fit. Tables of cases run through this path for numbers, texts, flags and a
 * list of stage numbers. Two getters have rules of their own: a development build fixes the sheet
 * name, and recording stays off.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "game/data/ConfigManager.h"

namespace {

using App::Core::Manager::ConfigManager;

ConfigManager& Config() { return ConfigManager::I(); }

class ConfigManagerTest : public ::testing::Test {
 protected:
  // The other options return to their defaults with each call.
  static void Development(bool on) {
    zr::ApplicationOptions options;
    options.developmentBuild = on;
    zr::Application::Configure(options);
  }
};

// Every getter by name, so one table can cover them all.
struct Getter {
  // Serves both as the sheet key in the tests that build a sheet and as the label in a failure
  // message.
  const char* key;
  std::function<std::string()> read;  // the getter's result as text
  const char* fallback;               // the same text with no sheet
};

std::string B(bool v) { return v ? "true" : "false"; }

// The lambdas refer to the manager and read when called, not when the table is built, so one entry
// gives the new value after a later SetJson.
std::vector<Getter> Getters() {
  auto& c = Config();
  return {
      {"sheet_name", [&] { return c.GetSheetName(); }, "a"},
      {"test_name", [&] { return c.GetTestName(); }, "none"},
      {"f_inste_st", [&] { return std::to_string(c.GetFirstInterstitialStartStageNo()); }, "2"},
      {"f_inste_iv", [&] { return std::to_string(c.GetFirstInterstitialIntervalCount()); }, "2"},
      {"s_inste_st", [&] { return std::to_string(c.GetSecondInterstitialStartStageNo()); }, "999"},
      {"s_inste_iv", [&] { return std::to_string(c.GetSecondInterstitialIntervalCount()); }, "2"},
      {"f_review_st", [&] { return std::to_string(c.GetFirstReviewStage()); }, "30"},
      {"review_iv", [&] { return std::to_string(c.GetReviewFrequency()); }, "50"},
      {"show_skip_c", [&] { return std::to_string(c.GetShowSkipCount()); }, "3"},
      {"m_inste_iv_s", [&] { return std::to_string(c.GetMissInterstitialIntervalSeconds()); }, "999"},
      {"days_required_to_display_roulette",
       [&] { return std::to_string(c.GetDaysRequiredToDisplayRoulette()); }, "1"},
      {"display_title_ui_stage_no", [&] { return std::to_string(c.GetDisplayTitleUiStageNo()); }, "1"},
      {"auto_rewind", [&] { return B(c.GetAutoRewind()); }, "true"},
      {"wall_fall", [&] { return B(c.GetWallFall()); }, "true"},
      {"immediate_clear", [&] { return B(c.GetImmediateClear()); }, "true"},
      {"is_immortal", [&] { return B(c.GetIsImmortal()); }, "false"},
      {"use_jailbreak_skin", [&] { return B(c.GetUseJailbreakSkin()); }, "false"},
      {"available_recording", [&] { return B(c.GetAvailableRecording()); }, "false"},
  };
}

TEST_F(ConfigManagerTest, EveryGetterGivesItsDefaultWithoutAUsableSheet) {
  // A fresh run, then sheets that are no object: all leave the defaults.
  for (const char* sheet : {static_cast<const char*>(nullptr), "", "not json", "[1, 2]", "42", "null",
                            "\"text\"", "{\"f_inste_st\": 5", "{} trailing"}) {
    // The null entry stands for a run in which no sheet was ever set, so it has to come first. A
    // cut-off object and an object followed by other text are rejected whole, even though the
    // former holds a readable value.
    if (sheet) Config().SetJson(sheet);
    for (const auto& g : Getters())
      EXPECT_EQ(g.read(), g.fallback) << g.key << " with sheet " << (sheet ? sheet : "(none)");
  }
}

// A bad sheet does not leave the previous one in force: the 7 is gone and the default 2 returns.
TEST_F(ConfigManagerTest, AnUnusableSheetReplacesAGoodOne) {
  Config().SetJson(R"({"f_inste_st": 7})");
  ASSERT_EQ(Config().GetFirstInterstitialStartStageNo(), 7);
  Config().SetJson("[]");
  EXPECT_EQ(Config().GetFirstInterstitialStartStageNo(), 2);
}

// The integer getter works on the same text that the text getter returns. So 1e2 reads as 100.0,
// which is no integer and gives the default, while a quoted number counts. Surrounding blanks are
// ignored for the integer but kept in the text.
TEST_F(ConfigManagerTest, ValuesReadThroughTheirTextForm) {
  struct Case {
    const char* value;     // JSON text of the value
    const char* asInt;     // what an integer getter gives ("-" = its default)
    const char* asString;  // what a text getter gives ("-" = its default)
  };
  const Case cases[] = {
      {"5", "5", "5"},
      {"\"5\"", "5", "5"},
      {"\" \\t-12 \\n\"", "-12", " \t-12 \n"},
      {"\"+7\"", "7", "+7"},
      {"-0", "0", "0"},
      {"2147483647", "2147483647", "2147483647"},
      {"-2147483648", "-2147483648", "-2147483648"},
      {"2147483648", "-", "2147483648"},
      {"-2147483649", "-", "-2147483649"},
      {"18446744073709551615", "-", "18446744073709551615"},
      {"5.5", "-", "5.5"},
      {"5.0", "-", "5.0"},
      {"1e2", "-", "100.0"},
      {"true", "-", "True"},
      {"false", "-", "False"},
      {"\"\"", "-", ""},
      {"\"5 5\"", "-", "5 5"},
      {"\"0x10\"", "-", "0x10"},
      {"\"--1\"", "-", "--1"},
      {"\"+\"", "-", "+"},
      {"null", "-", "-"},  // no text form: absent
      {"[1]", "-", "[1]"},
      {"{\"a\":1}", "-", "{\"a\":1}"},
  };
  for (const auto& c : cases) {
    // The same value goes under an integer key and a text key, whose defaults, 30 and none, are
    // what the dash in the table stands for.
    Config().SetJson(std::string(R"({"f_review_st": )") + c.value + R"(, "test_name": )" + c.value + "}");
    const std::string wantInt = std::string(c.asInt) == "-" ? "30" : c.asInt;
    const std::string wantString = std::string(c.asString) == "-" ? "none" : c.asString;
    EXPECT_EQ(std::to_string(Config().GetFirstReviewStage()), wantInt) << c.value;
    EXPECT_EQ(Config().GetTestName(), wantString) << c.value;
  }
}

// With 200000 nested lists the text form is shortened to a fixed mark, while three levels are
// written out in full. The key after the deep values must still be read.
TEST_F(ConfigManagerTest, DeeplyNestedValuesAreNeitherNumbersNorACrash) {
  const int depth = 200000;
  Config().SetJson(R"({"f_review_st": )" + std::string(depth, '[') + std::string(depth, ']') +
                   R"(, "test_name": )" + std::string(depth, '[') + std::string(depth, ']') +
                   R"(, "review_iv": 8})");
  EXPECT_EQ(Config().GetFirstReviewStage(), 30);
  EXPECT_EQ(Config().GetTestName(), "[...]");
  EXPECT_EQ(Config().GetReviewFrequency(), 8);
  Config().SetJson(R"({"test_name": [[["a"]]]})");
  EXPECT_EQ(Config().GetTestName(), R"([[["a"]]])");
}

// The two flags have opposite defaults, which tells a value read as off from one that was not
// readable. A 2 turns both off, whereas 1.0 is no integer and leaves each at its default, on and
// off.
TEST_F(ConfigManagerTest, FlagsAreOnExactlyWhenTheValueReadIsOne) {
  struct Case {
    const char* value;
    bool autoRewind;  // default on
    bool immortal;    // default off
  };
  const Case cases[] = {
      {"1", true, true},    {"0", false, false},     {"\"1\"", true, true}, {"\" 1 \"", true, true},
      {"2", false, false},  {"-1", false, false},    {"true", true, false}, {"false", true, false},
      {"1.0", true, false}, {"\"on\"", true, false}, {"null", true, false},
  };
  for (const auto& c : cases) {
    Config().SetJson(std::string(R"({"auto_rewind": )") + c.value + R"(, "is_immortal": )" + c.value + "}");
    EXPECT_EQ(Config().GetAutoRewind(), c.autoRewind) << c.value;
    EXPECT_EQ(Config().GetIsImmortal(), c.immortal) << c.value;
  }
}

// The numbers run from 100 in table order, so a getter that reads a neighbour's key returns a
// number off by one and fails. The first key gets 100, the second 101.
TEST_F(ConfigManagerTest, EachGetterReadsItsOwnKey) {
  // A sheet giving every key a distinct, non-default value.
  std::string sheet = "{";
  // Both loops must start at the same number and walk the table in the same order, or the expected
  // values no longer match the sheet.
  int n = 100;
  for (const auto& g : Getters())
    sheet += std::string(sheet.size() > 1 ? "," : "") + "\"" + g.key + "\":" + std::to_string(n++);
  Config().SetJson(sheet + "}");
  n = 100;
  for (const auto& g : Getters()) {
    const std::string got = g.read();
    const std::string key = g.key;
    if (key == "auto_rewind" || key == "wall_fall" || key == "immediate_clear")
      EXPECT_EQ(got, "false") << key;  // 10x is not 1
    else if (key == "is_immortal" || key == "use_jailbreak_skin" || key == "available_recording")
      EXPECT_EQ(got, "false") << key;
    else
      EXPECT_EQ(got, std::to_string(n)) << key;
    // Counted for flags as well, since they used up a number when the sheet was built.
    ++n;
  }
  // The flags switch on with 1, except recording, which stays off.
  Config().SetJson(
      R"({"is_immortal": 1, "use_jailbreak_skin": 1, "available_recording": 1, "wall_fall": 0})");
  EXPECT_TRUE(Config().GetIsImmortal());
  EXPECT_TRUE(Config().GetUseJailbreakSkin());
  EXPECT_FALSE(Config().GetAvailableRecording());
  EXPECT_FALSE(Config().GetWallFall());
  EXPECT_TRUE(Config().GetAutoRewind());
}

// The build type outranks the sheet: the b set before is hidden once the build becomes a
// development one, and an unusable sheet changes nothing.
TEST_F(ConfigManagerTest, DevelopmentBuildsUseTheDevSheet) {
  Config().SetJson(R"({"sheet_name": "b"})");
  EXPECT_EQ(Config().GetSheetName(), "b");
  Development(true);
  EXPECT_EQ(Config().GetSheetName(), "dev");
  Config().SetJson("garbage");
  EXPECT_EQ(Config().GetSheetName(), "dev");
}

// The list is split at commas and each piece is read by the integer rule, so blanks around it are
// ignored and pieces that are no integer are skipped. Empty pieces do not count as 0. A JSON list
// has the text [3,4], whose pieces carry brackets, so neither number is found.
TEST_F(ConfigManagerTest, ContainsCpeStageNo) {
  struct Case {
    // Holds the value as JSON, quotation marks included, because it is pasted into the sheet as it
    // stands.
    std::optional<std::string> list;  // JSON text of "cpe_stage_no_list"; none: key absent
    std::vector<int> in, out;
  };
  const Case cases[] = {
      {R"("3, 10 ,x,25")", {3, 10, 25}, {0, 4, 1, 2, 11, 24, 26, 310}},
      {R"(" 3 , 10 , x , 25 ")", {3, 10, 25}, {0, 4}},
      {R"("")", {}, {0, 1}},
      {std::nullopt, {}, {0, 1}},
      {R"(",,5,")", {5}, {0}},
      {R"("-4,+6")", {-4, 6}, {4, 0}},
      {R"("7.0,8")", {8}, {7}},
      {R"("2147483647,2147483648")", {std::numeric_limits<int>::max()}, {std::numeric_limits<int>::min()}},
      {"12", {12}, {1, 2}},  // a number reads as its digits
      {"[3, 4]", {}, {3, 4}},
      {"true", {}, {0, 1}},
  };
  for (const auto& c : cases) {
    Config().SetJson(c.list ? R"({"cpe_stage_no_list": )" + *c.list + "}" : "{}");
    const std::string what = c.list.value_or("(absent)");
    for (int n : c.in) EXPECT_TRUE(Config().ContainsCpeStageNo(n)) << what << " should contain " << n;
    // The numbers that must be missing catch typical slips: 310 would come from joining pieces, 1
    // and 2 from matching parts of a number, and the smallest integer from letting 2147483648 wrap
    // around.
    for (int n : c.out) EXPECT_FALSE(Config().ContainsCpeStageNo(n)) << what << " should not contain " << n;
  }
}

// Blanks may surround the number but not split it, and a sign must touch its digits. Leading zeros
// do not change the base, so 007 is 7. Anything outside the 32-bit range gives no value instead of
// being cut to the nearest limit.
TEST(ConfigManagerParseInt, FollowsTheSheetRule) {
  struct Case {
    const char* text;
    std::optional<int> want;
  };
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {" 42", 42},
      {"42 ", 42},
      {"\t\r\n\v\f42", 42},
      {"-42", -42},
      {"+42", 42},
      {"007", 7},
      {"-2147483648", INT32_MIN},
      {"2147483647", INT32_MAX},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"-", std::nullopt},
      {"- 1", std::nullopt},
      {"1 2", std::nullopt},
      {"1e3", std::nullopt},
      {"1.5", std::nullopt},
      {"True", std::nullopt},
      {"0x1F", std::nullopt},
      {"\xd9\xa3", std::nullopt},  // Arabic-Indic digit three
  };
  for (const auto& c : cases) EXPECT_EQ(ConfigManager::ParseInt(c.text), c.want) << '"' << c.text << '"';
}

}  // namespace
