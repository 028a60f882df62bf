/*
 * Checks the playing state manager: who is notified when a field changes, how cycling steps
 * through enum values, how stage and retry counts move, and what a new manager holds. Most tests
 * build a fresh manager per case, so the expected values lean on its construction defaults. Tables
 * of small lambdas let one test body drive fields of different types. The last test instead uses
 * the shared instance, because the stage data reads its look from there, and puts the changed
 * fields back afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "game/data/PlayingDataManager.h"
#include "game/data/StageData.h"

namespace {

using App::Core::Manager::PlayingDataManager;
using namespace App::Game::Const;
using App::Core::Const::kCoinDrawStatus;

// Counts the notifications of one observable field.
struct ObservableCase {
  // writeCurrent has to write the construction default, since each case starts from a new manager;
  // a changed default would make it a real change and break the count.
  std::string name;
  std::function<zr::Disposable(PlayingDataManager&, int&)> subscribe;
  std::function<void(PlayingDataManager&)> writeCurrent;  // the value it already holds
  std::function<void(PlayingDataManager&)> writeOther;
};

// The inner lambda takes its value as auto so that one counter fits every field type. It holds n
// by reference, so the caller's integer must outlive the subscription.
std::vector<ObservableCase> ObservableCases() {
  auto counter = [](int& n) { return [&n](const auto&) { ++n; }; };
  return {
      {"Floor", [=](PlayingDataManager& p, int& n) { return p.ObservableFloor().Subscribe(counter(n)); },
       [](PlayingDataManager& p) { p.SetFloor(kFloorType::Water); },
       [](PlayingDataManager& p) { p.SetFloor(kFloorType::None); }},
      {"Location", [=](PlayingDataManager& p, int& n) { return p.ObservableLocation().Subscribe(counter(n)); },
       [](PlayingDataManager& p) { p.SetLocation(kLocation::Sky_1); },
       [](PlayingDataManager& p) { p.SetLocation(kLocation::Shirokuro); }},
      {"HandleType", [=](PlayingDataManager& p, int& n) { return p.ObservableHandleType().Subscribe(counter(n)); },
       [](PlayingDataManager& p) { p.SetHandleType(kHandleType::Bar); },
       [](PlayingDataManager& p) { p.SetHandleType(kHandleType::Rocket); }},
      {"FovScale", [=](PlayingDataManager& p, int& n) { return p.ObservableFovScale().Subscribe(counter(n)); },
       [](PlayingDataManager& p) { p.SetFovScale(1.0f); }, [](PlayingDataManager& p) { p.SetFovScale(1.2f); }},
      {"NeedShowFinger",
       [=](PlayingDataManager& p, int& n) { return p.ObservableNeedShowFinger().Subscribe(counter(n)); },
       [](PlayingDataManager& p) { p.SetNeedShowFinger(false); },
       [](PlayingDataManager& p) { p.ToggleNeedShowFinger(); }},
      {"HasNewFlagSkin",
       [=](PlayingDataManager& p, int& n) { return p.ObservableHasNewFlagSkin().Subscribe(counter(n)); },
       [](PlayingDataManager& p) { p.SetHasNewFlagSkin(false); },
       [](PlayingDataManager& p) { p.SetHasNewFlagSkin(true); }},
  };
}

TEST(PlayingData, ObservableFieldsDeliverAtOnceAndOnlyOnChange) {
  for (const auto& c : ObservableCases()) {
    SCOPED_TRACE(c.name);
    PlayingDataManager p;
    int n = 0;
    // The count goes 1 on subscribing, stays 1 after the equal write and reaches 2 after the
    // different one. The subscription is disposed while n is still alive.
    auto sub = c.subscribe(p, n);
    EXPECT_EQ(n, 1) << "a new subscriber gets the current value at once";
    c.writeCurrent(p);
    EXPECT_EQ(n, 1) << "writing the value it holds notifies nobody";
    c.writeOther(p);
    EXPECT_EQ(n, 2);
    sub.Dispose();
  }
}

TEST(PlayingData, LateSubscriberSeesTheFloorAlreadySet) {
  PlayingDataManager p;
  p.SetFloor(kFloorType::Lava);
  std::vector<kFloorType> seen;
  auto sub = p.ObservableFloor().Subscribe([&](const kFloorType& v) { seen.push_back(v); });
  // Exactly one entry is expected: the default Water, replaced before subscribing, must not be
  // delivered.
  EXPECT_EQ(seen, std::vector<kFloorType>{kFloorType::Lava});
}

TEST(PlayingData, CoinRedrawIsAPulseEveryTime) {
  PlayingDataManager p;
  std::vector<kCoinDrawStatus> seen;
  auto sub = p.OnChangeCoinDrawStatus().Subscribe([&](const kCoinDrawStatus& v) { seen.push_back(v); });
  seen.clear();  // the current None
  // Two equal requests in a row must both be heard. Each sends its status and then falls back to
  // None; without that reset the second would equal the held value and, as with the other
  // observable fields, notify nobody.
  p.RedrawCoinText(true);
  p.RedrawCoinText(true);
  p.RedrawCoinText(false);
  EXPECT_EQ(seen, (std::vector<kCoinDrawStatus>{kCoinDrawStatus::UpdateWithAnimation, kCoinDrawStatus::None,
                                                kCoinDrawStatus::UpdateWithAnimation, kCoinDrawStatus::None,
                                                kCoinDrawStatus::UpdateNoAnimation, kCoinDrawStatus::None}));
}

// Cycling: the next defined member, else the first. Each case starts from a
// value reached by cycling (plain fields have no setter) and expects one more
// step to land on `after`.
struct CycleCase {
  std::string name;
  int stepsToStart;  // Change calls from construction to the start value
  // Read as the enum's integer value. It equals stepsToStart where cycling begins at 0 and moves
  // up by one each time; the Floor None row begins at -1 instead.
  int expectedStart;
  int after;
  std::function<void(PlayingDataManager&)> change;
  std::function<int(const PlayingDataManager&)> read;
  // Optional: an empty std::function tests false and is skipped. It runs before the steps, for a
  // start value that cycling does not reach.
  std::function<void(PlayingDataManager&)> prepare = nullptr;
};

// For Location, 18 changes lead from 0 to 18 and the 19th wraps to 0, while the row from 3 to 4
// checks an ordinary step. Floor wraps from 7 to 0 and not to None at -1, so None is left by
// cycling but not entered at the wrap.
TEST(PlayingData, CyclingWrapsToTheFirstMember) {
  const std::vector<CycleCase> cases = {
      {"Location Shirokuro->Sky_1", 18, 18, 0, [](auto& p) { p.ChangeLocation(); },
       [](auto& p) { return static_cast<int>(p.Location()); }},
      {"Location Simple->Lava", 3, 3, 4, [](auto& p) { p.ChangeLocation(); },
       [](auto& p) { return static_cast<int>(p.Location()); }},
      {"Floor Shirokuro->Water", 7, 7, 0, [](auto& p) { p.ChangeFloor(); },
       [](auto& p) { return static_cast<int>(p.Floor()); }},
      {"Floor None->Water", 0, -1, 0, [](auto& p) { p.ChangeFloor(); },
       [](auto& p) { return static_cast<int>(p.Floor()); }, [](auto& p) { p.SetFloor(kFloorType::None); }},
      {"PlayerSkin Prisoner->Male", 25, 25, 0, [](auto& p) { p.ChangePlayerSkin(); },
       [](auto& p) { return static_cast<int>(p.PlayerType()); }},
      {"HandleSpeed VeryFast->Normal", 2, 2, 0, [](auto& p) { p.ChangeHandleSpeed(); },
       [](auto& p) { return static_cast<int>(p.HandleSpeed()); }},
      {"HandleType Unko->Bar", 11, 11, 0, [](auto& p) { p.ChangeHandleType(); },
       [](auto& p) { return static_cast<int>(p.HandleType()); }},
      {"Goal Soft->Flag", 4, 4, 0, [](auto& p) { p.ChangeGoal(); }, [](auto& p) { return static_cast<int>(p.Goal()); }},
      {"Camera Orthographic->Normal", 2, 2, 0, [](auto& p) { p.ChangeCameraPosition(); },
       [](auto& p) { return static_cast<int>(p.CameraPosition()); }},
      {"LineColor Red->Pink", 2, 2, 0, [](auto& p) { p.ChangeLineColor(); },
       [](auto& p) { return static_cast<int>(p.LineColorType()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayingDataManager p;
    if (c.prepare) c.prepare(p);
    for (int i = 0; i < c.stepsToStart; ++i) c.change(p);
    // Checks the start first, so an added or removed enum member fails here and not as a puzzling
    // wrap result. A failure ends the whole test, leaving the later rows unrun.
    ASSERT_EQ(c.read(p), c.expectedStart);
    c.change(p);
    EXPECT_EQ(c.read(p), c.after);
  }
}

TEST(PlayingData, CyclingAnObservableNotifiesItsSubscribers) {
  PlayingDataManager p;
  std::vector<kFloorType> seen;
  auto sub = p.ObservableFloor().Subscribe([&](const kFloorType& v) { seen.push_back(v); });
  p.ChangeFloor();
  // Water is the value delivered on subscribing; only Electro comes from the change.
  EXPECT_EQ(seen, (std::vector<kFloorType>{kFloorType::Water, kFloorType::Electro}));
}

// Stage number and retry bookkeeping.
TEST(PlayingData, StageAndRetryOperations) {
  struct Case {
    std::string name;
    std::function<void(PlayingDataManager&)> run;
    int stageNo;
    bool isRetry;
    int retryCount;
  };
  // Changing the stage with PrevStage or NextStage forgets earlier retries: in the NextStage row
  // the retry made at stage 2 is dropped and only the three at stage 3 count. PrevStage does not
  // go below 1, and the lowest int shows that the limit has to be applied without subtracting
  // first, which would overflow a signed int.
  const std::vector<Case> cases = {
      {"PrevStage at 1 stays at 1", [](auto& p) { p.SetStage(1); p.Retry(); p.PrevStage(); }, 1, false, 0},
      {"PrevStage at 0 gives 1", [](auto& p) { p.SetStage(0); p.PrevStage(); }, 1, false, 0},
      {"PrevStage at the lowest int gives 1", [](auto& p) { p.SetStage(std::numeric_limits<int>::min()); p.PrevStage(); }, 1, false, 0},
      {"PrevStage at 5 gives 4", [](auto& p) { p.SetStage(5); p.Retry(); p.PrevStage(); }, 4, false, 0},
      {"Retry three times after NextStage", [](auto& p) { p.SetStage(2); p.Retry(); p.NextStage(); p.Retry(); p.Retry(); p.Retry(); }, 3, true, 3},
      {"CancelRetry keeps the stage", [](auto& p) { p.SetStage(7); p.Retry(); p.Retry(); p.CancelRetry(); }, 7, false, 0},
      {"SetStage_Debug jumps", [](auto& p) { p.SetStage_Debug(42); }, 42, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayingDataManager p;
    c.run(p);
    EXPECT_EQ(p.StageNo(), c.stageNo);
    EXPECT_EQ(p.IsRetry(), c.isRetry);
    EXPECT_EQ(p.RetryCount(), c.retryCount);
  }
}

TEST(PlayingData, ConstructionValues) {
  PlayingDataManager p;
  EXPECT_TRUE(p.WithClear());
  // Toggling once from the default true must give false, which also shows that the getter follows
  // the stored mode.
  p.ToggleClearMode();
  EXPECT_FALSE(p.WithClear());
  EXPECT_EQ(p.StageNo(), 0);
  EXPECT_EQ(p.Floor(), kFloorType::Water);
  EXPECT_EQ(p.FovScale(), 1.0f);
  EXPECT_FALSE(p.UseRecord());
  EXPECT_FALSE(p.IsFirstLaunch());
}

// Development builds read the stage look from the playing state, so looks
// picked in the debug panel survive stage changes.
TEST(PlayingData, StageDataLookFollowsThePlayingStateInDevelopmentBuilds) {
  // This instance is shared with the rest of the test program, so the two fields changed here are
  // saved first. The checks below are EXPECT and not ASSERT, so a failure still reaches the lines
  // that restore them.
  auto& playing = PlayingDataManager::I();
  const auto savedLocation = playing.Location();
  const auto savedFloor = playing.Floor();
  playing.SetLocation(kLocation::Castle);
  playing.SetFloor(kFloorType::None);
  // The last two numbers are the record's own location 2 and floor 4, both different from the
  // Castle and None set above, so each result shows which source was read.
  const StageData record{"InGame", 3, 2, 4};

  for (const bool dev : {false, true}) {
    SCOPED_TRACE(dev ? "development" : "release");
    zr::ApplicationOptions options;
    options.developmentBuild = dev;
    // The record was built before this call, so the getters must look at the build kind each time
    // they are called and not once at construction.
    zr::Application::Configure(options);
    EXPECT_EQ(record.GetLocationType(), dev ? static_cast<int>(kLocation::Castle) : 2);
    EXPECT_EQ(record.GetFloorType(), dev ? -1 : 4);
  }
  playing.SetLocation(savedLocation);
  playing.SetFloor(savedFloor);
}

}  // namespace
