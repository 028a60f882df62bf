/*
 * Tests how a stage number picks an entry, how a stage list is parsed from JSON, and when a
 * downloaded list is accepted. Parsing is lenient: it leaves out unusable entries and records a
 * problem for each. The download check is strict and refuses the whole list for a single bad
 * entry, an empty list, or a scene, template or look the app does not have.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/data/StageData.h"
#include "game/data/StageListValidation.h"
#include "support/LogCapture.h"

namespace App::Game::Const {
namespace {

TEST(StageDataList, StageNumbersStartAtOneAndWrapAround) {
  const StageDataList list{{{"A", 1, 0, -1}, {"B", 2, 1, 0}, {"C", 3, 2, 1}}};
  struct Case {
    int stageNo;
    const char* gameType;
  };
  // From 1 upwards the index is (stageNo - 1) % 3: stage 5 gives 4 % 3 = 1, which is B. Numbers
  // below 1 give the first entry and need their own handling, since in C++ (-7 - 1) % 3 is -2, and
  // INT_MIN - 1 overflows.
  const Case cases[] = {{1, "A"}, {2, "B"}, {3, "C"}, {4, "A"}, {5, "B"}, {0, "A"}, {-7, "A"},
                        {INT_MIN, "A"}, {INT_MAX, "A"} /* (INT_MAX - 1) % 3 == 0 */, {3001, "A"}, {3002, "B"}};
  for (const Case& c : cases) EXPECT_EQ(list.GetStageData(c.stageNo).GameType, c.gameType) << c.stageNo;
  EXPECT_EQ(list.GetStageCount(), 3);

  StageData copy = list.GetStageData(2);
  copy.StageFrameNo = 42;
  EXPECT_EQ(list.StageList[1].StageFrameNo, 2);  // a copy, not the entry
}

TEST(StageDataList, AnEmptyListGivesADefaultRecordWithALogLine) {
  zr::test::LogCapture log(true);
  // The default record looks like any other to the caller; the log line is what tells that the
  // list was empty.
  EXPECT_EQ(StageDataList{}.GetStageData(3), StageData{});
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(StageListParse, EntriesOfTheWrongShapeAreLeftOutNotFatal) {
  struct Case {
    const char* json;
    bool parsed;
    size_t usable;
    size_t problems;
  };
  const char* ok = R"({"GameType": "InGame", "StageFrameNo": 1, "LocationType": 0, "FloorType": -1})";
  const std::string one = std::string(R"({"StageList": [)") + ok + "]}";
  // Ten elements, of which the first and last are usable. The last shows that parsing checks type
  // and int range, not meaning: -2147483648 fits an int and passes, 3000000000 does not, and the
  // unknown field Extra is ignored.
  const std::string mixed = std::string(R"({"StageList": [)") + ok +
                            R"(, 5, {"GameType": 5, "StageFrameNo": 1, "LocationType": 0, "FloorType": 0},
                                  {"GameType": "", "StageFrameNo": 1, "LocationType": 0, "FloorType": 0},
                                  {"GameType": "InGame", "StageFrameNo": "1", "LocationType": 0, "FloorType": 0},
                                  {"GameType": "InGame", "StageFrameNo": 1.5, "LocationType": 0, "FloorType": 0},
                                  {"GameType": "InGame", "StageFrameNo": 3000000000, "LocationType": 0, "FloorType": 0},
                                  {"GameType": "InGame", "StageFrameNo": 1, "FloorType": 0},
                                  {"GameType": "InGame", "StageFrameNo": 1, "LocationType": null, "FloorType": 0},
                                  {"GameType": "InGame", "StageFrameNo": -2147483648, "LocationType": 18, "FloorType": 7, "Extra": []}]})";
  // The table holds pointers into one and mixed, so those strings must outlive it. Text without a
  // StageList array at the top level counts as one problem and is not parsed; the key is
  // case-sensitive.
  const Case cases[] = {
      {one.c_str(), true, 1, 0},
      {mixed.c_str(), true, 2, 8},
      {R"({"StageList": []})", true, 0, 0},
      {R"({"StageList": {}})", false, 0, 1},
      {R"({"stagelist": []})", false, 0, 1},
      {R"([{"StageList": []}])", false, 0, 1},
      {"null", false, 0, 1},
      {"", false, 0, 1},
      {"{\"StageList\": [", false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const StageListParse p = ParseStageList(c.json);
    EXPECT_EQ(p.parsed, c.parsed);
    EXPECT_EQ(p.list.StageList.size(), c.usable);
    EXPECT_EQ(p.problems.size(), c.problems);
    // An empty list parses without a problem and still is not clean, because it has no stage to
    // play.
    EXPECT_EQ(p.clean(), c.parsed && c.usable > 0 && c.problems == 0);
  }
}

TEST(StageListCheck, ADownloadMustNameScenesAndTemplatesTheAppHas) {
  const App::Core::Manager::StageListChecks checks{
      [](const std::string& scene) { return scene == "InGame"; },
      [](int frame) { return frame == 1 || frame == 2; }};
  // The scene name goes into the JSON unescaped, so a name with a quote or backslash would produce
  // broken text.
  auto entry = [](const char* scene, int frame, int location = 0, int floor = 0) {
    return std::string(R"({"GameType": ")") + scene + R"(", "StageFrameNo": )" + std::to_string(frame) +
           R"(, "LocationType": )" + std::to_string(location) + R"(, "FloorType": )" + std::to_string(floor) + "}";
  };
  auto list = [](std::initializer_list<std::string> entries) {
    std::string s = R"({"StageList": [)";
    bool first = true;
    for (const auto& e : entries) {
      s += (first ? "" : ",") + e;
      first = false;
    }
    return s + "]}";
  };
  struct Case {
    std::string json;
    bool accepted;
  };
  // The look ranges are tested on both sides: locations 0 and 18 pass while -1 and 19 fail, and
  // floors -1 and 7 pass while -2 and 8 fail.
  const Case cases[] = {
      {list({entry("InGame", 1), entry("InGame", 2), entry("InGame", 1)}), true},
      {list({entry("InGame", 1), entry("Missing", 2)}), false},
      {list({entry("InGame", 1), entry("InGame", 3)}), false},
      {list({}), false},
      {list({entry("InGame", 1), "{}"}), false},  // one unusable entry spoils a download
      // The look values are kLocation / kFloorType members (the last ones and "no floor" too).
      {list({entry("InGame", 1, 18, -1), entry("InGame", 2, 0, 7)}), true},
      {list({entry("InGame", 1, 19, 0)}), false},
      {list({entry("InGame", 1, -1, 0)}), false},
      {list({entry("InGame", 1, 0, 8)}), false},
      {list({entry("InGame", 1, 0, -2)}), false},
      {"not json", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const auto problem = App::Core::Manager::CheckDownloadedStageList(c.json, checks);
    // The check returns the reason for refusing, so an empty result means accepted; the reason is
    // printed if a case goes the wrong way.
    EXPECT_EQ(!problem.has_value(), c.accepted) << problem.value_or("");
  }
}

}  // namespace
}  // namespace App::Game::Const
