// The in-game status machine, driven through the controller's touch handlers
// and the stage's event streams, against hand-made stand-ins of the stage
// presenter, the line presenter and the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/rx/Scheduler.h"
#include "engine/rx/Subject.h"
#include "game/data/ConfigManager.h"
#include "game/data/PlayingDataManager.h"
#include "game/data/UserDataHelper.h"
#include "game/ingame/controller/GameController.h"
#include "game/ingame/controller/GameServiceLocator.h"
#include "game/ingame/dispatcher/DrawLineDispatcher.h"
#include "game/ingame/dispatcher/PlayerDispatcher.h"
#include "game/ingame/presenter/IDrawLinePresenter.h"
#include "game/ingame/presenter/IPlayerPresenter.h"
#include "game/ingame/presenter/IStagePresenter.h"
#include "game/ingame/service/IStageCreator.h"
#include "game/ingame/view/DebugFingerView.h"
#include "game/ingame/view/StageCameraView.h"
#include "game/ingame/view/UIOutGameView.h"
#include "game/util/feedback/SoundManager.h"
#include "game/util/feedback/VibeHelper.h"
#include "support/EngineFixture.h"
#include "support/RecordingHaptics.h"
#include "support/SoundManagerFixture.h"
#include "support/TempStore.h"

namespace {

using App::Core::Const::Define::kInGameStatus;
using App::Core::Manager::ConfigManager;
using App::Core::Manager::PlayingDataManager;
using App::Game::Const::StageData;
using App::Game::Const::TouchData;
using App::Game::Controller::GameController;
namespace P = App::Game::Presenter;

// A player that does nothing by itself. Its streams stay silent, so landing, clear and death reach
// the controller only through the fake stage, and its fixed handle position tells the tests which
// player is in use.
class FakePlayer final : public P::IPlayerPresenter {
 public:
  explicit FakePlayer(zr::Vector3 handle) : _handle(handle) {}
  zr::Observable<zr::Unit> ObservableOnLanding() const override { return _never.AsObservable(); }
  zr::Observable<zr::Unit> ObservableOnLandingCancel() const override { return _never.AsObservable(); }
  zr::Observable<zr::Unit> ObservableOnClear() const override { return _never.AsObservable(); }
  zr::Observable<zr::Unit> ObservableOnDead() const override { return _never.AsObservable(); }
  zr::Vector3 HandlePosition() const override { return _handle; }
  zr::Ref<zr::SceneObject> CameraFollowed() const override { return nullptr; }
  void SetNeedWallFall(bool) override {}
  void SetIsImmortal(bool) override {}
  void DrawStart() override {}
  void PlayStart(const std::vector<zr::Vector3>&) override {}
  void StartLandingCountDown(float) override {}
  void Clear() override {}
  void Rewind(float) override {}
  void Dispose() override {}

 private:
  zr::Vector3 _handle;
  // One subject can serve all four streams because nothing fires it.
  zr::Subject<zr::Unit> _never;
};

// Records every call by name; the test fires the stage's streams by hand.
// Rewind fires will-rewind at once, as the real presenter does; did-rewind
// waits for the test.
class FakeStage final : public P::IStagePresenter {
 public:
  zr::Observable<zr::Unit> ObservableOnDead() const override { return dead.AsObservable(); }
  zr::Observable<zr::Unit> ObservableOnLanding() const override { return landing.AsObservable(); }
  zr::Observable<zr::Unit> ObservableOnLandingCancel() const override { return landingCancel.AsObservable(); }
  zr::Observable<zr::Unit> ObservableOnClear() const override { return clear.AsObservable(); }
  zr::Observable<zr::Unit> ObservableOnWillRewind() const override { return willRewind.AsObservable(); }
  zr::Observable<zr::Unit> ObservableOnDidRewind() const override { return didRewind.AsObservable(); }
  float FovScale() const override { return 1.f; }
  void Setup(const StageData&, bool) override { calls.push_back("Setup"); }
  void DrawStart() override { calls.push_back("DrawStart"); }
  void PlayStart(const std::vector<zr::Vector3>& path) override {
    calls.push_back("PlayStart");
    // Copied, so the test can look at the path after the line that produced it has been disposed.
    lastPath = path;
  }
  void Clear() override { calls.push_back("Clear"); }
  void GameOver() override { calls.push_back("GameOver"); }
  void Rewind() override {
    // Recorded before the event fires, so the call is already counted when a will-rewind handler
    // runs. The event is delivered inside the controller's own call to Rewind.
    calls.push_back("Rewind");
    willRewind.OnNext();
  }
  // Fires no event, in contrast to Rewind; a controller that waited for did-rewind here would wait
  // in vain.
  void RewindImmediately() override { calls.push_back("RewindImmediately"); }
  std::shared_ptr<P::IPlayerPresenter> DispatchPlayer(App::Game::Dispatcher::PlayerDispatcher&,
                                                      App::Game::Const::kPlayerType, bool, bool, bool) override {
    calls.push_back("DispatchPlayer");
    // The spawn number becomes the handle's x: the first player stands at (1, 2, 0), the second at
    // (2, 2, 0). A test can thus see from startHandlePoint whether the controller has moved on to
    // the new player.
    ++players;
    return std::make_shared<FakePlayer>(zr::Vector3(static_cast<float>(players), 2.f, 0.f));
  }

