/*
 * Drives the stage presenter through a real stage dispatcher and checks what reaches the stage's
 * objects, the goal and the player. Recorder components write the calls they receive into one
 * shared log, while a scripted player lets a test raise landings, clears and deaths by hand. A
 * typical test calls Spawn, then Setup if the stage data or clear mode matters, then Count to
 * subscribe, then SpawnPlayer, because the later steps all use the presenter that Spawn stores.
 * Time moves only when a test runs frames or seconds, so whatever is checked before that happened
 * synchronously. The remaining tests cover how the dispatchers and the debug stage creator choose
 * a stage or player template.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/rx/Timer.h"
#include "game/GameComponents.h"
#include "game/data/PlayingDataManager.h"
#include "game/ingame/dispatcher/PlayerDispatcher.h"
#include "game/ingame/dispatcher/StageDispatcher.h"
#include "game/ingame/presenter/PlayerPresenter.h"
#include "game/ingame/presenter/StagePresenter.h"
#include "game/ingame/service/StageCreator.h"
#include "game/ingame/view/HumanBodyViews.h"
#include "game/ingame/view/IGoalView.h"
#include "game/ingame/view/IStageObjectView.h"
#include "game/ingame/view/StageView.h"
#include "game/ingame/view/TutorialFingerView.h"
#include "support/EngineFixture.h"

namespace {

using namespace App::Game;
using App::Core::Manager::PlayingDataManager;

// Writes "<object>:<call>" for every lifecycle call it receives.
class RecordingStageObject : public zr::Component, public View::IStageObjectView {
  ZR_COMPONENT(RecordingStageObject)

 public:
  // Borrowed from the fixture, which must outlive the component. While it is null, calls are
  // dropped silently.
  std::vector<std::string>* log = nullptr;

  void OnHitHuman(View::IHumanBlowAwayView*, const zr::Vector3&) override { Write("OnHitHuman"); }
  void DrawStart() override { Write("DrawStart"); }
  void PlayStart() override { Write("PlayStart"); }
  // Keeps the first three characters of the six-decimal text, so 0.5f becomes "0.500000" and is
  // logged as "Rewind(0.5)". That is enough for durations below ten with one decimal; 0.25 would
  // be logged as 0.2.
  void Rewind(float duration) override { Write("Rewind(" + std::to_string(duration).substr(0, 3) + ")"); }
  void DidRewind() override { Write("DidRewind"); }
  void Clear() override { Write("Clear"); }
  void GameOver() override { Write("GameOver"); }

 private:
  void Write(const std::string& call) {
    if (log) log->push_back(sceneObject().name() + ":" + call);
  }
};

// Stands in for the goal's countdown ring.
class RecordingGoal : public zr::Component, public View::IGoalView {
  ZR_COMPONENT(RecordingGoal)

 public:
  // Unlike the stage object recorder, this one writes without a null check, so the log has to be
  // assigned before the presenter can reach the goal. Spawn does that in the same statement that
  // adds the component.
  std::vector<std::string>* log = nullptr;
  void CountDownStart() override { log->push_back("Goal:CountDownStart"); }
  void CountDownCancel() override { log->push_back("Goal:CountDownCancel"); }
};

// A player whose happenings the test raises by hand (the real rider's
// judgement is tested with the player presenter): it keeps the spawned
// object, says where its handle is, and clears when its landing countdown
// runs out unless cancelled.
class ScriptedPlayer final : public Presenter::IPlayerPresenter {
 public:
  // Holds references rather than raw pointers, since the view object can be destroyed while a test
  // still keeps the player. A template without a "Handle" child uses its own root as the handle.
  explicit ScriptedPlayer(zr::SceneObject& viewObject) : _viewObject(viewObject.ref()) {
    zr::Transform* handle = viewObject.transform().Find("Handle");
    _handle = handle ? handle->sceneObject().ref() : viewObject.ref();
  }
  // The timer callback captures this, so a countdown still running must end before the subjects it
  // fires are gone.
  ~ScriptedPlayer() override { _countDown.Dispose(); }

  zr::Observable<zr::Unit> ObservableOnLanding() const override { return _landing.AsObservable(); }
  zr::Observable<zr::Unit> ObservableOnLandingCancel() const override {
    return _landingCancel.AsObservable();
  }
  zr::Observable<zr::Unit> ObservableOnClear() const override { return _clear.AsObservable(); }
  zr::Observable<zr::Unit> ObservableOnDead() const override { return _dead.AsObservable(); }
  // Falls back to the zero vector once the handle object no longer exists, so a late call does not
  // dereference a dead object.
  zr::Vector3 HandlePosition() const override {
    return _handle ? _handle->transform().position() : zr::Vector3();
  }
  zr::Ref<zr::SceneObject> CameraFollowed() const override { return _handle; }
  void SetNeedWallFall(bool flg) override { _needWallFall = flg; }
  void SetIsImmortal(bool flg) override { _isImmortal = flg; }
  void DrawStart() override {}
  void PlayStart(const std::vector<zr::Vector3>& path) override { _path = path; }
  // Restarts rather than stacks: the previous timer is dropped first, so two landings in a row
  // cannot clear twice through two timers. A duration of zero or less raises the clear inside this
  // call, before it returns; 2.0 raises it only after two seconds of engine time. The requested
  // value is stored first, so a test can read it in both cases.
  void StartLandingCountDown(float duration) override {
    _countDown.Dispose();
    _lastCountDown = duration;
    if (duration <= 0.0f) return _clear.OnNext();
    _countDown = zr::Rx::Timer(duration).Subscribe([this] { _clear.OnNext(); });
  }
  void Clear() override { _isClear = true; }
  // A rewind ends the landing countdown, otherwise its clear could still arrive while the stage is
  // going back to the start.
  void Rewind(float) override { _countDown.Dispose(); }
  // May be called repeatedly; the flag makes later calls return at once. The view is destroyed
  // only if it still exists, as the engine may already have removed it along with its parent.
  void Dispose() override {
    if (_disposed) return;
    _disposed = true;
    _countDown.Dispose();
    if (auto* view = _viewObject.get()) zr::Destroy(view);
  }

  void FireLanding() { _landing.OnNext(); }
  // The timer is stopped before the cancel is announced, so subscribers react to a player that can
  // no longer clear from the cancelled landing.
  void FireLandingCancel() {
    _countDown.Dispose();
    _landingCancel.OnNext();
  }
  void FireClear() { _clear.OnNext(); }
  void FireDead() { _dead.OnNext(); }

  bool needWallFall() const { return _needWallFall; }
  bool isImmortal() const { return _isImmortal; }
  bool isClear() const { return _isClear; }
  bool isDisposed() const { return _disposed; }
  float lastCountDown() const { return _lastCountDown; }
  const std::vector<zr::Vector3>& path() const { return _path; }
  const zr::Ref<zr::SceneObject>& viewObject() const { return _viewObject; }

 private:
  zr::Subject<zr::Unit> _landing, _landingCancel, _clear, _dead;
  zr::Ref<zr::SceneObject> _viewObject, _handle;
  std::vector<zr::Vector3> _path;
  zr::Disposable _countDown;
  // The negative start value means no countdown was requested yet, which keeps it apart from the
  // 0.0 that an immediate clear passes.
  float _lastCountDown = -1.0f;
  bool _needWallFall = false, _isImmortal = false, _isClear = false, _disposed = false;
};

// Builds a small scene, an "InGame" root with both dispatchers and a stage container below it, and
// offers the steps the tests are composed of. The presenter, log, counters and subscriptions are
// shared by those steps, so a test that spawns more than once has to reset whatever it wants to
// count afresh.
class StagePresenterTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    zr::RegisterEngineComponents(zr::ComponentRegistry::Instance());
    ziprail::RegisterGameComponents(zr::ComponentRegistry::Instance());
    // The floor view shows the hazard of the current floor type.
    PlayingDataManager::I().SetFloor(Const::kFloorType::Water);

    auto* root = zr::SceneObject::Create("InGame");
    container = zr::SceneObject::Create("StageContainer", &root->transform());
    stageDispatcher = root->AddComponent<Dispatcher::StageDispatcher>();
    // The container is assigned by hand here because the dispatcher is added in code and not
    // loaded with its field filled in.
    stageDispatcher->_container = container;
    playerDispatcher = root->AddComponent<Dispatcher::PlayerDispatcher>();
    // With this factory the player dispatcher wraps the spawned object in a scripted player. A
    // test that wants the real rider sets an empty factory before it dispatches.
    playerDispatcher->SetFactory([](zr::SceneObject& o) { return std::make_shared<ScriptedPlayer>(o); });
  }

  // Spawns the stage, puts recorders on some of its objects before the
  // stage's first frame, then runs that frame.
  void Spawn(int frameNo = 1, bool withGoal = false) {
    presenter = std::dynamic_pointer_cast<Presenter::StagePresenter>(stageDispatcher->Dispatch(frameNo));
    // A fatal assertion leaves only this helper and not the calling test, so after a failed
    // dispatch the test goes on with an empty presenter.
    ASSERT_TRUE(presenter);
    // Takes the last child, not the first, so that the newest stage is found even if an earlier
    // one is still in the container when a test spawns again.
    stage = container->transform().GetChild(container->transform().childCount() - 1)->sceneObject().ref();
    for (const char* path : {".", "Floor/Hazards/Water", "Floor/Hazards/Electro", "Platforms/Platform1",
                             "Obstacle", "Hidden/Inside"})
      Record(path);
    if (withGoal) stage->transform().Find("Goal")->sceneObject().AddComponent<RecordingGoal>()->log = &log;
    Frames(1);
  }

  // Accepts "." for the stage root, the special path "Hidden/Inside", which is built here, or a
  // path that must exist in the template, since the result of Find is dereferenced unchecked.
  void Record(const std::string& path) {
    zr::SceneObject* target = stage.get();
    if (path == "Hidden/Inside") {
      // An object below an inactive one when the stage starts.
      auto* hidden = zr::SceneObject::Create("Hidden", &stage->transform());
      // Deactivated before the child and its recorder are added, so the recorder is never active
      // in the hierarchy, although its own object is not switched off.
      hidden->SetActive(false);
      target = zr::SceneObject::Create("Inside", &hidden->transform());
    } else if (path != ".") {
      target = &stage->transform().Find(path)->sceneObject();
    }
    target->AddComponent<RecordingStageObject>()->log = &log;
  }

  // Needs Spawn first, and the scripted factory still in place: with another kind of player the
  // cast gives null and the expectation fails. It uses EXPECT because a gtest ASSERT cannot be
  // used in a function that returns a value.
  std::shared_ptr<ScriptedPlayer> SpawnPlayer() {
    auto player = std::dynamic_pointer_cast<ScriptedPlayer>(
        presenter->DispatchPlayer(*playerDispatcher, Const::kPlayerType::Male, false, false, false));
    EXPECT_TRUE(player);
    return player;
  }

  struct Counts {
    int dead = 0, landing = 0, landingCancel = 0, clear = 0, willRewind = 0, didRewind = 0;
  };
  // Subscribes to the presenter held at this moment. After another Spawn it has to be called
  // again, with the old subscriptions disposed and the counters reset, as calling it twice on one
  // presenter would count each event double.
  void Count() {
    subs.push_back(presenter->ObservableOnDead().Subscribe([this] { ++counts.dead; }));
    subs.push_back(presenter->ObservableOnLanding().Subscribe([this] { ++counts.landing; }));
    subs.push_back(presenter->ObservableOnLandingCancel().Subscribe([this] { ++counts.landingCancel; }));
    subs.push_back(presenter->ObservableOnClear().Subscribe([this] { ++counts.clear; }));
    subs.push_back(presenter->ObservableOnWillRewind().Subscribe([this] { ++counts.willRewind; }));
    subs.push_back(presenter->ObservableOnDidRewind().Subscribe([this] { ++counts.didRewind; }));
  }

  // The subscriptions go first because their callbacks write into this fixture, then the
  // presenter, and only then the engine whose objects the presenter works with.
  void TearDown() override {
    for (auto& s : subs) s.Dispose();
    presenter.reset();
    EngineTest::TearDown();
  }

  zr::SceneObject* container = nullptr;
  Dispatcher::StageDispatcher* stageDispatcher = nullptr;
  Dispatcher::PlayerDispatcher* playerDispatcher = nullptr;
  std::shared_ptr<Presenter::StagePresenter> presenter;
  // A reference and not a pointer, so it can tell that the stage was destroyed when another one
  // replaces it.
  zr::Ref<zr::SceneObject> stage;
  std::vector<std::string> log;
  Counts counts;
  std::vector<zr::Disposable> subs;
};

std::vector<std::string> Expected(const std::string& call) {
  // Hierarchy order of the active recorders: the root, the shown floor
  // hazard, a platform, the obstacle. Not the hidden hazard (inactive by the
  // floor view) and not the object below the inactive one.
  std::vector<std::string> out;
  // For example, Expected("Clear") gives Stage1:Clear, Water:Clear, Platform1:Clear,
  // Obstacle:Clear. The list fits only stage 1 with the water floor chosen in SetUp; another frame
  // number or floor type would change the names.
  for (const char* name : {"Stage1", "Water", "Platform1", "Obstacle"}) out.push_back(std::string(name) + ":" + call);
  return out;
}

TEST_F(StagePresenterTest, LifecycleReachesEveryActiveStageObjectInHierarchyOrder) {
  struct Case {
    std::string name;
    std::function<void(Presenter::StagePresenter&)> call;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"DrawStart", [](auto& p) { p.DrawStart(); }, "DrawStart"},
      {"PlayStart", [](auto& p) { p.PlayStart({zr::Vector3(0, 1, 0), zr::Vector3(1, 1, 0)}); }, "PlayStart"},
      {"Clear", [](auto& p) { p.Clear(); }, "Clear"},
      {"GameOver", [](auto& p) { p.GameOver(); }, "GameOver"},
      {"Rewind", [](auto& p) { p.Rewind(); }, "Rewind(0.5)"},
      {"RewindImmediately", [](auto& p) { p.RewindImmediately(); }, "DidRewind"},
  };
  Spawn();
  // No frames run between the cases, so the delayed end of Rewind cannot slip into the log. The
  // RewindImmediately case therefore starts with that rewind still pending, and must still log
  // exactly one DidRewind per object.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    c.call(*presenter);
    EXPECT_EQ(log, Expected(c.expected));
  }
}

// Checks that the presenter forwards to the player as well as to the stage objects: the path
// arrives unchanged, point by point, and the clear sets the player's flag.
TEST_F(StagePresenterTest, LifecycleReachesThePlayerInTheRightOrder) {
  Spawn();
  auto player = SpawnPlayer();
  const std::vector<zr::Vector3> path = {zr::Vector3(0, 5, 0), zr::Vector3(2, 1, 0)};
  presenter->PlayStart(path);
  EXPECT_EQ(player->path(), path);
  presenter->Clear();
  EXPECT_TRUE(player->isClear());
}

TEST_F(StagePresenterTest, LandingCountdownFollowsTheImmediateClearSwitch) {
  struct Case {
    bool immediate;
    float countDown;
    int clearsAtOnce;
  };
  // With immediate clear the presenter asks for a countdown of 0.0, which the scripted player
  // answers by clearing inside the call, so one clear is counted straight after the landing.
  // Without it the countdown is 2.0 seconds, and as no time passes here, the count stays 0 and the
  // presenter is not yet clear.
  for (const Case c : {Case{true, 0.0f, 1}, Case{false, 2.0f, 0}}) {
    SCOPED_TRACE(c.immediate ? "immediate clear" : "countdown");
    log.clear();
    counts = {};
    // Both rounds share one fixture, so the first round's subscriptions are dropped before a new
    // presenter is counted; log and counters were emptied for the same reason.
    for (auto& s : subs) s.Dispose();
    subs.clear();
    Spawn(1, true);
    presenter->Setup(Const::StageData{"InGame", 1, 0, 0}, c.immediate);
    Count();
    auto player = SpawnPlayer();
    player->FireLanding();
    EXPECT_EQ(counts.landing, 1);
    EXPECT_EQ(player->lastCountDown(), c.countDown);
    EXPECT_EQ(counts.clear, c.clearsAtOnce);
    EXPECT_EQ(presenter->isClear(), c.clearsAtOnce == 1);
    // The goal is told to start its ring.
    EXPECT_NE(std::find(log.begin(), log.end(), "Goal:CountDownStart"), log.end());
  }
}

TEST_F(StagePresenterTest, LandingCancelStopsTheGoalRing) {
  Spawn(1, true);
  presenter->Setup(Const::StageData{}, false);
  Count();
  auto player = SpawnPlayer();
  player->FireLanding();
  // Drops the ring's start from the landing, so that the log must then hold the cancel and nothing
  // else.
  log.clear();
  player->FireLandingCancel();
  EXPECT_EQ(counts.landingCancel, 1);
  EXPECT_EQ(log, std::vector<std::string>{"Goal:CountDownCancel"});
  Frames(150);  // longer than the countdown: a cancelled countdown never clears
  EXPECT_EQ(counts.clear, 0);
}

TEST_F(StagePresenterTest, AfterTheClearThePlayersHappeningsAreIgnored) {
  struct Case {
    std::string name;
    std::function<void(ScriptedPlayer&)> fire;
    std::function<int(const Counts&)> count;
  };
  const std::vector<Case> cases = {
      {"dead", [](auto& p) { p.FireDead(); }, [](const Counts& c) { return c.dead; }},
      {"landing", [](auto& p) { p.FireLanding(); }, [](const Counts& c) { return c.landing; }},
      {"landing cancel", [](auto& p) { p.FireLandingCancel(); }, [](const Counts& c) { return c.landingCancel; }},
  };
  Spawn();
  presenter->Setup(Const::StageData{}, true);
  Count();
  auto player = SpawnPlayer();
  // Puts the presenter into its cleared state without a landing, so the landing counters are still
  // zero when the cases below fire.
  player->FireClear();
  ASSERT_EQ(counts.clear, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.fire(*player);
    EXPECT_EQ(c.count(counts), 0);
  }
  // It stays cleared for the next player too.
  auto next = SpawnPlayer();
  // The cleared state belongs to the presenter and not to the player, so a freshly dispatched
  // player's death is swallowed too.
  next->FireDead();
  EXPECT_EQ(counts.dead, 0);
}

// The counterpart of the test above: the same death, raised without a clear before it, has to get
// through. Without this check, a presenter that never reported deaths would pass.
TEST_F(StagePresenterTest, DeathBeforeTheClearIsReported) {
  Spawn();
  Count();
  auto player = SpawnPlayer();
  player->FireDead();
  EXPECT_EQ(counts.dead, 1);
}

TEST_F(StagePresenterTest, RewindImmediatelyResetsWithoutEvents) {
  Spawn();
  Count();
  auto player = SpawnPlayer();
  // Copied before the rewind, so the test can still ask afterwards whether the object exists.
  const auto playerObject = player->viewObject();
  log.clear();
  presenter->RewindImmediately();
  EXPECT_EQ(log, Expected("DidRewind"));
  EXPECT_TRUE(player->isDisposed());
  // Gives a delayed end the time to show itself; the zero counters below would prove little if
  // checked at once.
  Frames(60);
  EXPECT_EQ(counts.willRewind, 0);
  EXPECT_EQ(counts.didRewind, 0);
  EXPECT_FALSE(playerObject) << "the player object is gone";
}

TEST_F(StagePresenterTest, RewindAnnouncesAtOnceAndEndsHalfASecondLater) {
  Spawn();
  Count();
  auto player = SpawnPlayer();
  log.clear();
  presenter->Rewind();
  EXPECT_EQ(counts.willRewind, 1);
  EXPECT_EQ(counts.didRewind, 0);
  EXPECT_FALSE(player->isDisposed()) << "the rider glides back first";
  // The two runs bracket the half second: after 0.4 seconds the rewind must still be going on, and
  // after 0.6 in total it must have ended, once.
  engine->RunSeconds(0.4f);
  EXPECT_EQ(counts.didRewind, 0);
  engine->RunSeconds(0.2f);
  EXPECT_EQ(counts.didRewind, 1);
  EXPECT_TRUE(player->isDisposed());
  // All four recorders hear Rewind before the first one hears DidRewind, which makes eight entries
  // in a fixed order.
  std::vector<std::string> expected = Expected("Rewind(0.5)");
  const auto did = Expected("DidRewind");
  expected.insert(expected.end(), did.begin(), did.end());
  EXPECT_EQ(log, expected);
}

// With the real rider: every body part glides back to its pose at the ride's
// start over the half second, and only then is the player object replaced.
TEST_F(StagePresenterTest, TheRiderGlidesBackBeforeThePlayerIsReplaced) {
  Spawn();
  Count();
  // An empty factory brings back the dispatcher's own player, which is why the cast below is to
  // the real presenter.
  playerDispatcher->SetFactory({});
  auto player = std::dynamic_pointer_cast<Presenter::PlayerPresenter>(
      presenter->DispatchPlayer(*playerDispatcher, Const::kPlayerType::Male, false, false, false));
  ASSERT_TRUE(player);
  Frames(2);
  const auto object = player->viewObject();
  zr::Transform* hips = object->transform().Find("Rider/Hips");
  ASSERT_NE(hips, nullptr);
  presenter->PlayStart({zr::Vector3(0, 5, 0), zr::Vector3(2, 1, 0)});
  // Taken after PlayStart and before the fall, since this is the pose the glide has to return to.
  const zr::Vector3 start = hips->position();
  object->GetComponentInChildren<View::HumanSimpleBodyView>()->Fall();
  engine->RunSeconds(0.6f);
  ASSERT_GT((hips->position() - start).magnitude(), 0.2f) << "he dropped onto the platform below";

  presenter->Rewind();
  // Stops shortly before the half second is over. The hips were more than 0.2 away, and now they
  // must be within 0.1 but not yet exactly at the start, which tells a glide from a jump. The
  // object is asserted to be alive first because the hips pointer belongs to it.
  engine->RunSeconds(0.45f);
  ASSERT_TRUE(object) << "still gliding";
  EXPECT_GT((hips->position() - start).magnitude(), 1e-4f);
  EXPECT_LT((hips->position() - start).magnitude(), 0.1f);
  EXPECT_EQ(counts.didRewind, 0);
  engine->RunSeconds(0.1f);
  EXPECT_EQ(counts.didRewind, 1);
  EXPECT_TRUE(player->isDisposed());
  Frames(1);
  EXPECT_FALSE(object) << "replaced once back at the start";
}

TEST_F(StagePresenterTest, DisposeCancelsAPendingRewind) {
  Spawn();
  Count();
  SpawnPlayer();
  presenter->Rewind();
  presenter->Dispose();
  // Twice the rewind's length, so an end that was still scheduled would have been counted by now.
  engine->RunSeconds(1.0f);
  EXPECT_EQ(counts.didRewind, 0);
}

TEST_F(StagePresenterTest, PlayerStandsAtTheStageStart) {
  Spawn();
  auto player = SpawnPlayer();
  const zr::Vector3 start = stage->transform().Find("PlayerPosition")->position();
  EXPECT_EQ(player->HandlePosition(), start);
  EXPECT_EQ(stage->transform().Find("PlayerPosition/Dummy"), nullptr) << "the authoring preview is removed";
  // Stage 1 keeps the neutral scale; the test with the placed "Stage2" expects 1.05, so the value
  // depends on the stage.
  EXPECT_FLOAT_EQ(presenter->FovScale(), 1.0f);
}

TEST_F(StagePresenterTest, TutorialFingerShowsUntilTheRideAndAfterEveryRewind) {
  for (const int frameNo : {1, 2}) {
    SCOPED_TRACE(frameNo);
    presenter = std::dynamic_pointer_cast<Presenter::StagePresenter>(stageDispatcher->Dispatch(frameNo));
    ASSERT_TRUE(presenter);
    Frames(1);
    // The first child is the current stage only because the frame above let the previous round's
    // stage disappear.
    auto* stageObject = &container->transform().GetChild(0)->sceneObject();
    auto* finger = stageObject->GetComponentInChildren<View::TutorialFingerView>(true);
    // Only stage 1 carries the finger. For stage 2 its absence is the whole check, and the loop
    // moves on.
    ASSERT_EQ(finger != nullptr, frameNo == 1);
    if (!finger) continue;
    EXPECT_TRUE(finger->sceneObject().activeSelf());
    presenter->PlayStart({});
    EXPECT_FALSE(finger->sceneObject().activeSelf());
    presenter->RewindImmediately();
    EXPECT_TRUE(finger->sceneObject().activeSelf());
  }
}

// ------------------------------------------------------------ the dispatcher

TEST(StageDispatcherNames, PlaceholderNameGivesTheFrameNumber) {
  struct Case {
    std::string name;
    int frameNo;
  };
  // What follows the first five characters must be digits only, and the prefix itself is not
  // compared, so "Other3" gives 3. "Stage007" gives 7 as leading zeros do not matter, while
  // "Stage-3" gives -1 and not -3. Names with nothing left after the cut, such as "Stage" or the
  // empty one, give -1 as well.
  const std::vector<Case> cases = {
      {"Stage2", 2}, {"Stage12", 12}, {"Stage007", 7}, {"Other3", 3},  // the first five characters are dropped
      {"Stage", -1}, {"Stage-3", -1}, {"StageX", -1},   {"Stage2 (1)", -1}, {"", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Dispatcher::StageDispatcher::FrameNoFromName(c.name), c.frameNo);
  }
  EXPECT_EQ(Dispatcher::StageDispatcher::TemplatePath(12), "Stage/Stage12");
}

TEST_F(StagePresenterTest, NegativeFrameNumberKeepsThePlacedStage) {
  zr::SceneObject::Create("Stage2", &container->transform());
  zr::SceneObject::Create("Leftover", &container->transform());
  // With -1 the frame number is read from the placeholder's name, so "Stage2" leads to the
  // template of stage 2.
  auto p = stageDispatcher->Dispatch(-1);
  ASSERT_TRUE(p);
  Frames(1);
  ASSERT_EQ(container->transform().childCount(), 1) << "the placeholder and every other child are gone";
  auto* spawned = &container->transform().GetChild(0)->sceneObject();
  EXPECT_EQ(spawned->name(), "Stage2");
  // The placeholder was created as a bare object, so finding a stage view shows that this is a
  // spawned template and not the placeholder kept under the same name.
  EXPECT_NE(spawned->GetComponent<View::StageView>(), nullptr);
  EXPECT_EQ(spawned->transform().localPosition(), zr::Vector3::zero);
  EXPECT_FLOAT_EQ(p->FovScale(), 1.05f);
}

TEST_F(StagePresenterTest, DispatchReplacesThePreviousStage) {
  ASSERT_TRUE(stageDispatcher->Dispatch(1));
  ASSERT_TRUE(stageDispatcher->Dispatch(3));
  // The replaced stage may stay in the container until a frame has run, so the children are
  // counted only after it.
  Frames(1);
  ASSERT_EQ(container->transform().childCount(), 1);
  EXPECT_EQ(container->transform().GetChild(0)->sceneObject().name(), "Stage3");
}

// Frame numbers come from the downloaded stage list. One without a template
// must still give a playable stage: without a presenter no player is spawned
// and the first rewind request never ends, with the overlay hidden.
TEST_F(StagePresenterTest, FrameNumberWithoutATemplatePlaysTheFirstStage) {
  // Covers a number above the templates, zero, and the largest int. Zero is not treated like a
  // negative number: the container holds no placeholder to read, and stage 1 is expected.
  for (const int frameNo : {999, 0, std::numeric_limits<int>::max()}) {
    SCOPED_TRACE(frameNo);
    auto p = stageDispatcher->Dispatch(frameNo);
    ASSERT_NE(p, nullptr);
    Frames(1);
    ASSERT_EQ(container->transform().childCount(), 1);
    EXPECT_EQ(container->transform().GetChild(0)->sceneObject().name(), "Stage1");
  }
}

TEST_F(StagePresenterTest, PlayerTemplateIndexUsesThePrisonerForTheJailbreakSkin) {
  using Dispatcher::PlayerDispatcher;
  using Const::kPlayerType;
  // The flag matters only for the male type, which moves from 0 to 25; the ninja keeps index 1
  // even with it set.
  EXPECT_EQ(PlayerDispatcher::TemplateIndex(kPlayerType::Male, true), 25);
  EXPECT_EQ(PlayerDispatcher::TemplateIndex(kPlayerType::Male, false), 0);
  EXPECT_EQ(PlayerDispatcher::TemplateIndex(kPlayerType::Ninja, true), 1);
}

}  // namespace

namespace {

TEST_F(StagePresenterTest, PlayerSpawnsUnderTheTopmostObjectWithItsOptions) {
  Spawn();
  struct Case {
    bool needWallFall, isImmortal;
  };
  // Exactly one option is on in each case, and they swap between the cases, so passing the two
  // flags in the wrong order would fail.
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    auto player = std::dynamic_pointer_cast<ScriptedPlayer>(presenter->DispatchPlayer(
        *playerDispatcher, Const::kPlayerType::Ninja, c.needWallFall, c.isImmortal, true));
    ASSERT_TRUE(player);
    EXPECT_EQ(player->needWallFall(), c.needWallFall);
    EXPECT_EQ(player->isImmortal(), c.isImmortal);
    ASSERT_TRUE(player->viewObject());
    EXPECT_EQ(player->viewObject()->transform().parent(), &playerDispatcher->transform().root());
  }
}

TEST(DebugStageCreator, PicksFromItsListOrKeepsThePlacedStage) {
  using Const::StageData;
  struct Case {
    int debugStageNo;
    int frameNo;
  };
  // The debug number counts from 1: 1 picks the first entry (11), 2 the second (12), and 3, past
  // the end of the two, gives the first again. Zero and below give -1, the frame number with which
  // the stage dispatcher keeps the placed stage.
  const std::vector<Case> cases = {{1, 11}, {2, 12}, {3, 11}, {0, -1}, {-4, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.debugStageNo);
    Service::DebugStageCreator creator;
    creator._DebugStageDataList = {StageData{"InGame", 11, 0, 0}, StageData{"InGame", 12, 0, 0}};
    // Frame 5 appears in no expected result, so an answer taken from this field instead of the
    // list would be noticed.
    creator._DebugStageData = StageData{"InGame", 5, 0, 0};
    creator._DebugStageNo = c.debugStageNo;
    EXPECT_EQ(creator.GetStageData(99).StageFrameNo, c.frameNo) << "the stage number argument is ignored";
  }
}

}  // namespace
