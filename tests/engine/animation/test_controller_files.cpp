/*
 * Checks that JSON controller definitions become controllers that keep the file's order of
 * parameters, states and transitions, and that bad ones are refused with the file, the place and a
 * message. Names in the JSON turn into indices in the parsed result, and the first test follows
 * those indices back. The last one goes through the resource root and covers repeated loads and
 * logging.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Resources.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace zr {
namespace {

TEST(ControllerFiles, AWellFormedControllerKeepsItsNamesAndOrder) {
  TemplateError error;
  auto c = AnimatorController::Parse(R"({
    "parameters": [ {"name": "Glad", "type": "Trigger"}, {"name": "CycleOffset", "type": "Float", "default": 0.2},
                    {"name": "Hits", "type": "Int", "default": 3}, {"name": "Hanging", "type": "Bool", "default": true} ],
    "entry": "Idle",
    "states": [ {"name": "Glad", "clip": "Models/Rider#Glad", "speed": 1.5, "loop": false},
                {"name": "Idle", "clip": "Models/Rider#Idle", "loop": true, "cycleOffsetParameter": "CycleOffset",
                 "behaviours": ["CycleSetter"]} ],
    "transitions": [ {"from": "AnyState", "to": "Glad", "duration": 0.2, "canTransitionToSelf": false,
                      "conditions": [{"parameter": "Glad", "mode": "If"}]},
                     {"from": "Glad", "to": "Idle", "exitTime": 0.9, "offset": 0.1,
                      "conditions": [{"parameter": "Hits", "mode": "Greater", "threshold": 2}]} ] })",
                                     "resources/Animators/Rider.json", &error);
  ASSERT_TRUE(c) << error.ToString();
  // Idle is second in the list, so the entry is found by its name and not by its position.
  EXPECT_EQ(c->entryState(), 1);
  ASSERT_EQ(c->parameters().size(), 4u);
  EXPECT_FLOAT_EQ(c->parameters()[1].defaultFloat, 0.2f);
  EXPECT_EQ(c->parameters()[2].defaultInt, 3);
  EXPECT_TRUE(c->parameters()[3].defaultBool);
  const AnimatorState& idle = c->states()[1];
  EXPECT_EQ(idle.clip, "Models/Rider#Idle");
  EXPECT_EQ(idle.loop, true);
  // The name CycleOffset has become an index into parameters(), where it comes second.
  EXPECT_EQ(idle.cycleOffsetParameter, 1);
  EXPECT_EQ(idle.behaviours, std::vector<std::string>{"CycleSetter"});
  EXPECT_FLOAT_EQ(c->states()[0].speed, 1.5f);
  ASSERT_EQ(c->AnyStateTransitions().size(), 1u);
  // The any-state transition can also leave Glad, yet it is not in this list. The two kinds are
  // kept apart, so code that looks for a way out of a state has to consult both.
  ASSERT_EQ(c->TransitionsFrom(0).size(), 1u);
  // TransitionsFrom gives indices into transitions(), not the transitions themselves. Here the
  // index is 1, the way from Glad to Idle.
  const AnimatorTransition& back = c->transitions()[static_cast<size_t>(c->TransitionsFrom(0)[0])];
  EXPECT_TRUE(back.hasExitTime);
  EXPECT_FLOAT_EQ(back.exitTime, 0.9f);
  EXPECT_FLOAT_EQ(back.offset, 0.1f);
  EXPECT_FALSE(c->transitions()[0].canTransitionToSelf);
}

TEST(ControllerFiles, BadControllersAreRefusedNamingTheFileAndThePlace) {
  // Left without outer braces so that a case can put other keys before or after it. A and B are
  // valid states, so the refusal comes from what the case adds.
  const std::string state = R"("states": [{"name": "A"}, {"name": "B"}])";
  struct Case {
    // A std::string and not a plain literal, because many cases are joined with the shared
    // fragment at run time.
    std::string text;
    // Names the offending value, such as /transitions/0/conditions/0/mode, or the enclosing object
    // when something is absent. A transition with neither exit time nor condition is refused as a
    // whole, since it would fire every frame.
    const char* pointer;
    const char* message;
  } cases[] = {
      {"{ nope", "", "invalid JSON"},
      {"{}", "", "at least one state"},
      {R"({"states": [], "layers": []})", "/layers", "unknown key \"layers\""},
      {R"({"states": [{"clip": "x"}]})", "/states/0", "needs a \"name\""},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "/states/1/name", "a second state \"A\""},
      {R"({"states": [{"name": "AnyState"}]})", "/states/0/name", "reserved"},
      {R"({"states": [{"name": "A", "loop": 1}]})", "/states/0/loop", "true or false"},
      {R"({"states": [{"name": "A", "speedParameter": "Fast"}]})", "/states/0/speedParameter",
       "no parameter \"Fast\""},
      {R"({"parameters": [{"name": "T", "type": "Trigger"}], "states": [{"name": "A", "cycleOffsetParameter": "T"}]})",
       "/states/0/cycleOffsetParameter", "not a Float parameter"},
      {R"({"states": [{"name": "A", "behaviours": [""]}]})", "/states/0/behaviours/0", "behaviour name"},
      {R"({"entry": "C", )" + state + "}", "/entry", "no state \"C\""},
      {R"({"parameters": [{"name": "P", "type": "Double"}], "states": [{"name": "A"}]})",
       "/parameters/0/type", "unknown type \"Double\" (Float, Int, Bool, Trigger)"},
      {R"({"parameters": [{"name": "P", "type": "Float"}, {"name": "P", "type": "Int"}], "states": [{"name": "A"}]})",
       "/parameters/1/name", "a second parameter"},
      {R"({"parameters": [{"name": "T", "type": "Trigger", "default": true}], "states": [{"name": "A"}]})",
       "/parameters/0/default", "a trigger has no default"},
      {R"({"parameters": [{"name": "I", "type": "Int", "default": 0.5}], "states": [{"name": "A"}]})",
       "/parameters/0/default", "whole number"},
      {"{" + state + R"(, "transitions": [{"to": "B", "exitTime": 1}]})", "/transitions/0", "needs \"from\""},
      {"{" + state + R"(, "transitions": [{"from": "Z", "to": "B", "exitTime": 1}]})", "/transitions/0/from",
       "no state \"Z\""},
      {"{" + state + R"(, "transitions": [{"from": "A", "to": "Z", "exitTime": 1}]})", "/transitions/0/to",
       "no state \"Z\""},
      {"{" + state + R"(, "transitions": [{"from": "A", "to": "B"}]})", "/transitions/0",
       "fires every frame"},
      {"{" + state + R"(, "transitions": [{"from": "A", "to": "B", "exitTime": -1}]})",
       "/transitions/0/exitTime", "negative"},
      {"{" + state + R"(, "transitions": [{"from": "A", "to": "B", "exitTime": 1, "duration": -0.1}]})",
       "/transitions/0/duration", "negative"},
      {"{" + state +
           R"(, "transitions": [{"from": "A", "to": "B", "exitTime": 1, "canTransitionToSelf": false}]})",
       "/transitions/0/canTransitionToSelf", "only transitions from \"AnyState\""},
      {R"({"parameters": [{"name": "F", "type": "Float"}], )" + state +
           R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "F", "mode": "If"}]}]})",
       "/transitions/0/conditions/0/mode", "If does not apply to the Float parameter \"F\""},
      {R"({"parameters": [{"name": "F", "type": "Float"}], )" + state +
           R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "F", "mode": "Greater"}]}]})",
       "/transitions/0/conditions/0", "Greater needs a \"threshold\""},
      {R"({"parameters": [{"name": "T", "type": "Trigger"}], )" + state +
           R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "T", "mode": "If", "threshold": 1}]}]})",
       "/transitions/0/conditions/0", "If takes no \"threshold\""},
      {R"({"parameters": [{"name": "I", "type": "Int"}], )" + state +
           R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "I", "mode": "Equals", "threshold": 1.5}]}]})",
       "/transitions/0/conditions/0/threshold", "whole number"},
      {"{" + state +
           R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "X", "mode": "If"}]}]})",
       "/transitions/0/conditions/0/parameter", "no parameter \"X\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TemplateError error;
    // No controller comes back, so the error is the sole result. It starts out fresh for each case
    // and cannot carry over a place or message from the one before.
    EXPECT_FALSE(AnimatorController::Parse(c.text, "resources/Animators/Bad.json", &error));
    EXPECT_EQ(error.file, "resources/Animators/Bad.json");
    EXPECT_EQ(error.path, c.pointer);
    // Looks for a fragment only, and prints the full message on failure. The trace above adds the
    // JSON that caused it.
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
  }
}

TEST(ControllerFiles, ControllersLoadByResourcePathOnceAndRefusalsAreLogged) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "Animators");
  // A name is all a state needs. With no entry given and no clip, this is still a valid
  // controller.
  std::ofstream(dir.path() / "Animators" / "Flag.json") << R"({"states": [{"name": "Wave"}]})";
  // The JSON itself is well formed. The speed is text where a number belongs, so the refusal comes
  // from the checks on the content and can name the place.
  std::ofstream(dir.path() / "Animators" / "Bad.json")
      << R"({"states": [{"name": "Wave", "speed": "fast"}]})";
  // The root is shared by the whole program, so it is remembered here and put back at the end for
  // the tests that follow.
  const std::string saved = Resources::Root();
  Resources::SetRoot(dir.str());
  {
    // Has to exist before the first load to catch its messages. The block ends the capture before
    // the root changes back.
    test::LogCapture log(true);
    auto flag = AnimatorController::Load("Animators/Flag");
    ASSERT_TRUE(flag);
    // The same pointer is expected, so the second call returns the controller already loaded and
    // does not build another from the file.
    EXPECT_EQ(AnimatorController::Load("Animators/Flag"), flag);
    TemplateError error;
    EXPECT_FALSE(AnimatorController::Load("Animators/Bad", &error));
    EXPECT_NE(error.ToString().find("Animators/Bad.json"), std::string::npos) << error.ToString();
    EXPECT_NE(error.ToString().find("/states/0/speed"), std::string::npos) << error.ToString();
    // Reuses the error object from the refusal above, so the new message has to replace the old
    // one.
    EXPECT_FALSE(AnimatorController::Load("Animators/None", &error));
    EXPECT_NE(error.message.find("no such animator controller"), std::string::npos);
    // Bad and None log one error each, and the two loads of Flag log none.
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 2u) << log.Text();
  }
  Resources::SetRoot(saved);
}

}  // namespace
}  // namespace zr
