// Destruction while the engine is walking the hierarchy: callbacks that grow,
// reshape or destroy again what is being destroyed, and engines torn down
// under newer ones.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Component.h"
#include "support/EngineFixture.h"
#include "support/HookedComponent.h"

namespace zr {
namespace {

using test::EngineTest;
using test::Hooked;

class Plain : public Component {
 public:
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

class DestroyTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Hooked::Log().clear();
  }
};

// --- growing or reshaping a hierarchy while it is being destroyed

TEST_F(DestroyTest, WhatOnDestroyAddsToADyingObjectGoesWithIt) {
  auto* root = SceneObject::Create("root");
  auto* h = root->AddComponent<Hooked>();
  auto* bystander = SceneObject::Create("bystander")->AddComponent<Plain>();
  Ref<SceneObject> lateChild;
  h->onDestroy = [&](Hooked& self) {
    self.sceneObject().AddComponent<Plain>();
    lateChild = SceneObject::Create("late", &self.transform());
    lateChild->AddComponent<Plain>();
  };
  Frames(1);
  DestroyImmediate(root);
  EXPECT_FALSE(lateChild);
  Frames(2);  // the registry must not call the freed components
  EXPECT_EQ(bystander->updates, 3);
}

TEST_F(DestroyTest, ObjectsCannotBeMovedOutOfOrIntoADyingHierarchy) {
  auto* root = SceneObject::Create("root");
  auto* child = SceneObject::Create("child", &root->transform());
  auto* live = SceneObject::Create("live");
  live->AddComponent<Plain>();
  Ref<SceneObject> childRef(child), liveRef(live);
  auto* h = root->AddComponent<Hooked>();
  h->onDestroy = [&](Hooked& self) {
    self.transform().DetachChildren();               // out of the dying hierarchy
    live->transform().SetParent(&self.transform());  // into it
  };
  Destroy(root);
  Frames(1);
  EXPECT_FALSE(childRef);
  ASSERT_TRUE(liveRef);
  EXPECT_EQ(live->transform().parent(), nullptr);
  EXPECT_EQ(scene->rootCount(), 1);
  // Unloading the scene (and tearing the engine down) must finish.
  engine->scenes().RegisterScene("Next", [](Scene&) {});
  engine->scenes().LoadScene("Next");
  Frames(2);
  EXPECT_FALSE(liveRef);
}

TEST_F(DestroyTest, DestroyingAgainFromInsideADestroyDoesNotRepeatCallbacks) {
  auto* root = SceneObject::Create("root");
  auto* a = root->AddComponent<Hooked>();
  a->id = "a";
  auto* b = root->AddComponent<Hooked>();
  b->id = "b";
  // a's OnDestroy destroys b (already through its OnDisable), b's destroys itself again.
  a->onDestroy = [b](Hooked&) { DestroyImmediate(b); };
  b->onDestroy = [](Hooked& self) { DestroyImmediate(&self); };
  DestroyImmediate(root);
  EXPECT_EQ(Hooked::Count("a.OnDestroy"), 1);
  EXPECT_EQ(Hooked::Count("b.OnDestroy"), 1);
  EXPECT_EQ(Hooked::Count("b.OnDisable"), 1);

  auto* solo = SceneObject::Create("solo")->AddComponent<Hooked>();
  solo->id = "solo";
  solo->onDisable = [](Hooked& self) { DestroyImmediate(&self); };
  DestroyImmediate(solo);
  EXPECT_EQ(Hooked::Count("solo.OnDisable"), 1);
  EXPECT_EQ(Hooked::Count("solo.OnDestroy"), 1);
}

TEST_F(DestroyTest, DestroyingTheParentFromAChildsOnDestroyWaitsForTheChild) {
  auto* parent = SceneObject::Create("parent");
  auto* child = SceneObject::Create("child", &parent->transform());
  Ref<SceneObject> parentRef(parent);
  auto* h = child->AddComponent<Hooked>();
  h->onDestroy = [parent](Hooked&) { DestroyImmediate(parent); };
  DestroyImmediate(child);
  EXPECT_EQ(Hooked::Count("h.OnDestroy"), 1);
  Frames(1);
  EXPECT_FALSE(parentRef);
  EXPECT_EQ(scene->rootCount(), 0);
}

// --- engine teardown

TEST(CoreEdgeEngine, AnEngineTornDownUnderANewerOneKeepsItsCallbacksToItself) {
  auto older = std::make_unique<Engine>();
  older->scenes().CreateScene("Old");
  auto* h = SceneObject::Create("obj")->AddComponent<Hooked>();
  h->onDestroy = [](Hooked&) { SceneObject::Create("debris"); };
  auto newer = std::make_unique<Engine>();
  Scene& fresh = newer->scenes().CreateScene("New");
  older.reset();
  EXPECT_EQ(Engine::TryCurrent(), newer.get());
  EXPECT_EQ(fresh.rootCount(), 0);
  EXPECT_EQ(newer->scenes().sceneCount(), 1);
}

}  // namespace
}  // namespace zr
