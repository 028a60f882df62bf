/*
 * Covers the way from script text to input: JSON is parsed into timed events, a ScriptPlayer
 * delivers those that are due on each engine frame, touches go on to the input system and presses
 * to a handler. Parsing is tested first on its own, then playback through a real engine, then the
 * button press on scene objects. The last tests cover the screenshot schedule and the limits that
 * decide when a run ends, which take the script's end time into account.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/ButtonPress.h"
#include "app/InputScript.h"
#include "app/RunLimits.h"
#include "app/ScreenshotSchedule.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/log/Trace.h"
#include "engine/ui/Selectables.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace ziprail {
namespace {

using ::testing::HasSubstr;
using zr::PointerEventKind;
using zr::TouchPhase;

// Each bad text must give no script and an error with both the file's name and the reason. Entries
// are counted from 0, so a fault in the second one is reported as "entry 1".
TEST(InputScript, BadScriptsNameTheFileAndTheEntry) {
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {"[{\"t\": 1, \"touch\": \"down\"", "not valid JSON"},
      {"{\"t\": 1}", "must be a JSON list of events"},
      {"[3]", "entry 0 is not an object"},
      {"[{\"touch\": \"down\", \"x\": 1, \"y\": 2}]", "entry 0 needs \"t\""},
      {"[{\"t\": -1, \"press\": \"A\"}]", "entry 0 needs \"t\""},
      {"[{\"t\": \"soon\", \"press\": \"A\"}]", "entry 0 needs \"t\""},
      {"[{\"t\": 1, \"press\": \"A\"}, {\"t\": 2, \"tuoch\": \"down\"}]",
       "entry 1 has an unknown key \"tuoch\""},
      {"[{\"t\": 1}]", "needs exactly one of"},
      {"[{\"t\": 1, \"press\": \"A\", \"touch\": \"up\", \"x\": 0, \"y\": 0}]", "needs exactly one of"},
      {"[{\"t\": 1, \"touch\": \"tap\", \"x\": 0, \"y\": 0}]", "not down, move, up or cancel"},
      {"[{\"t\": 1, \"touch\": \"down\", \"x\": 0}]", "needs numbers \"x\" and \"y\""},
      {"[{\"t\": 1, \"touch\": \"down\", \"x\": \"0\", \"y\": 0}]", "needs numbers \"x\" and \"y\""},
      {"[{\"t\": 1, \"touch\": \"down\", \"x\": 0, \"y\": 0, \"finger\": 1.5}]",
       "\"finger\" that is not a whole"},
      {"[{\"t\": 1, \"touch\": \"down\", \"x\": 0, \"y\": 0, \"finger\": 12}]",
       "\"finger\" that is not a whole"},
      {"[{\"t\": 1, \"drag\": [[0, 0]]}]", "two or more [x, y] points"},
      {"[{\"t\": 1, \"drag\": [[0, 0], [1]]}]", "two or more [x, y] points"},
      {"[{\"t\": 1, \"drag\": [[0, 0], [1, 1]], \"duration\": 0}]", "\"duration\" that is not"},
      {"[{\"t\": 1, \"press\": \"\"}]", "needs \"press\""},
      {"[{\"t\": 1, \"press\": \"A\", \"x\": 3}]", "which a press does not take"},
      // Past float range a position turns infinite, and its deltas NaN.
      {"[{\"t\": 1, \"touch\": \"down\", \"x\": 1e39, \"y\": 0}]", "needs numbers \"x\" and \"y\""},
      {"[{\"t\": 1, \"drag\": [[0, 0], [1e308, 1e308]]}]", "two or more [x, y] points"},
  };
  // Nesting this deep overflows the stack of a recursive walk over the document.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The same nesting under a key of an otherwise ordinary entry, so the depth must be caught
  // inside entries as well as at the top level.
  const std::string deepInEntry = "[{\"t\": 1, \"press\": \"A\", \"x\": " + deep + "}]";
  // Long drags multiply: a few kilobytes of them would expand past any memory.
  std::string manyDrags = "[";
  // A 60 s drag expands to 60 * 60 = 3600 moves. The `<=` makes one drag more than the limit
  // divided by 3600, so the moves alone exceed kMaxScriptEvents whatever its value.
  for (size_t i = 0; i <= kMaxScriptEvents / (60 * 60); ++i)
    manyDrags += std::string(i ? "," : "") + R"({"t": 0, "drag": [[0, 0], [9, 9]], "duration": 60})";
  manyDrags += "]";
  {
    std::string error;
    EXPECT_FALSE(ParseInputScript(manyDrags, "play.json", &error));
    EXPECT_THAT(error, HasSubstr("past " + std::to_string(kMaxScriptEvents) + " touches and presses"));
  }
  // These texts are balanced, so it must be the depth that gets them refused, not a missing
  // bracket.
  for (const std::string& json : {deep, deepInEntry}) {
    std::string error;
    EXPECT_FALSE(ParseInputScript(json, "play.json", &error));
    EXPECT_THAT(error, HasSubstr("script 'play.json': nested too deeply"));
  }
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.json, "play.json", &error)) << c.json;
    EXPECT_THAT(error, HasSubstr("script 'play.json'"));
    EXPECT_THAT(error, HasSubstr(c.message)) << c.json;
  }
}

TEST(InputScript, UnreadableOrOversizedFilesAreRefused) {
  zr::test::TempDir dir;
  const std::string big = (dir.path() / "big.json").string();
  {
    // A list of spaces: valid JSON, only too big to read whole.
    std::ofstream out(big);
    // The two brackets put the file 2 bytes over the limit.
    out << '[' << std::string(kMaxScriptBytes, ' ') << ']';
  }
  struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {"/nonexistent/play.json", "can't read the script '/nonexistent/play.json'"},
      {dir.str(), "can't read the script '" + dir.str() + "'"},  // a folder opens, but does not read
      {big, "script '" + big + "' is larger than"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(LoadInputScript(c.path, &error)) << c.path;
    EXPECT_THAT(error, HasSubstr(c.message));
  }
}

// The entries are given out of time order. The down and up that share t = 0.5 must keep their
// written order, or the touch would end before it began.
TEST(InputScript, EventsAreSortedStablyAndDragsExpand) {
  std::string error;
  auto script = ParseInputScript(R"([
      {"t": 2.0, "press": "Canvas/Home"},
      {"t": 1.0, "drag": [[0, 0], [30, 0], [30, 30]], "duration": 0.05, "finger": 2},
      {"t": 0.5, "touch": "down", "x": 1, "y": 2},
      {"t": 0.5, "touch": "up", "x": 1, "y": 2}])",
                                 "s.json", &error);
  ASSERT_TRUE(script) << error;
  struct Expected {
    double t;
    ScriptEvent::Kind kind;
    PointerEventKind touch;
    float x, y;
  };
  using K = ScriptEvent::Kind;
  using P = PointerEventKind;
  // 0.05 s is 3 frames: three moves at even speed along the 60-pixel path, the up a frame later.
  std::vector<Expected> expected = {
      {0.5, K::Touch, P::Down, 1, 2},
      {0.5, K::Touch, P::Up, 1, 2},
      {1.0, K::Touch, P::Down, 0, 0},
      {1.0 + 0.05 / 3, K::Touch, P::Move, 20, 0},
      {1.0 + 0.1 / 3, K::Touch, P::Move, 30, 10},
      {1.05, K::Touch, P::Move, 30, 30},
      {1.05 + 1.0 / 60, K::Touch, P::Up, 30, 30},
      {2.0, K::Press, P::Down, 0, 0},
  };
  // The moves lie 60 / 3 = 20 pixels apart along the path. The second is at 40 pixels: 30 along
  // the first leg and 10 up the second, which gives (30, 10). Stops the test on a wrong count,
  // since the loop indexes both lists.
  ASSERT_EQ(script->events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const ScriptEvent& e = script->events[i];
    SCOPED_TRACE(i);
    EXPECT_NEAR(e.time, expected[i].t, 1e-9);
    EXPECT_EQ(e.kind, expected[i].kind);
    // A press has no touch fields to compare, so only its path is checked.
    if (e.kind == K::Press) {
      EXPECT_EQ(e.press, "Canvas/Home");
      continue;
    }
    EXPECT_EQ(e.touch, expected[i].touch);
    EXPECT_NEAR(e.x, expected[i].x, 1e-4);
    EXPECT_NEAR(e.y, expected[i].y, 1e-4);
    // Only the drag, from 1.0 s on, names a finger; the touches at 0.5 s fall back to finger 0.
    // The press at 2.0 s has been skipped above.
    EXPECT_EQ(e.finger, e.time >= 1.0 ? 2 : 0);
  }
  EXPECT_DOUBLE_EQ(script->endTime(), 2.0);
}

// The app's wiring: the script's hook before the input hook, fixed 1/60 s frames.
class ScriptRun : public ::testing::Test {
 protected:
  // Collects the trace lines for the tests to read. Each is copied into a string, because the view
  // passed to the sink need not outlive the call.
  void SetUp() override {
    zr::Trace::SetEnabled(true);
    zr::Trace::SetSink([this](std::string_view line) { trace.emplace_back(line); });
    engine.SetFixedFrameTime(1.f / 60.f);
  }
  // Parses `json` and hooks a player for it into the engine's input phase. Tests then call
  // engine.Frame() themselves. The script's hook is added first so that a touch it delivers is
  // seen by the input system in the same frame.
  void Start(const char* json, ScriptPlayer::PressHandler press = {}) {
    std::string parseError;
    auto script = ParseInputScript(json, "run.json", &parseError);
    ASSERT_TRUE(script) << parseError;
    player.emplace(std::move(*script), std::move(press));
    engine.AddHook(zr::FramePhase::Input, [this] {
      // A failed press fills `error`, and from then on nothing more is delivered.
      if (error.empty()) player->Deliver(zr::Time::timeAsDouble(), &error);
    });
    zr::InstallInput(engine);
  }

  zr::Engine engine;
  // Empty until Start has a parsed script to build it from.
  std::optional<ScriptPlayer> player;
  // Both the player's message and the stop signal for the hook in Start.
  std::string error;
  std::vector<std::string> trace;
};

// With a native height of 1000 and a render scale of 0.5, script point (100, 200) becomes x = 100
// * 0.5 = 50 and y = (1000 - 200) * 0.5 = 400. Script y 0 is the top edge, which becomes 500.
TEST_F(ScriptRun, TouchesGiveTheirPhasesFrameByFrame) {
  zr::Screen::SetNativeSize(600, 1000);
  zr::Screen::SetRenderScale(0.5f);
  // Frame n runs at game time n/60.
  Start(R"([{"t": 0.02, "touch": "down", "x": 100, "y": 200},
            {"t": 0.04, "touch": "move", "x": 110, "y": 200},
            {"t": 0.08, "touch": "up", "x": 110, "y": 200},
            {"t": 0.1, "touch": "down", "x": 0, "y": 0},
            {"t": 0.1, "touch": "up", "x": 0, "y": 0}])");
  struct Frame {
    std::optional<TouchPhase> phase;
    zr::Vector2 position;  // rendering pixels, y up
  };
  const std::vector<Frame> frames = {
      {std::nullopt, {}},              // t = 1/60
      {TouchPhase::Began, {50, 400}},  // 2/60 >= 0.02
      {TouchPhase::Moved, {55, 400}},  // 3/60 >= 0.04
      {TouchPhase::Stationary, {55, 400}},
      {TouchPhase::Ended, {55, 400}},  // 5/60 >= 0.08
      {TouchPhase::Began, {0, 500}},   // 6/60 >= 0.1: down and up in one frame...
      {TouchPhase::Ended, {0, 500}},   // ...still give both phases
      {std::nullopt, {}},
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    engine.Frame();
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    // An empty phase means the frame must have no touch at all, so GetTouch(0) is read only when
    // there is one.
    ASSERT_EQ(zr::Input::touchCount() > 0, frames[i].phase.has_value());
    if (!frames[i].phase) continue;
    EXPECT_EQ(zr::Input::GetTouch(0).phase, *frames[i].phase);
    EXPECT_EQ(zr::Input::GetTouch(0).position, frames[i].position);
  }
  EXPECT_TRUE(player->finished());
  // One line per script event: the stationary frame, and the frame that the last up is held back
  // to, add none.
  ASSERT_EQ(trace.size(), 5u);
  EXPECT_THAT(trace[0], HasSubstr(R"("event":"touch")"));
  EXPECT_THAT(trace[0], HasSubstr(R"("phase":"down")"));
}

TEST_F(ScriptRun, PressesGoToTheHandlerAndAFailedOneStopsTheScript) {
  std::vector<std::string> pressed;
  Start(
      R"([{"t": 0.0, "press": "Canvas/Play"}, {"t": 0.05, "press": "Canvas/Gone"}, {"t": 0.1, "press": "X"}])",
      [&](const std::string& path, std::string* why) {
        // Recording the path before deciding shows which presses reached the handler, failed ones
        // included.
        pressed.push_back(path);
        if (path == "Canvas/Gone") *why = "no active object at that path";
        return path != "Canvas/Gone";
      });
  // Ten frames reach about 0.17 s, past the third entry at 0.1 s. So "X" missing from the list
  // shows that the script stopped, not that its time hadn't come.
  for (int i = 0; i < 10; ++i) engine.Frame();
  EXPECT_EQ(pressed, (std::vector<std::string>{"Canvas/Play", "Canvas/Gone"}));
  EXPECT_THAT(error,
              HasSubstr("script 'run.json': entry 1 at t=0.05: can't press 'Canvas/Gone': no active object"));
  // The failed press is traced too, with "ok" false; the one after it leaves no line.
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_THAT(trace[1], HasSubstr(R"("ok":false)"));
}

class PressTest : public zr::test::EngineTest {};

TEST_F(PressTest, APressClicksTheButtonAtThePathOrSaysWhyNot) {
  auto* canvas = zr::SceneObject::Create("Canvas");
  auto* play = zr::SceneObject::Create("Play", &canvas->transform());
  auto* button = play->AddComponent<zr::Button>();
  int clicks = 0;
  // Tied to the button's lifetime, so the subscription goes when the button does.
  button->OnClickAsObservable().Subscribe([&](const zr::Unit&) { ++clicks; }).AddTo(*button);
  zr::SceneObject::Create("Label", &canvas->transform());
  auto* hidden = zr::SceneObject::Create("Hidden", &canvas->transform());
  hidden->AddComponent<zr::Button>();
  // An inactive object is reported just like a path that leads nowhere, even though it has a
  // Button.
  hidden->SetActive(false);
  auto* locked = zr::SceneObject::Create("Locked", &canvas->transform());
  // Active but not interactable: found by its path, then refused for a reason of its own.
  locked->AddComponent<zr::Button>()->SetInteractable(false);
  Frames(1);

  struct Case {
    const char* path;
    const char* why;  // empty: the press works
  } cases[] = {
      {"Canvas/Play", ""},
      {"Canvas/Label", "has no Button"},
      {"Canvas/Hidden", "no active object"},
      {"Canvas/Locked", "not interactable"},
      {"Canvas/Nothing", "no active object"},
  };
  for (auto& c : cases) {
    std::string why;
    // The press must succeed exactly when the case names no reason. For that case the text check
    // below matches any string, so the return value is what counts.
    EXPECT_EQ(PressButtonAt(c.path, &why), *c.why == 0) << c.path;
    EXPECT_THAT(why, HasSubstr(c.why)) << c.path;
  }
  // One click from five presses: the refused ones must not reach the button.
  EXPECT_EQ(clicks, 1);
}

TEST(Screenshots, FlagsParseAndComeDueOnce) {
  struct Case {
    const char* text;
    // nullopt: the flag must be refused with `message`.
    std::optional<ScreenshotRequest> request;
    const char* message;
  } cases[] = {
      {"2.5:out/a.png", ScreenshotRequest{2.5, "out/a.png"}, ""},
      {"0:/tmp/x:y.png", ScreenshotRequest{0, "/tmp/x:y.png"}, ""},  // only the first colon splits
      {"a.png", std::nullopt, "is not TIME:PATH"},
      {"soon:a.png", std::nullopt, "needs a time"},
      {"-1:a.png", std::nullopt, "needs a time"},
      {":a.png", std::nullopt, "needs a time"},
      {"nan:a.png", std::nullopt, "needs a time"},
      {"3:", std::nullopt, "needs a file path"},
  };
  for (auto& c : cases) {
    ScreenshotRequest got;
    std::string error;
    EXPECT_EQ(ParseScreenshotFlag(c.text, got, error), c.request.has_value()) << c.text;
    if (c.request)
      EXPECT_EQ(got, *c.request);
    else
      EXPECT_THAT(error, HasSubstr(c.message)) << c.text;
  }

  // Given latest first on purpose: the schedule must go by time, so a.png at 0.5 s comes due
  // before b.png at 1 s.
  auto o = ParseCommandLine({"--offscreen", "--screenshot", "1:b.png", "--screenshot", "0.5:a.png"});
  ASSERT_EQ(o.error, "");
  ASSERT_EQ(o.screenshots.size(), 2u);
  // Neither the default mode nor --headless will do for a screenshot; both are refused while the
  // command line is parsed.
  EXPECT_THAT(ParseCommandLine({"--screenshot", "1:a.png"}).error,
              HasSubstr("--screenshot needs --offscreen"));
  EXPECT_THAT(ParseCommandLine({"--headless", "--screenshot", "1:a.png"}).error,
              HasSubstr("needs --offscreen"));
  EXPECT_THAT(ParseCommandLine({"--offscreen", "--screenshot", "x"}).error, HasSubstr("is not TIME:PATH"));

  ScreenshotSchedule schedule(o.screenshots);
  EXPECT_TRUE(schedule.TakeDue(0.49).empty());
  // 30 frames of 1/60 s land a hair off 0.5; that frame still counts.
  auto due = schedule.TakeDue(30 * (1.0f / 60.0f) - 1e-7);
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].path, "a.png");
  // At 0.9 s the first shot has been handed out already and the second, at 1 s, isn't due yet.
  EXPECT_TRUE(schedule.TakeDue(0.9).empty());
  // A late call still gets the shot: one whose time was passed between calls is not lost.
  EXPECT_EQ(schedule.TakeDue(5.0).size(), 1u);
  EXPECT_TRUE(schedule.done());
  EXPECT_TRUE(schedule.TakeDue(6.0).empty());
}

TEST(RunLimits, StopWhereTheFlagsOrTheScriptSay) {
  // A single event at 3 s is enough, as the limits depend on the script only through its end time.
  InputScript script;
  script.events.push_back({});
  script.events.back().time = 3.0;
  ScriptPlayer player(script, {});
  ScreenshotSchedule none, shots({{4.0, "a.png"}});
  // In the expected values -1 means no limit of that kind.
  struct Case {
    std::vector<std::string> args;
    bool withScript;
    const ScreenshotSchedule* shots;
    long long frames;
    double seconds;
  } cases[] = {
      {{"--headless"}, false, &none, kDefaultFixedRunFrames, -1},
      {{}, false, &none, -1, -1},  // a window runs until closed
      {{"--headless", "--frames", "10"}, true, &shots, 10, -1},
      {{"--seconds", "2"}, false, &none, -1, 2},
      {{"--headless"}, true, &none, -1, 3.0 + kEndMargin},
      {{}, true, &shots, -1, 4.0 + kEndMargin},
  };
  for (auto& c : cases) {
    auto o = ParseCommandLine(c.args);
    // Explicit flags win: with --frames 10, neither the script nor the shot extends the run.
    // Without flags the later of the script's end and the last shot counts, plus the margin: 3.0
    // and 4.0 give 4.0 + kEndMargin. With none of these, a headless run gets the default number of
    // frames.
    RunLimits limits = MakeRunLimits(o, c.withScript ? &player : nullptr, *c.shots);
    EXPECT_EQ(limits.frames, c.frames);
    EXPECT_DOUBLE_EQ(limits.seconds, c.seconds);
  }
  // No frame limit, one second of game time. Frame 59 is at about 0.983 s and goes on.
  RunLimits seconds{-1, 1.0};
  EXPECT_FALSE(seconds.Done(59, 59 / 60.0));
  // Sixty float steps of 1/60 s may not add up to exactly 1.0; the 60th frame must end the run all
  // the same, not one frame later.
  EXPECT_TRUE(seconds.Done(60, 60 * (1.0f / 60.0f)));
}

}  // namespace
}  // namespace ziprail