  int Count(const std::string& name) const {
    int n = 0;
    // The comparison adds 1 or 0. A name that was not called gives 0.
    for (const auto& c : calls) n += c == name;
    return n;
  }

  // Public so that a test can call OnNext on them. Delivery is immediate, so the controller's
  // reaction can be checked on the next line.
  zr::Subject<zr::Unit> dead, landing, landingCancel, clear, willRewind, didRewind;
  std::vector<std::string> calls;
  std::vector<zr::Vector3> lastPath;
  int players = 0;
};

// A line whose answers the test chooses: whether a touch starts it and
// whether lifting the finger finishes it.
struct LineScript {
  // Shared by reference with the lines, so a change takes effect even on a line that already
  // exists. Made minus disposed is the number of lines still alive.
  bool starts = true;
  bool finishes = true;
  int made = 0;
  int disposed = 0;
};

// Stands in for one drawn line and reports back through its script, which must outlive it. Touches
// arrive from the controller, and the finish goes out as the done event.
class FakeLine final : public P::IDrawLinePresenter {
 public:
  explicit FakeLine(LineScript& script) : _script(script) { ++_script.made; }
  zr::Observable<zr::Unit> ObservableDone() const override { return _done.AsObservable(); }
  // Uses the same subject as the done stream, so moving the finger signals nothing and a finish
  // signals on both.
  zr::Observable<zr::Unit> ObservableAddPoint() const override { return _done.AsObservable(); }
  std::vector<zr::Vector3> GetPath() const override { return _points; }
  // Replaces the whole path, so the start point is its first element whatever came before.
  void AddStartPoint(const zr::Vector3& p) override { _points = {p}; }
  // Adds no point of its own. A start point and one move therefore give a path of two points.
  bool TouchStart(const zr::Vector3&) override { return _script.starts; }
  void TouchMove(const zr::Vector3& p) override { _points.push_back(p); }
  void TouchEnd(const zr::Vector3&) override {
    // Fires while TouchEnd is still running, so a subscriber may dispose this line before the call
    // returns.
    if (_script.finishes) _done.OnNext();
  }
  void Dispose() override { ++_script.disposed; }

 private:
  LineScript& _script;
  zr::Subject<zr::Unit> _done;
  std::vector<zr::Vector3> _points;
};

// Ignores the stage number and hands out the fixture's data. It keeps a reference, so a test that
// assigns new stageData changes what the next Prepare gets.
class StageCreatorStub final : public App::Game::Service::IStageCreator {
 public:
  explicit StageCreatorStub(const StageData& data) : _data(data) {}
  StageData GetStageData(int) override { return _data; }

 private:
  const StageData& _data;
};

// The second argument says whether the touch landed on an interface element; the controller
// ignores such a touch on the title.
const TouchData kTouch(zr::Vector3(100, 200, 0), false);
const TouchData kTouchOnInterface(zr::Vector3(30, 900, 0), true);

// Builds the controller's surroundings once per test, while Make can be called several times to
// begin again with a new stage and controller. Time moves only through clock.Advance and stage
// events only through the fake's subjects, so each step happens at a known moment.
class ControllerTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    store.Open();
    // Puts the manual clock in place before any controller exists, so that the rewind and clear
    // timers run on it and not on real time.
    scheduler = std::make_unique<zr::ScopedScheduler>(clock);

