/*
 * Checks how animation clips are made and how the library hands them out. JSON text is parsed into
 * a clip or refused with an error that carries the file, the place and a message, while clips
 * built in code go through a separate validation call. Further tests load clips by resource path
 * from a temporary folder and by model name through a loader the test supplies. Both ways end in
 * one registry, which gives back the same clip on repeated requests and starts without it in a new
 * state context.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/AnimationClipLoader.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/animation/CurveSampling.h"
#include "engine/core/Resources.h"
#include "engine/state/StateContext.h"
#include "support/AnimationFixture.h"
#include "support/LogCapture.h"
#include "support/MathTestUtil.h"
#include "support/TempDir.h"

namespace zr {
namespace {

TEST(ClipFiles, AWellFormedFileBecomesAClip) {
  // In a key the first number is the time and the rest the value, so Position takes four numbers
  // and Rotation five. A CubicSpline key also carries two tangents. The // line inside the text
  // shows that comments are accepted.
  const char* text = R"({
    // interface entrance
    "length": 0.5, "loop": true,
    "curves": [
      { "path": "Panel", "channel": "Position", "keys": [[0, 0, -300, 0], [0.4, 0, 0, 0]] },
      { "path": "Panel", "channel": "Euler", "interpolation": "Step", "keys": [[0, 0, 90, 0]] },
      { "path": "", "channel": "Rotation", "keys": [[0, 0, 0, 0, 2]] },
      { "path": "Panel/Title", "component": "Image", "property": "color.a",
        "interpolation": "CubicSpline", "keys": [[0, 0, 0, 1], [0.25, -1, 1, 0]] }
    ],
    "events": [ { "time": 0.4, "function": "DidShow_FrameEvent", "string": "show" },
                { "time": 0.1, "function": "OnFrameEvent", "int": 3, "float": 0.5 } ]
  })";
  TemplateError error;
  ClipPtr clip = ParseAnimationClip(text, "resources/Animations/Show.json", "Show", &error);
  ASSERT_TRUE(clip) << error.ToString();
  EXPECT_EQ(clip->name, "Show");
  EXPECT_FLOAT_EQ(clip->length, 0.5f);
  EXPECT_TRUE(clip->loop);
  // Channel curves and component properties land in separate lists, so three of the four curves
  // are counted here and the Image one further down.
  ASSERT_EQ(clip->transforms.size(), 3u);
  EXPECT_EQ(clip->transforms[0].path, "Panel");
  EXPECT_EQ(clip->transforms[0].keys.width, 3);
  // 0.2 s lies halfway between the keys at 0 and 0.4, so y is halfway from -300 to 0.
  EXPECT_NEAR(SampleVector3(clip->transforms[0].keys, 0.2f).y, -150.f, 1e-3f);
  // Euler keys are stored as quaternions; Rotation keys are normalised.
  EXPECT_EQ(clip->transforms[1].channel, TransformChannel::Rotation);
  EXPECT_NEAR(Quaternion::Angle(SampleRotation(clip->transforms[1].keys, 0), Quaternion::Euler(0, 90, 0)), 0,
              0.01f);
  // The file gives 0, 0, 0, 2. Dividing by its length of 2 leaves 1 in the last place.
  EXPECT_FLOAT_EQ(clip->transforms[2].keys.values[3], 1.f);
  ASSERT_EQ(clip->properties.size(), 1u);
  EXPECT_EQ(clip->properties[0].component, "Image");
  EXPECT_EQ(clip->properties[0].property, "color.a");
  // Two keys of three numbers each, the value and its two tangents. The key times are not among
  // them.
  EXPECT_EQ(clip->properties[0].keys.values.size(), 6u);
  // Events come sorted by time, with their arguments.
  ASSERT_EQ(clip->events.size(), 2u);
  EXPECT_EQ(clip->events[0].function, "OnFrameEvent");
  EXPECT_EQ(clip->events[0].intParameter, 3);
  EXPECT_FLOAT_EQ(clip->events[0].floatParameter, 0.5f);
  EXPECT_EQ(clip->events[1].stringParameter, "show");
  // A parsed clip has to meet the same rules as one built in code.
  EXPECT_EQ(ValidateAnimationClip(*clip), "");
}

TEST(ClipFiles, TheLengthDefaultsToTheLastKeyOrEvent) {
  // The last key is at 0.3 and the event at 0.7. The later of the two sets the length, so neither
  // falls outside the clip.
  ClipPtr clip =
      ParseAnimationClip(R"({"curves": [{"channel": "Scale", "keys": [[0, 1, 1, 1], [0.3, 2, 2, 2]]}],
                                        "events": [{"time": 0.7, "function": "FrameAnimation"}]})",
                         "f.json", "F");
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->length, 0.7f);
  EXPECT_FALSE(clip->loop);
}

TEST(ClipFiles, BadFilesAreRefusedNamingTheFileAndThePlace) {
  // The pointer is a path into the JSON: /curves/0/keys/1/0 is the time of the second key in the
  // first curve. When something required is absent, it names the object that lacks it.
  struct Case {
    const char* text;
    const char* pointer;
    const char* message;
  } cases[] = {
      {"{", "", "invalid JSON"},
      {"[]", "", "wants an object"},
      {R"({"lenght": 1})", "/lenght", "unknown key \"lenght\""},
      {R"({"length": -1})", "/length", "negative"},
      {R"({"length": 0.1, "curves": [{"channel": "Position", "keys": [[0, 0, 0, 0], [0.5, 1, 1, 1]]}]})",
       "/length", "shorter than the last key"},
      {R"({"curves": {}})", "/curves", "wants a list"},
      {R"({"curves": [{"channel": "Colour", "keys": [[0, 1]]}]})", "/curves/0/channel",
       "unknown channel \"Colour\""},
      {R"({"curves": [{"keys": [[0, 1]]}]})", "/curves/0", "either \"channel\" or"},
      {R"({"curves": [{"component": "Image", "keys": [[0, 1]]}]})", "/curves/0",
       "both \"component\" and \"property\""},
      {R"({"curves": [{"channel": "Position"}]})", "/curves/0", "needs \"keys\""},
      {R"({"curves": [{"channel": "Position", "keys": []}]})", "/curves/0/keys", "one key or more"},
      {R"({"curves": [{"channel": "Position", "keys": [[0, 1, 2]]}]})", "/curves/0/keys/0",
       "4 numbers, not 3"},
      {R"({"curves": [{"channel": "Rotation", "keys": [[0, 0, 0, 0, 0]]}]})", "/curves/0/keys/0",
       "non-zero quaternion"},
      {R"({"curves": [{"channel": "Position", "keys": [[0.5, 0, 0, 0], [0.5, 1, 1, 1]]}]})",
       "/curves/0/keys/1/0", "times must rise"},
      {R"({"curves": [{"channel": "Position", "keys": [[-1, 0, 0, 0]]}]})", "/curves/0/keys/0/0",
       "start at 0"},
      {R"({"curves": [{"channel": "Position", "keys": [[0, "a", 0, 0]]}]})", "/curves/0/keys/0/1",
       "wants a number"},
      {R"({"curves": [{"channel": "Position", "keys": [[0, 1e300, 0, 0]]}]})", "/curves/0/keys/0/1",
       "out of range"},
      {R"({"curves": [{"channel": "Position", "interpolation": "Bezier", "keys": [[0, 0, 0, 0]]}]})",
       "/curves/0/interpolation", "unknown interpolation \"Bezier\""},
      {R"({"curves": [{"channel": "Euler", "interpolation": "CubicSpline", "keys": [[0, 0, 0, 0]]}]})",
       "/curves/0/interpolation", "use Rotation"},
      {R"({"curves": [{"component": "Image", "property": "color.a", "interpolation": "CubicSpline",
                       "keys": [[0, 1]]}]})",
       "/curves/0/keys/0", "in-tangent"},
      {R"({"curves": [{"channel": "Position", "keys": [[0, 0, 0, 0]]}, {"channel": "Position", "keys": [[0, 1, 1, 1]]}]})",
       "/curves/1", "a second curve for the same target"},
      {R"({"events": [{"function": "OnFrameEvent"}]})", "/events/0", "needs a \"time\""},
      {R"({"events": [{"time": 0}]})", "/events/0", "\"function\" name"},
      {R"({"events": [{"time": 0, "function": "F", "int": 1.5}]})", "/events/0/int", "whole number"},
      {R"({"events": [{"time": 0, "function": "F", "when": 1}]})", "/events/0/when", "unknown key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TemplateError error;
    // File and pointer must match exactly, the message only in part. Wording around the fragment
    // may change, but the reported place may not.
    EXPECT_FALSE(ParseAnimationClip(c.text, "resources/Animations/Bad.json", "Bad", &error));
    EXPECT_EQ(error.file, "resources/Animations/Bad.json");
    EXPECT_EQ(error.path, c.pointer);
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
  }
}

TEST(ClipFiles, ClipsBuiltInCodeAreCheckedBeforeUse) {
  // The event at 0.5 is needed by the cases below that edit events[0]; without it they would index
  // an empty list.
  auto good = test::HoldX("Good", 1.f, 0.f, false, {0.5f});
  EXPECT_EQ(ValidateAnimationClip(*good), "");
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*spoil)(AnimationClip&);
    const char* message;
  } cases[] = {
      {"wrong width", [](AnimationClip& c) { c.transforms[0].keys.width = 4; }, "width 4 where 3 belongs"},
      {"short values", [](AnimationClip& c) { c.transforms[0].keys.values.pop_back(); }, "values for 2 keys"},
      {"falling times",
       [](AnimationClip& c) {
         c.transforms[0].keys.times = {1.f, 0.5f};
         // Keeps the key at 1 s within the clip, so the falling order is what gets reported and
         // not a key past the end.
         c.length = 1;
       },
       "rise"},
      {"past the length", [](AnimationClip& c) { c.length = 0.5f; }, "past the clip's length"},
      {"not a number", [](AnimationClip& c) { c.transforms[0].keys.values[1] = NAN; }, "finite"},
      {"event outside", [](AnimationClip& c) { c.events[0].time = 3; }, "outside the clip"},
      {"no function", [](AnimationClip& c) { c.events[0].function.clear(); }, "without a function"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case keeps the faults from adding up and leaves the good clip as it
    // was.
    AnimationClip clip = *good;
    c.spoil(clip);
    EXPECT_NE(ValidateAnimationClip(clip).find(c.message), std::string::npos) << ValidateAnimationClip(clip);
  }
}

class ClipResources : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root is shared by the whole program, so the old value is kept for TearDown to put back.
    saved = Resources::Root();
    // The folder has to exist before Write is called, since opening an ofstream does not create
    // directories.
    std::filesystem::create_directories(dir.path() / "Animations");
    Resources::SetRoot(dir.str());
  }
  void TearDown() override { Resources::SetRoot(saved); }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is written out
    // before a test goes on to load it.
    std::ofstream(dir.path() / "Animations" / (name + ".json")) << text;
  }
  test::TempDir dir;
  std::string saved;
};

TEST_F(ClipResources, ClipFilesLoadByResourcePathOnceAndRefusalsAreLogged) {
  Write("Blink",
        R"({"curves": [{"component": "Image", "property": "color.a", "keys": [[0, 1], [0.2, 0]]}]})");
  Write("Broken", R"({"curves": [{"channel": "Position", "keys": [[0, 1]]}]})");
  test::LogCapture log(true);
  ClipPtr blink = LoadAnimationClip("Animations/Blink");
  ASSERT_TRUE(blink);
  EXPECT_EQ(blink->name, "Blink");
  // Compares pointers: the second load must return the very same clip, not an equal one read
  // again. The library knows it by the resource path without the extension.
  EXPECT_EQ(LoadAnimationClip("Animations/Blink"), blink);
  EXPECT_EQ(ClipLibrary::Find("Animations/Blink"), blink);

  TemplateError error;
  // A Position key needs four numbers and the file gives two, so the error points at that key.
  EXPECT_FALSE(LoadAnimationClip("Animations/Broken", &error));
  EXPECT_NE(error.ToString().find("Animations/Broken.json"), std::string::npos) << error.ToString();
  EXPECT_NE(error.ToString().find("/curves/0/keys/0"), std::string::npos) << error.ToString();
  EXPECT_FALSE(LoadAnimationClip("Animations/Missing", &error));
  EXPECT_NE(error.message.find("no such animation clip"), std::string::npos);
  EXPECT_FALSE(LoadAnimationClip("../outside", &error));
  EXPECT_NE(error.message.find("not a safe resource path"), std::string::npos);
  // One error for each of the three refusals. The two loads of Blink add none.
  EXPECT_EQ(log.Messages(LogLevel::Error).size(), 3u) << log.Text();
}

TEST_F(ClipResources, ModelClipsComeFromTheirLoaderOnce) {
  int loads = 0;
  ClipLibrary::SetModelLoader([&](std::string_view model) {
    ++loads;
    // The loader receives the part of the name before the '#'. It registers the model's clips
    // itself and returns false for a model it cannot supply.
    if (model != "Models/Flag") return false;
    ClipLibrary::Register("Models/Flag#Wave", test::HoldX("Wave", 1, 0, true));
    return true;
  });
  EXPECT_TRUE(ClipLibrary::Find("Models/Flag#Wave"));
  EXPECT_TRUE(ClipLibrary::Find("Models/Flag#Wave"));
  std::string why;
  EXPECT_FALSE(ClipLibrary::Find("Models/Flag#Jump", &why));
  EXPECT_NE(why.find("no clip \"Models/Flag#Jump\""), std::string::npos) << why;
  EXPECT_FALSE(ClipLibrary::Find("Models/Tree#Sway", &why));
  EXPECT_NE(why.find("could not be loaded"), std::string::npos) << why;
  // The first lookup loads the flag model. Neither the second nor the failed one for Jump loads it
  // again, so the tree model makes two.
  EXPECT_EQ(loads, 2);
  // The loader refers to the local counter, so it must be removed before this test returns.
  ClipLibrary::SetModelLoader(nullptr);
}

TEST(ClipLibraryRuns, ClipsRegisteredInOneRunAreGoneInTheNext) {
  {
    // Registered clips belong to the current context. The inner block ends this one before the
    // next is opened.
    ScopedStateContext run;
    ClipLibrary::Register("Models/Flag#Wave", test::HoldX("Wave", 1, 0, true));
    EXPECT_TRUE(ClipLibrary::Find("Models/Flag#Wave"));
  }
  ScopedStateContext next;
  EXPECT_FALSE(ClipLibrary::Find("Models/Flag#Wave"));
}

}  // namespace
}  // namespace zr
