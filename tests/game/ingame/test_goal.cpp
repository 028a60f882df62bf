/*
 * Checks how an attempt ends: a ring that fills while a body keeps still, and the goal models that
 * react to an arrival, a countdown and a clear. The countdown tests build a small ring by hand and
 * step it frame by frame. The goal tests spawn the real goal template, choose its looks through
 * PlayingDataManager and call the views directly. That manager is shared by the tests, so those
 * that change a type in it set the default back at the end. Both fixtures register the engine and
 * game components before they create anything.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/GameComponents.h"
#include "game/data/PlayingDataManager.h"
#include "game/ingame/const/TagsAndLayers.h"
#include "game/ingame/view/ClearCounterView.h"
#include "game/ingame/view/GoalViews.h"
#include "support/EngineFixture.h"
#include "support/StoreFixture.h"

namespace {

using namespace App::Game::Const;
namespace Tag = InspectorData::Tag;
using App::Core::Manager::PlayingDataManager;
using App::Game::View::ClearCounterView;
using App::Game::View::GoalSimpleView;
using App::Game::View::GoalView;

// Spawns goals from the template and finds their parts by path, so renaming a child in the
// template breaks these helpers. The development switch is set to off both before and after each
// test, because one test turns it on and the others expect arrivals and countdown looks to work.
class GoalTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    zr::RegisterEngineComponents(zr::ComponentRegistry::Instance());
    ziprail::RegisterGameComponents(zr::ComponentRegistry::Instance());
    ziprail::test::SetDevelopmentBuild(false);
  }
  void TearDown() override {
    ziprail::test::SetDevelopmentBuild(false);
    EngineTest::TearDown();
  }

  zr::SceneObject* SpawnGoal() {
    auto* goal = zr::Instantiate("Stage/Parts/Goal");
    // ASSERT_NE cannot be used in a function that returns a value, so a failed spawn is reported
    // here and null is still returned.
    EXPECT_NE(goal, nullptr);
    return goal;
  }
  static GoalView* Flag(zr::SceneObject& goal) {
    return goal.transform().Find("Flag")->sceneObject().GetComponent<GoalView>();
  }
  static zr::Renderer* Cloth(zr::SceneObject& goal) {
    return goal.transform().Find("Flag/Holder/Model/Flag")->sceneObject().GetComponent<zr::Renderer>();
  }
  static std::shared_ptr<zr::Material> ClothLook(zr::SceneObject& goal) {
    const auto& slots = Cloth(goal)->sharedMaterials();
    // The cloth is the fifth material slot of the flag's renderer. With fewer slots this gives
    // null, which makes a comparison fail where indexing would read past the end.
    return slots.size() > 4 ? slots[4] : nullptr;
  }
  static std::string Numbered(const std::string& prefix, int i) {
    // Pads to two digits as the asset names do: 1 gives Flag01 and 12 gives Flag12.
    return prefix + (i < 10 ? "0" : "") + std::to_string(i);
  }
};

// ---------------------------------------------------------------- the countdown

class ClearCounterTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    zr::RegisterEngineComponents(zr::ComponentRegistry::Instance());
    ziprail::RegisterGameComponents(zr::ComponentRegistry::Instance());
    auto* root = zr::SceneObject::Create("ClearCounter");
    ring = zr::SceneObject::Create("Ring");
    ring->transform().SetParent(&root->transform(), false);
    ring->AddComponent<zr::MeshRenderer>()->SetSharedMaterial(zr::Material::Load("Materials/CountdownRing"));
    counter = root->AddComponent<ClearCounterView>();
    counter->_visibleObject = ring;
    counter->_renderer = ring->GetComponent<zr::Renderer>();
    // Tied to the counter's own disposables, so the subscription ends with the counter.
    counter->ObservableOnFill().Subscribe([this] { ++fills; }).AddTo(counter->Disposables());
    Frames(1);
  }
  // The arc runs opposite to curAmount: it is 360 when the ring is empty and 0 when it is full,
  // while curAmount grows from 0.
  float Arc() { return ring->GetComponent<zr::Renderer>()->material()->GetFloat("_Arc2"); }

  zr::SceneObject* ring = nullptr;
  ClearCounterView* counter = nullptr;
  int fills = 0;
};

// Frames are 1/60 s: a 2 s countdown is 120 frames of stillness.
TEST_F(ClearCounterTest, FillsAfterExactlyTheDurationOfStillnessAndRestartsOnMovement) {
  struct Case {
    std::string name;
    std::vector<bool> moving;  // per frame before the last stretch of stillness
    int fillFrame;             // the frame (counted from the start) that raises the event
  };
  std::vector<bool> slideAfterOneAndAHalf(90, false);
  slideAfterOneAndAHalf.push_back(true);
  const std::vector<Case> cases = {
      {"still from the start", {}, 120},
      {"a slide after 1.5 s starts again from zero", slideAfterOneAndAHalf, 91 + 120},
      {"moving for a second first", std::vector<bool>(60, true), 60 + 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fills = 0;
    int frame = 0;
    bool moving = false;
    // The callback answers whether the body is still. It reads moving by reference, so the value
    // set before each Frames call is the one that frame sees.
    counter->StartCount(2.0f, [&] { return !moving; });
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_FLOAT_EQ(Arc(), 360.f) << "empty";
    // Runs up to the frame before the expected fill. The event may not come in any of these, and
    // the ring must hide on moving frames and show again on still ones.
    for (; frame < c.fillFrame - 1; ++frame) {
      // Frames past the end of the list count as still, which is why the first case can leave its
      // list empty.
      moving = frame < static_cast<int>(c.moving.size()) && c.moving[static_cast<size_t>(frame)];
      Frames(1);
      ASSERT_EQ(fills, 0) << "frame " << frame + 1;
      EXPECT_EQ(ring->activeSelf(), !moving) << "frame " << frame + 1;
      if (moving) {
        EXPECT_EQ(counter->curAmount(), 0.f);
      }
    }
    moving = false;
    Frames(1);
    EXPECT_EQ(fills, 1);
    EXPECT_FALSE(counter->isFilling());
    EXPECT_FALSE(ring->activeSelf()) << "hidden when full";
    EXPECT_NEAR(Arc(), 0.f, 0.01f) << "full";
    // Half a second more of stillness, to show that a full counter does not raise the event again.
    Frames(30);
    EXPECT_EQ(fills, 1) << "once";
  }
}

// The counter hangs over the body it follows from the count's start, and
// goes on following it while the ring shows.
TEST_F(ClearCounterTest, HangsOverTheFollowedBody) {
  auto* hips = zr::SceneObject::Create("Hips");
  hips->transform().SetPosition({3.f, -1.f, 0.5f});
  counter->_followTarget = hips;
  counter->_followHeight = 0.75f;
  // Checked before any frame runs, so StartCount itself has to place the counter: -1 plus the
  // height of 0.75 gives y = -0.25.
  counter->StartCount(2.0f, [] { return true; });
  EXPECT_NEAR((counter->transform().position() - zr::Vector3(3.f, -0.25f, 0.5f)).magnitude(), 0.f, 1e-5f);
  hips->transform().SetPosition({2.f, 0.f, 0.f});
  Frames(1);
  EXPECT_NEAR((counter->transform().position() - zr::Vector3(2.f, 0.75f, 0.f)).magnitude(), 0.f, 1e-5f);
}

TEST_F(ClearCounterTest, StartCountWhileCountingKeepsTheRunningCountdown) {
  counter->StartCount(2.0f, [] { return true; });
  Frames(60);
  // Had the second call taken effect, its test would report movement and empty the ring. Instead
  // the ring is at 180 of 360 after 60 of 120 frames, and the fill still comes on frame 120.
  counter->StartCount(10.0f, [] { return false; });  // ignored: neither the duration nor the test
  EXPECT_TRUE(counter->isFilling());
  EXPECT_NEAR(counter->curAmount(), 180.f, 0.01f);
  Frames(59);
  EXPECT_EQ(fills, 0);
  Frames(1);
  EXPECT_EQ(fills, 1);
}

TEST_F(ClearCounterTest, StopCountHidesTheRingAndRaisesNothing) {
  EXPECT_FALSE(ring->activeSelf()) << "hidden before any countdown";
  counter->StartCount(2.0f, [] { return true; });
  Frames(60);
  counter->StopCount();
  EXPECT_FALSE(ring->activeSelf());
  // Twice the 60 frames that were left, so a countdown that was only hidden would have filled by
  // now.
  Frames(120);
  EXPECT_EQ(fills, 0);
  // A new countdown starts from zero.
  counter->StartCount(1.0f, [] { return true; });
  EXPECT_FLOAT_EQ(counter->curAmount(), 0.f);
  Frames(60);
  EXPECT_EQ(fills, 1);
}

// ------------------------------------------------------------------- the goal

TEST_F(GoalTest, TheGoalTemplateTagsItsLandingAreaAndBase) {
  // Every goal kind must carry the goal tag on its root and a separate tag on its Base child, so
  // that code comparing tags can tell the landing area from the base under it.
  auto* goal = SpawnGoal();
  for (const char* kind : {"Flag", "Tower", "Meat", "Woman", "Soft"}) {
    SCOPED_TRACE(kind);
    const auto* t = goal->transform().Find(kind);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->sceneObject().CompareTag(Tag::Goal));
    const auto* base = t->Find("Base");
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->sceneObject().CompareTag(Tag::GoalBottom));
  }
}

// The type is changed after the goal is spawned, so a live goal has to follow it. There are five
// models, so type 5 wraps to Flag and 7 to Meat. All active children are collected, which also
// catches a previous model left showing.
TEST_F(GoalTest, SwitcherShowsTheGoalModelOfTheGoalTypeModuloTheirCount) {
  auto* goal = SpawnGoal();
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "Flag"}, {1, "Tower"}, {2, "Meat"}, {3, "Woman"}, {4, "Soft"}, {5, "Flag"}, {7, "Meat"},
  };
  for (const auto& [type, shown] : cases) {
    SCOPED_TRACE(type);
    PlayingDataManager::I().SetGoal(static_cast<kGoalType>(type));
    std::vector<std::string> active;
    for (int i = 0; i < goal->transform().childCount(); ++i) {
      const auto& child = goal->transform().GetChild(i)->sceneObject();
      if (child.activeSelf()) active.push_back(child.name());
    }
    EXPECT_EQ(active, std::vector<std::string>{shown});
  }
  PlayingDataManager::I().SetGoal(kGoalType::Flag);
}

TEST_F(GoalTest, FlagAndCountdownLooksFollowTheFlagTypeModuloTheirCount) {
  auto* goal = SpawnGoal();
  auto* flag = Flag(*goal);
  ASSERT_NE(flag, nullptr);
  // Twelve looks numbered from 1: type 12 wraps to look 1, and 25 leaves a remainder of 1, which
  // is look 2.
  const std::vector<std::pair<int, int>> cases = {{0, 1}, {5, 6}, {11, 12}, {12, 1}, {13, 2}, {25, 2}};
  for (const auto& [type, look] : cases) {
    SCOPED_TRACE(type);
    PlayingDataManager::I().SetFlagType(static_cast<kFlagType>(type));
    const auto normal = zr::Material::Load(Numbered("Materials/GoalFlag/Flag", look));
    const auto counting = zr::Material::Load(Numbered("Materials/GoalFlag/FlagClear", look));
    EXPECT_EQ(flag->flagMaterial(), normal);
    EXPECT_EQ(flag->flagClearMaterial(), counting);
    // This compares pointers, so the cloth must use the very material that Load returns and not a
    // copy with the same look.
    EXPECT_EQ(ClothLook(*goal), normal);
    flag->CountDownStart();
    EXPECT_EQ(ClothLook(*goal), counting);
    flag->CountDownCancel();
    EXPECT_EQ(ClothLook(*goal), normal);
  }
  PlayingDataManager::I().SetFlagType(kFlagType::Flag1);
}

TEST_F(GoalTest, ParticleLooksFollowTheGoalParticleTypeModuloTheirCount) {
  // One goal serves all cases, so the renderer has to follow each change of type. The looks wrap
  // after twelve: type 14 leaves a remainder of 2 and shows look 3.
  auto* goal = SpawnGoal();
  auto* particles = goal->transform().Find("Flag/ClearParticles")->sceneObject().GetComponent<zr::Renderer>();
  for (const auto& [type, look] :
       std::vector<std::pair<int, int>>{{0, 1}, {4, 5}, {11, 12}, {12, 1}, {14, 3}}) {
    SCOPED_TRACE(type);
    PlayingDataManager::I().SetGoalParticleType(static_cast<kGoalParticleType>(type));
    EXPECT_EQ(particles->sharedMaterial(),
              zr::Material::Load(Numbered("Materials/GoalParticle/Particle", look)));
  }
  PlayingDataManager::I().SetGoalParticleType(kGoalParticleType::Particle1);
}

// The flag greets the first arrival of an attempt; a rewind starts a new
// attempt, a game over leaves nothing to greet.
TEST_F(GoalTest, ArrivalAnimationPlaysOncePerAttempt) {
  struct Case {
    std::string steps;  // h: hit, r: rewind, g: game over
    int reached;
  };
  // In hgrh the first hit counts, the game over closes the attempt, the rewind opens a new one and
  // the last hit makes two. In ghh nothing counts, as no rewind follows the game over. Two rewinds
  // in a row change no more than one does.
  const std::vector<Case> cases = {
      {"h", 1}, {"hhh", 1}, {"hrh", 2}, {"ghh", 0}, {"hgrh", 2}, {"grh", 1}, {"rrh", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    auto* goal = SpawnGoal();
    auto* flag = Flag(*goal);
    for (char s : c.steps) {
      if (s == 'h') flag->OnHitHuman(nullptr, zr::Vector3());
      if (s == 'r') flag->Rewind(0.5f);
      if (s == 'g') flag->GameOver();
    }
    EXPECT_EQ(flag->reachedCount(), c.reached);
    // Removed at once so that no goal from an earlier case is in the scene for the next.
    zr::DestroyImmediate(goal);
  }
}

TEST_F(GoalTest, ArrivalStartsTheReachedAnimationAndClearTheClearOne) {
  auto* goal = SpawnGoal();
  auto* flag = Flag(*goal);
  auto* animator = goal->transform().Find("Flag/Holder/Model")->sceneObject().GetComponent<zr::Animator>();
  ASSERT_NE(animator, nullptr);
  Frames(2);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
  flag->OnHitHuman(nullptr, zr::Vector3());
  // A fifth of a second, which leaves time for the animator to go from Idle into Reached. After 60
  // more frames it must have returned by itself, with no call from here.
  Frames(12);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Reached"));
  Frames(60);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle")) << "back to waving";

  auto* particles =
      goal->transform().Find("Flag/ClearParticles")->sceneObject().GetComponent<zr::ParticleSystem>();
  flag->Clear();
  Frames(1);
  EXPECT_FALSE(particles->isPlaying()) << "the particles wait a tenth of a second";
  // A tenth of a second is 6 frames. One frame after Clear the particles must still be waiting,
  // and after 13 they must be playing.
  Frames(12);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Clear"));
  EXPECT_TRUE(particles->isPlaying());
}

TEST_F(GoalTest, DevelopmentBuildsSkipTheArrivalAndTheCountdownLook) {
  ziprail::test::SetDevelopmentBuild(true);
  auto* goal = SpawnGoal();
  auto* flag = Flag(*goal);
  const auto normal = ClothLook(*goal);
  flag->OnHitHuman(nullptr, zr::Vector3());
  EXPECT_EQ(flag->reachedCount(), 0);
  // The arrival is marked as already played though nothing was counted, so later hits in this
  // attempt are passed over as well.
  EXPECT_TRUE(flag->alreadyAnimation());
  flag->CountDownStart();
  // Compared with the look taken before the countdown, since here CountDownStart must leave the
  // cloth alone.
  EXPECT_EQ(ClothLook(*goal), normal);
  auto* particles =
      goal->transform().Find("Flag/ClearParticles")->sceneObject().GetComponent<zr::ParticleSystem>();
  flag->Clear();
  Frames(10);
  EXPECT_TRUE(particles->isPlaying()) << "the clear is the same";
}

TEST_F(GoalTest, PlainGoalsPlayTheirParticlesAtOnceOnAClear) {
  auto* goal = SpawnGoal();
  // Chosen before the view is used, so that the tower is the model being shown when its particles
  // are asked to play.
  PlayingDataManager::I().SetGoal(kGoalType::Tower);
  auto* tower = goal->transform().Find("Tower");
  auto* view = tower->sceneObject().GetComponent<GoalSimpleView>();
  ASSERT_NE(view, nullptr);
  auto* particles = tower->Find("ClearParticles")->sceneObject().GetComponent<zr::ParticleSystem>();
  view->CountDownStart();
  view->Clear();
  // No frame runs between Clear and this check: unlike the flag, a plain goal has no delay before
  // its particles.
  EXPECT_TRUE(particles->isPlaying());
  PlayingDataManager::I().SetGoal(kGoalType::Flag);
}

}  // namespace