    auto* root = zr::SceneObject::CreateIn(*scene, "InGame");
    players = root->AddComponent<App::Game::Dispatcher::PlayerDispatcher>();
    lines = root->AddComponent<App::Game::Dispatcher::DrawLineDispatcher>();
    // Called when the controller asks for a line. Every line gets the same script, so the counts
    // in it cover all the lines of a controller.
    lines->SetFactory([this](zr::Ref<App::Game::View::IDrawLineView>, const zr::Vector2&) {
      return std::make_shared<FakeLine>(lineScript);
    });
    camera = zr::SceneObject::CreateIn(*scene, "CameraRig")->AddComponent<App::Game::View::StageCameraView>();
    overlay = zr::SceneObject::CreateIn(*scene, "Overlay")->AddComponent<App::Game::View::UIOutGameView>();
    finger = zr::SceneObject::CreateIn(*scene, "Finger")->AddComponent<App::Game::View::DebugFingerView>();
    // Sound and vibration are switched on so that the clear test has something to count.
    zr::test::MakeSoundManager()->Setup(true);
    MardleLib::Helper::VibeHelper::I().Setup(true);
  }

  void TearDown() override {
    // The controller holds pointers to the scene's components and may have timers on the
    // scheduler, so it goes first and the engine last.
    controller.reset();
    scheduler.reset();
    store.Close();
    EngineTest::TearDown();
  }

  // A controller over a fresh fake stage, prepared like the stage flow
  // does: the flow's reaction to PlayStart (calling PlayStart()) included.
  void Make(bool development = false, const std::string& configJson = "{}") {
    zr::ApplicationOptions options;
    options.developmentBuild = development;
    zr::Application::Configure(options);
    // Set before the controller is built and prepared, so that the settings are there whenever it
    // reads them.
    ConfigManager::I().SetJson(configJson);
    // A new fake for each Make, so call counts and player numbers start from zero again.
    stage = std::make_shared<FakeStage>();
    controller = std::make_unique<GameController>(std::make_shared<StageCreatorStub>(stageData), nullptr, players, nullptr,
                                                  lines, nullptr, camera, overlay, finger);
    // Looks up the member when called instead of capturing the current stage.
    controller->SetStageDispatch([this](int) { return stage; });
    controller->ObservableStatus()
        .AsObservable()
        .Subscribe([this](const kInGameStatus& s) {
          // The list is not emptied by Make, so it runs on across controllers within one test.
          seen.push_back(s);
          // Answers from inside the notification, so a first touch on the title has already
          // reached Playing when TouchStart returns.
          if (s == kInGameStatus::PlayStart) controller->PlayStart();
        })
        .AddTo(flowSubscriptions);
    // Start(false) leaves the game at the title, waiting for a touch. The subscription above comes
    // first, so no status change from here on is missed.
    controller->Start(false);
    controller->Prepare(1, false, [] {});
  }

  // Title -> Playing -> a finished line -> CantTouchPlaying.
  void Ride() {
    // Works from Title and from Playing alike, so tests also use it for a second ride after a
    // rewind. It needs a script that both starts and finishes lines. The ASSERT below leaves only
    // this helper when it fails, not the calling test.
    controller->TouchStart(kTouch);
    controller->TouchMove(TouchData(zr::Vector3(120, 260, 0), false));
    controller->TouchEnd(TouchData(zr::Vector3(120, 260, 0), false));
    ASSERT_EQ(controller->status(), kInGameStatus::CantTouchPlaying);
  }

  kInGameStatus status() const { return controller->status(); }

  size_t ClearSounds() const {
    size_t n = 0;
    // Counts every play recorded so far, so callers that need a single event compare the number
    // before and after.
    for (const auto& play : zr::Audio::plays()) n += play.clip == "Clear";
    return n;
  }

  zr::test::TempStore store;
  zr::test::ScopedRecordingHaptics haptics;
  zr::ManualScheduler clock;
  // Declared after the clock it refers to, so it is destroyed before it.
  std::unique_ptr<zr::ScopedScheduler> scheduler;
  App::Game::Dispatcher::PlayerDispatcher* players = nullptr;
  App::Game::Dispatcher::DrawLineDispatcher* lines = nullptr;
  App::Game::View::StageCameraView* camera = nullptr;
  App::Game::View::UIOutGameView* overlay = nullptr;
  App::Game::View::DebugFingerView* finger = nullptr;
  LineScript lineScript;
  // Shared with the controller, so the recorded calls can be read even after the controller is
  // disposed.
  std::shared_ptr<FakeStage> stage;
  std::unique_ptr<GameController> controller;
  zr::CompositeDisposable flowSubscriptions;
  StageData stageData{"InGame", 1, 0, 0};
  std::vector<kInGameStatus> seen;
};

