/*
 * Asks the engine's scene manager to load, unload and switch scenes, then checks which scenes and
 * objects are left. The fixture registers three scenes that build one root object apiece, and it
 * notes loads and unloads as strings in the order they are announced. Requests are carried out by
 * a frame, so the tests run Frames(1) between a request and its checks. The later tests cover
 * lookups, a scene that does not exist and objects created in the middle of an unload.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "support/EngineFixture.h"
#include "support/HookedComponent.h"

namespace zr {
namespace {

using test::EngineTest;
using test::Hooked;

class ScenesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& sm = engine->scenes();
    // The builder copies the name, since it runs long after the loop variable is gone. "Main"
    // builds an object named "MainRoot".
    for (std::string name : {"Boot", "Main", "Stage"})
      sm.RegisterScene(name, [name](Scene&) { SceneObject::Create(name + "Root"); });
    sm.sceneLoaded()
        .Subscribe([this](const SceneEvent& e) { events.push_back("loaded " + e.scene->name()); })
        .AddTo(subscriptions);
    sm.sceneUnloaded()
        .Subscribe([this](Scene* s) { events.push_back("unloaded " + s->name()); })
        .AddTo(subscriptions);
  }
  std::vector<std::string> events;
  // Declared after events and so destroyed before it.
  CompositeDisposable subscriptions;
};

TEST_F(ScenesTest, LoadsCompleteAtTheEndOfTheFrame) {
  auto& sm = engine->scenes();
  auto op = sm.LoadSceneAsync("Main", LoadSceneMode::Single);
  // Until the frame runs, the request has changed nothing: the operation is open and the scene
  // cannot be found by name.
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(sm.GetSceneByName("Main"), nullptr);
  Frames(1);
  EXPECT_TRUE(op->isDone());
  // A single load takes the fixture's own scene away before the new one is announced.
  EXPECT_EQ(events, (std::vector<std::string>{"unloaded Test", "loaded Main"}));
  ASSERT_EQ(sm.sceneCount(), 1);
  EXPECT_EQ(sm.GetActiveScene()->name(), "Main");
  EXPECT_EQ(sm.GetActiveScene()->GetRootGameObjects()[0]->name(), "MainRoot");
}

TEST_F(ScenesTest, AdditiveLoadKeepsTheActiveSceneAndUnloadRemovesOnlyItsObjects) {
  auto& sm = engine->scenes();
  // Without a mode this is a single load: the count of 2 below is Main and Stage, without the
  // fixture's scene.
  sm.LoadScene("Main");
  Frames(1);
  sm.LoadScene("Stage", LoadSceneMode::Additive);
  Frames(1);
  EXPECT_EQ(sm.sceneCount(), 2);
  EXPECT_EQ(sm.GetActiveScene()->name(), "Main");
  Scene* stage = sm.GetSceneByName("Stage");
  ASSERT_NE(stage, nullptr);
  Ref<SceneObject> stageRoot(stage->GetRootGameObjects()[0]);
  // Makes the scene that is about to go the active one, so the unload also has to hand that role
  // back to Main.
  EXPECT_TRUE(sm.SetActiveScene(stage));

  sm.UnloadSceneAsync(stage);
  Frames(1);
  EXPECT_FALSE(stageRoot);
  EXPECT_EQ(sm.sceneCount(), 1);
  EXPECT_EQ(sm.GetActiveScene()->name(), "Main");
  EXPECT_EQ(events.back(), "unloaded Stage");
}

TEST_F(ScenesTest, KeptObjectsSurviveSingleLoadsAndObjectsMoveBetweenScenes) {
  auto& sm = engine->scenes();
  auto* manager = SceneObject::Create("Manager");
  auto* child = SceneObject::Create("Child", &manager->transform());
  DontDestroyOnLoad(*child);  // keeps the whole hierarchy
  auto* moving = SceneObject::Create("Moving");
  Ref<SceneObject> managerRef(manager), movingRef(moving);

  sm.LoadScene("Main");
  Frames(1);
  EXPECT_TRUE(managerRef);
  // Moving was a root of the old scene and was not marked to be kept, so it went with that scene.
  EXPECT_FALSE(movingRef);
  EXPECT_EQ(manager->scene()->name(), "DontDestroyOnLoad");
  EXPECT_EQ(sm.sceneCount(), 1);  // the keep-alive scene isn't counted

  auto* other = SceneObject::Create("Other");
  // Moving an object into the keep-alive scene has the same effect as DontDestroyOnLoad: it
  // survives the load of Boot.
  sm.MoveGameObjectToScene(*other, *manager->scene());
  sm.LoadScene("Boot");
  Frames(1);
  EXPECT_EQ(other->scene()->name(), "DontDestroyOnLoad");
}

TEST_F(ScenesTest, UnknownSceneIsReportedAndLeavesTheOthersAlone) {
  auto& sm = engine->scenes();
  sm.LoadScene("Main");
  Frames(1);
  sm.LoadScene("Nowhere", LoadSceneMode::Additive);
  Frames(1);
  EXPECT_EQ(sm.sceneCount(), 1);
  EXPECT_EQ(sm.GetActiveScene()->name(), "Main");
}

}  // namespace
}  // namespace zr

#include "engine/core/Find.h"

namespace zr {
namespace {

class Tagged : public Component {};

TEST_F(ScenesTest, FindsObjectsAcrossLoadedScenesByTypeNameAndPath) {
  auto& sm = engine->scenes();
  sm.LoadScene("Main");
  Frames(1);
  auto* kept = SceneObject::Create("Kept");
  DontDestroyOnLoad(*kept);
  kept->AddComponent<Tagged>();
  sm.LoadScene("Stage", LoadSceneMode::Additive);
  Frames(1);
  auto* stageRoot = sm.GetSceneByName("Stage")->GetRootGameObjects()[0];
  auto* hidden = SceneObject::Create("Hidden", &stageRoot->transform());
  hidden->AddComponent<Tagged>();
  hidden->SetActive(false);

  // Kept sits in the keep-alive scene and is found as well. Hidden is inactive and counts when
  // true is passed.
  EXPECT_EQ(FindObjectsOfType<Tagged>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<Tagged>(true).size(), 2u);
  EXPECT_EQ(FindSceneObject("StageRoot"), stageRoot);
  // Lookup by name skips inactive objects, so the same object is found by its path after it has
  // been activated.
  EXPECT_EQ(FindSceneObject("Hidden"), nullptr);
  hidden->SetActive(true);
  EXPECT_EQ(FindSceneObject("StageRoot/Hidden"), hidden);
  EXPECT_EQ(FindSceneObject("StageRoot/Nope"), nullptr);
}

}  // namespace
}  // namespace zr

namespace zr {
namespace {

TEST_F(ScenesTest, SingleLoadOfAMissingSceneKeepsTheLoadedOnes) {
  auto& sm = engine->scenes();
  sm.LoadScene("Main");
  Frames(1);
  auto op = sm.LoadSceneAsync("Nowhere", LoadSceneMode::Single);
  Frames(1);
  // Done means that the request was dealt with, not that a scene was loaded. Main and its root
  // stay, so a missing target must be noticed before anything is unloaded.
  EXPECT_TRUE(op->isDone());
  ASSERT_EQ(sm.sceneCount(), 1);
  EXPECT_EQ(sm.GetActiveScene()->name(), "Main");
  EXPECT_EQ(sm.GetActiveScene()->rootCount(), 1);
}

TEST_F(ScenesTest, ObjectsSpawnedWhileASingleLoadUnloadsDoNotSurviveIt) {
  auto& sm = engine->scenes();
  sm.RegisterScene("Next", [](Scene&) { SceneObject::Create("NextRoot"); });
  auto* h = SceneObject::Create("spawner")->AddComponent<Hooked>();
  Ref<SceneObject> spawned;
  // Creates a new object while the old scene is being torn down. The Ref lets the test see
  // afterwards that this object is gone too and did not slip into Next.
  h->onDestroy = [&](Hooked&) { spawned = SceneObject::Create("debris"); };
  sm.LoadScene("Next");
  Frames(1);
  EXPECT_FALSE(spawned);
  ASSERT_EQ(sm.sceneCount(), 1);
  EXPECT_EQ(sm.GetActiveScene()->name(), "Next");
}

}  // namespace
}  // namespace zr