// The first touch does two jobs: it leaves the title, and it may begin a line in the same call. A
// touch on the interface does neither.
TEST_F(ControllerTest, FirstTouchDependsOnWhereItLandsAndWhetherALineStarts) {
  struct Case {
    const char* name;
    bool onInterface;
    bool lineStarts;
    kInGameStatus status;
    int linesAlive;  // made minus disposed
    int drawStarts;
  };
  const Case cases[] = {
      {"over a title button", true, true, kInGameStatus::Title, 0, 0},
      {"on the stage, no line", false, false, kInGameStatus::Playing, 0, 0},
      {"on the stage, a line", false, true, kInGameStatus::Playing, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the counts of the previous case; they live in the fixture and not in the controller.
    lineScript = LineScript{};
    lineScript.starts = c.lineStarts;
    Make();
    controller->TouchStart(c.onInterface ? kTouchOnInterface : kTouch);
    EXPECT_EQ(status(), c.status);
    // When TouchStart refuses, the line has already been made, so it must be disposed again: one
    // made minus one disposed gives 0.
    EXPECT_EQ(lineScript.made - lineScript.disposed, c.linesAlive);
    EXPECT_EQ(stage->Count("DrawStart"), c.drawStarts);
    // The overlay belongs to playing without a line. It is hidden on the title and goes away as
    // soon as drawing starts.
    EXPECT_EQ(overlay->sceneObject().activeSelf(), c.status == kInGameStatus::Playing && c.drawStarts == 0);
  }
}

TEST_F(ControllerTest, ALineStartsAtTheHandleAndItsEndStartsTheRide) {
  Make();
  controller->TouchStart(kTouch);
  controller->TouchMove(TouchData(zr::Vector3(120, 260, 0), false));
  controller->TouchEnd(TouchData(zr::Vector3(120, 260, 0), false));
  EXPECT_EQ(status(), kInGameStatus::CantTouchPlaying);
  ASSERT_EQ(stage->Count("PlayStart"), 1);
  ASSERT_FALSE(stage->lastPath.empty());
  // The path begins at the player's handle and not where the finger came down.
  EXPECT_EQ(stage->lastPath.front(), zr::Vector3(1, 2, 0));  // the first player's handle
  EXPECT_FALSE(finger->touching());

  // A line too short to finish leaves the status where it was.
  Make();
  // Set after Make, which is early enough because the script is read when the finger lifts.
  lineScript.finishes = false;
  controller->TouchStart(kTouch);
  controller->TouchEnd(kTouch);
  EXPECT_EQ(status(), kInGameStatus::Playing);
  EXPECT_EQ(stage->Count("PlayStart"), 0);
}

// Covers re-entry: TouchEnd fires done, the status becomes CantTouchPlaying, the listener touches,
// and that touch disposes the line, all before the first handler is finished. The path has to be
// taken from the line before the status is announced, or the stage would have nothing to play.
TEST_F(ControllerTest, AStatusListenerThatRemovesTheLineAtTheRideStartStillGivesTheStageItsPath) {
  Make();
  // Someone reacts to the ride's start with a touch, which asks for a rewind
  // and removes the line while its done event is still being handled.
  controller->ObservableStatus()
      .AsObservable()
      .Subscribe([this](const kInGameStatus& s) {
        // Reacts to this one status, so the change to Rewind that it causes does not touch again.
        if (s == kInGameStatus::CantTouchPlaying) controller->TouchStart(kTouch);
      })
      .AddTo(flowSubscriptions);
  controller->TouchStart(kTouch);
  controller->TouchMove(TouchData(zr::Vector3(120, 260, 0), false));
  controller->TouchEnd(TouchData(zr::Vector3(120, 260, 0), false));
  EXPECT_EQ(status(), kInGameStatus::Rewind);
  ASSERT_EQ(stage->Count("PlayStart"), 1);
  // Two points, the handle and the single move, show that the path survived the disposal whole.
  ASSERT_EQ(stage->lastPath.size(), 2u);
  EXPECT_EQ(stage->lastPath.front(), zr::Vector3(1, 2, 0));
}

TEST_F(ControllerTest, TouchWhileRidingAsksForARewindAndTheRewindBringsANewPlayer) {
  Make();
  Ride();
  // The ride's own line is still alive here, so the touch must raise this count by exactly one.
  const int linesBefore = lineScript.disposed;
  controller->TouchStart(kTouch);
  EXPECT_EQ(status(), kInGameStatus::Rewind);
  EXPECT_EQ(lineScript.disposed, linesBefore + 1);  // the ridden line is removed
  EXPECT_EQ(stage->Count("Rewind"), 1);

  // Further requests while rewinding are absorbed.
  controller->TouchStart(kTouch);
  // A death during the rewind must not schedule another one. The clock then passes the full delay,
  // so a timer wrongly started here would show up as a second Rewind.
  stage->dead.OnNext();
  clock.Advance(GameController::kAutoRewindSeconds + 1);
  EXPECT_EQ(stage->Count("Rewind"), 1);

  // The rewind ends only when the test says so. Then the controller returns to Playing, asks the
  // stage for a second player and takes over its handle, from which the next line will start.
  stage->didRewind.OnNext();
  EXPECT_EQ(status(), kInGameStatus::Playing);
  EXPECT_EQ(stage->players, 2);
  EXPECT_EQ(controller->startHandlePoint(), zr::Vector3(2, 2, 0));
  EXPECT_TRUE(overlay->sceneObject().activeSelf());
}

TEST_F(ControllerTest, DeathRewindsByItselfOnlyWithAutoRewind) {
  struct Case {
    const char* config;
    bool rewinds;
  };
  // An empty configuration behaves like auto_rewind 1, so the rewind has to be switched off
  // explicitly.
  const Case cases[] = {{"{}", true}, {R"({"auto_rewind": 1})", true}, {R"({"auto_rewind": 0})", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config);
    Make(false, c.config);
    Ride();
    stage->dead.OnNext();
    EXPECT_EQ(stage->Count("GameOver"), 1);
    EXPECT_EQ(status(), kInGameStatus::CantTouchPlaying);  // death alone changes nothing
    // Stops 0.1 s short of the delay; the next 0.2 s step ends 0.1 s past it, which pins the
    // moment from both sides.
    clock.Advance(GameController::kAutoRewindSeconds - 0.1);
    EXPECT_EQ(stage->Count("Rewind"), 0);
    clock.Advance(0.2);
    EXPECT_EQ(stage->Count("Rewind"), c.rewinds ? 1 : 0);
    EXPECT_EQ(status(), c.rewinds ? kInGameStatus::Rewind : kInGameStatus::CantTouchPlaying);
    // Without auto-rewind the next touch still asks for it.
    controller->TouchStart(kTouch);
    EXPECT_EQ(status(), kInGameStatus::Rewind);
    // One in both cases: after an automatic rewind the touch is absorbed, otherwise it causes the
    // only rewind.
    EXPECT_EQ(stage->Count("Rewind"), 1);
  }
}

TEST_F(ControllerTest, ATouchBeforeTheAutoRewindCancelsTheTimer) {
  Make();
  Ride();
  stage->dead.OnNext();
  controller->TouchStart(kTouch);
  EXPECT_FALSE(controller->hasPendingAutoRewind());
  stage->didRewind.OnNext();
  // A new ride is needed before time passes: a leftover timer firing now would rewind a ride in
  // which nobody has died.
  Ride();
  clock.Advance(GameController::kAutoRewindSeconds + 1);
  EXPECT_EQ(stage->Count("Rewind"), 1);  // the old timer did not rewind the new ride
  EXPECT_EQ(status(), kInGameStatus::CantTouchPlaying);
}

TEST_F(ControllerTest, LandingStopsTheTimerAndLandingCancelStartsItAgain) {
  Make();
  Ride();
  stage->dead.OnNext();
  // Part of the 2 s delay has gone when the player lands. The further second would take an
  // uncancelled timer to 2.5 s and past its end.
  clock.Advance(1.5);
  stage->landing.OnNext();
  EXPECT_FALSE(controller->hasPendingAutoRewind());
  clock.Advance(1.0);
  EXPECT_EQ(stage->Count("Rewind"), 0);

  stage->landingCancel.OnNext();
  EXPECT_TRUE(controller->hasPendingAutoRewind());
  // A fresh 2 s, not what was left of the first timer.
  clock.Advance(GameController::kAutoRewindSeconds - 0.1);
  // A timer that had merely been paused would have 0.5 s left and would have fired by now.
  EXPECT_EQ(stage->Count("Rewind"), 0);
  clock.Advance(0.2);
  EXPECT_EQ(stage->Count("Rewind"), 1);

  // Leaving the goal while a rewind runs starts nothing.
  stage->landingCancel.OnNext();
  // The status is Rewind at this point, so leaving the goal must not schedule a further one.
  EXPECT_FALSE(controller->hasPendingAutoRewind());
}

// The same clear event is sent in three statuses. It counts in Playing and while riding, but in a
// rewind it must cause no stage call, sound, vibration or status change.
TEST_F(ControllerTest, ClearCountsOnlyWhilePlayingOrRiding) {
  struct Case {
    const char* name;
    int ridesThenRewind;  // 0: clear in Playing; 1: in CantTouchPlaying; 2: in Rewind
    bool clears;
  };
  const Case cases[] = {{"playing", 0, true}, {"riding", 1, true}, {"rewinding", 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frames(11);  // past the effect player's window, so each case's clear is heard
    Make();
    // This touch leaves the title in place; calling PlayStart directly then gives Playing without
    // a line having been drawn.
    controller->TouchStart(kTouchOnInterface);
    controller->PlayStart();
    if (c.ridesThenRewind >= 1) Ride();
    // A touch during the ride asks for the rewind, and did-rewind is not fired, so the status
    // stays Rewind.
    if (c.ridesThenRewind >= 2) controller->TouchStart(kTouch);
    // Sounds and vibrations of earlier cases are still on record, so only the difference counts.
    const size_t sounds = ClearSounds();
    const size_t vibes = haptics.played().size();
    stage->clear.OnNext();
    EXPECT_EQ(stage->Count("Clear"), c.clears ? 1 : 0);
    EXPECT_EQ(ClearSounds() - sounds, c.clears ? 1u : 0u);
    ASSERT_EQ(haptics.played().size() - vibes, c.clears ? 1u : 0u);
    if (c.clears) {
      EXPECT_EQ(haptics.played().back(), zr::services::HapticFeedback::Success);
    }
    if (!c.clears) {
      EXPECT_EQ(status(), kInGameStatus::Rewind);
      continue;
    }
    EXPECT_EQ(status(), kInGameStatus::WillClear);
    EXPECT_FALSE(overlay->sceneObject().activeSelf());
    // The status waits in WillClear for kWillClearSeconds, checked 0.1 s before and 0.1 s after
    // the end.
    clock.Advance(GameController::kWillClearSeconds - 0.1);
    EXPECT_EQ(status(), kInGameStatus::WillClear);
    clock.Advance(0.2);
    EXPECT_EQ(status(), kInGameStatus::Clear);
  }
}

// Skip goes through WillClear and its timer from each of the five statuses, even when the stage is
// already clear. The switch brings a fresh controller to the wanted status first.
TEST_F(ControllerTest, SkipClearsFromAnyStatus) {
  for (const auto start : {kInGameStatus::Title, kInGameStatus::Playing, kInGameStatus::CantTouchPlaying,
                           kInGameStatus::Rewind, kInGameStatus::Clear}) {
    SCOPED_TRACE(zr::Enum::Name(start));
    Make();
    switch (start) {
      case kInGameStatus::Playing:
        // A refused line leaves the game in Playing. The script is set back afterwards because
        // later rounds share it and Ride needs lines that start.
        lineScript.starts = false;
        controller->TouchStart(kTouch);
        lineScript.starts = true;
        break;
      case kInGameStatus::CantTouchPlaying:
        Ride();
        break;
      case kInGameStatus::Rewind:
        Ride();
        controller->TouchStart(kTouch);
        break;
      case kInGameStatus::Clear:
        controller->Skip();
        // One second is enough to pass the clear delay.
        clock.Advance(1);
        break;
      default:
        break;
    }
    ASSERT_EQ(status(), start);
    // Reaching the Clear status has already called Clear once, so the check is for one more and
    // not for a total of 1.
    const int clears = stage->Count("Clear");
    controller->Skip();
    EXPECT_EQ(status(), kInGameStatus::WillClear);
    EXPECT_EQ(stage->Count("Clear"), clears + 1);
    clock.Advance(1);
    EXPECT_EQ(status(), kInGameStatus::Clear);
  }
}

// The rewind ends (did-rewind) between the skip and its clear timer: the skip
// must still reach Clear, and no fresh rider is placed on a cleared stage.
TEST_F(ControllerTest, SkipDuringARewindStillClearsWhenTheRewindEnds) {
  Make();
  Ride();
  controller->TouchStart(kTouch);
  ASSERT_EQ(status(), kInGameStatus::Rewind);
  // Taken after the ride and before the skip, so a player placed by the did-rewind event would
  // show as a difference.
  const int players = stage->players;
  controller->Skip();
  ASSERT_EQ(status(), kInGameStatus::WillClear);
  stage->didRewind.OnNext();
  EXPECT_EQ(status(), kInGameStatus::WillClear);
  EXPECT_EQ(stage->players, players);
  clock.Advance(1);
  EXPECT_EQ(status(), kInGameStatus::Clear);
  // The first touch gave one Playing. A second would mean that the end of the rewind had
  // overridden the skip for a moment, which the final status alone would not reveal.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), kInGameStatus::Playing), 1) << "only the first Playing";
}

TEST_F(ControllerTest, DevelopmentBuildWithClearModeOffRetriesInsteadOfClearing) {
  struct Case {
    bool development;
    bool withClear;
    kInGameStatus status;
  };
  // Retry needs both conditions: a development build and clear mode switched off. With the mode
  // off in an ordinary build, the stage is cleared as usual.
  const Case cases[] = {{false, false, kInGameStatus::WillClear},
                        {true, true, kInGameStatus::WillClear},
                        {true, false, kInGameStatus::Retry}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("development ") + (c.development ? "on" : "off") + ", clear mode " +
                 (c.withClear ? "on" : "off"));
    auto& playing = PlayingDataManager::I();
    // The manager only offers a toggle, so the current mode is compared first; toggling blindly
    // would depend on what the previous case left.
    if (playing.WithClear() != c.withClear) playing.ToggleClearMode();
    Make(c.development);
    Ride();
    stage->clear.OnNext();
    EXPECT_EQ(status(), c.status);
    EXPECT_EQ(stage->Count("Clear"), c.status == kInGameStatus::Retry ? 0 : 1);
    clock.Advance(1);
    // The clock moves on in the Retry case too, to show that no clear timer was started behind it.
    EXPECT_EQ(status(), c.status == kInGameStatus::Retry ? kInGameStatus::Retry : kInGameStatus::Clear);
  }
  // The manager is a shared instance, so clear mode is switched back on for the tests that follow.
  if (!PlayingDataManager::I().WithClear()) PlayingDataManager::I().ToggleClearMode();
}

TEST_F(ControllerTest, SkinChangeResetsTheStageWithoutRewindEvents) {
  Make();
  // Id 3 appears further down as Flag4, so the ids start one lower than the numbers in the flag
  // names.
  App::Core::Data::UserDataHelper::SetSelectedSkinId(App::Core::Const::Define::kSkinBody::Flag, 3);
  Ride();
  // Forgets the changes that led into the ride, so that an empty list afterwards speaks for
  // ChangeSkin alone.
  seen.clear();
  controller->ChangeSkin();
  EXPECT_EQ(stage->Count("RewindImmediately"), 1);
  EXPECT_EQ(stage->Count("Rewind"), 0);
  EXPECT_EQ(stage->players, 2);
  EXPECT_EQ(controller->startHandlePoint(), zr::Vector3(2, 2, 0));
  EXPECT_EQ(PlayingDataManager::I().FlagType(), App::Game::Const::kFlagType::Flag4);
  EXPECT_TRUE(seen.empty());  // no status change at all
  // The status stays where the ride left it, although the stage was reset and a second player
  // placed.
  EXPECT_EQ(status(), kInGameStatus::CantTouchPlaying);
}

TEST_F(ControllerTest, PrepareWritesTheLookBeforeTheStageAndSpawnsOnePlayer) {
  Make();
  // Prepare again for a stage with another look, noting what the playing
  // state says at the moment the stage is spawned.
  auto& playing = PlayingDataManager::I();
  // Deliberately different from what the next stage asks for. If Prepare wrote the look after
  // spawning, these old values would be noted instead.
  playing.SetLocation(App::Game::Const::kLocation::Sky_1);
  playing.SetFloor(App::Game::Const::kFloorType::Water);
  App::Game::Const::kLocation locationAtSpawn{};
  App::Game::Const::kFloorType floorAtSpawn{};
  stage = std::make_shared<FakeStage>();
  // Runs at the moment the controller asks for the stage, which is when a real stage would read
  // its look.
  controller->SetStageDispatch([&](int) {
    locationAtSpawn = playing.Location();
    floorAtSpawn = playing.Floor();
    return stage;
  });
  // Assigned in place, so the creator stub hands it out at the next Prepare. Its look values come
  // out below as Poison and no floor.
  stageData = StageData{"InGame", 2, 5, -1};
  bool called = false;
  controller->Prepare(2, false, [&] { called = stage->players == 1; });
  EXPECT_TRUE(called);  // the player exists when the callback runs
  EXPECT_EQ(locationAtSpawn, App::Game::Const::kLocation::Poison);
  EXPECT_EQ(floorAtSpawn, App::Game::Const::kFloorType::None);
  // Setup has to come before DispatchPlayer, so that the player is placed on a stage that is
  // ready.
  EXPECT_EQ(stage->calls.front(), "Setup");
  EXPECT_EQ(stage->Count("DispatchPlayer"), 1);
  EXPECT_EQ(controller->startHandlePoint(), zr::Vector3(1, 2, 0));
  EXPECT_EQ(status(), kInGameStatus::Title);
}

TEST_F(ControllerTest, StandAloneStartPlaysAtOnceAndTheLocatorSeesTheController) {
  int located = 0;
  // Registered before Start, which is the call that announces the controller.
  App::Core::Service::GameServiceLocator::AddOnLocatedGameController([&] { ++located; });
  ConfigManager::I().SetJson("{}");
  stage = std::make_shared<FakeStage>();
  controller = std::make_unique<GameController>(std::make_shared<StageCreatorStub>(stageData), nullptr, players, nullptr,
                                                lines, nullptr, camera, overlay, finger);
  controller->SetStageDispatch([this](int) { return stage; });
  // Start(true) needs neither a touch nor a stage flow: this test subscribes no listener that
  // would call PlayStart, and still the game is in Playing afterwards.
  controller->Start(true);
  EXPECT_EQ(located, 1);
  EXPECT_EQ(App::Core::Service::GameServiceLocator::GetGameController(), controller.get());
  EXPECT_EQ(status(), kInGameStatus::Playing);
  EXPECT_TRUE(overlay->sceneObject().activeSelf());

  controller->Dispose();
  // Dispose takes the controller out of the locator, so nobody can fetch a pointer to it once it
  // is gone.
  EXPECT_EQ(App::Core::Service::GameServiceLocator::GetGameController(), nullptr);
}

// Death and skip each ask for something timed. Five seconds is beyond both delays, so an unchanged
// WillClear and no Rewind mean that neither timer outlived Dispose.
TEST_F(ControllerTest, DisposeStopsPendingTimers) {
  Make();
  Ride();
  stage->dead.OnNext();
  controller->Skip();
  controller->Dispose();
  clock.Advance(5);
  EXPECT_EQ(stage->Count("Rewind"), 0);
  EXPECT_EQ(status(), kInGameStatus::WillClear);
}

}  // namespace
