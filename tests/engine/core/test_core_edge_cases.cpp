// Edge cases of the scene-graph core: callbacks that change the hierarchy
// while the engine is walking it, and the odd corners of transforms, routines
// and scene loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

namespace zr {
namespace {

using test::EngineTest;

// Shared by every Hooked object. SetUp empties it before each CoreEdgeTest case, so counts never
// include calls from an earlier one.
std::vector<std::string> g_log;

// A component whose callbacks log and then run whatever the test gives them.
class Hooked : public Component {
 public:
  // On an active object AddComponent logs Awake and OnEnable under this default id; only later
  // callbacks carry an id the test assigns afterwards.
  std::string id = "h";
  // For the same reason, an onAwake hook has effect only if the component is added while its
  // object is inactive, as Awake has otherwise run before the hook can be set.
  std::function<void(Hooked&)> onAwake, onEnable, onDisable, onDestroy;
  int updates = 0;

 protected:
  void Awake() override { Run("Awake", onAwake); }
  void OnEnable() override { Run("OnEnable", onEnable); }
  void Update() override { ++updates; }
  void OnDisable() override { Run("OnDisable", onDisable); }
  void OnDestroy() override { Run("OnDestroy", onDestroy); }

 private:
  // The entry is pushed before the hook runs, so calls that the hook sets off appear in the log
  // after the call that caused them. An unset hook leaves just the entry.
  void Run(const char* what, std::function<void(Hooked&)>& fn) {
    g_log.push_back(id + "." + what);
    if (fn) fn(*this);
  }
};

// Its count shows whether the per-frame walk still reaches a component after the hierarchy has
// changed around it.
class Plain : public Component {
 public:
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

class CoreEdgeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
  }
  // Matches whole entries, so the id and the callback must both be given, as in "b.OnDisable".
  static long Count(const std::string& call) { return std::count(g_log.begin(), g_log.end(), call); }
};

// --- growing or reshaping a hierarchy while it is being destroyed

TEST_F(CoreEdgeTest, WhatOnDestroyAddsToADyingObjectGoesWithIt) {
  auto* root = SceneObject::Create("root");
  auto* h = root->AddComponent<Hooked>();
  auto* bystander = SceneObject::Create("bystander")->AddComponent<Plain>();
  Ref<SceneObject> lateChild;
  // Both additions arrive when root's destruction is already under way: a component on root
  // itself, and a new child with a component of its own.
  h->onDestroy = [&](Hooked& self) {
    self.sceneObject().AddComponent<Plain>();
    lateChild = SceneObject::Create("late", &self.transform());
    lateChild->AddComponent<Plain>();
  };
  Frames(1);
  DestroyImmediate(root);
  EXPECT_FALSE(lateChild);
  Frames(2);  // the registry must not call the freed components
  // One frame before the destroy and two after it make 3, so the update walk went on reaching the
  // survivor.
  EXPECT_EQ(bystander->updates, 3);
}

TEST_F(CoreEdgeTest, ObjectsCannotBeMovedOutOfOrIntoADyingHierarchy) {
  auto* root = SceneObject::Create("root");
  auto* child = SceneObject::Create("child", &root->transform());
  auto* live = SceneObject::Create("live");
  live->AddComponent<Plain>();
  Ref<SceneObject> childRef(child), liveRef(live);
  auto* h = root->AddComponent<Hooked>();
  h->onDestroy = [&](Hooked& self) {
    self.transform().DetachChildren();                   // out of the dying hierarchy
    live->transform().SetParent(&self.transform());       // into it
  };
  // Destroy is deferred, so the hook runs during the next frame, while the engine is removing the
  // hierarchy.
  Destroy(root);
  Frames(1);
  EXPECT_FALSE(childRef);
  ASSERT_TRUE(liveRef);
  // The refused SetParent leaves live as a root without a parent. It is the one root left, because
  // the child could not be detached and died with root.
  EXPECT_EQ(live->transform().parent(), nullptr);
  EXPECT_EQ(scene->rootCount(), 1);
  // Unloading the scene (and tearing the engine down) must finish.
  engine->scenes().RegisterScene("Next", [](Scene&) {});
  engine->scenes().LoadScene("Next");
  Frames(2);
  EXPECT_FALSE(liveRef);
}

TEST_F(CoreEdgeTest, DestroyingAgainFromInsideADestroyDoesNotRepeatCallbacks) {
  auto* root = SceneObject::Create("root");
  auto* a = root->AddComponent<Hooked>();
  a->id = "a";
  auto* b = root->AddComponent<Hooked>();
  b->id = "b";
  // a's OnDestroy destroys b (already through its OnDisable), b's destroys itself again.
  a->onDestroy = [b](Hooked&) { DestroyImmediate(b); };
  b->onDestroy = [](Hooked& self) { DestroyImmediate(&self); };
  DestroyImmediate(root);
  EXPECT_EQ(Count("a.OnDestroy"), 1);
  EXPECT_EQ(Count("b.OnDestroy"), 1);
  // b is asked to be destroyed three times, by root's teardown, by a and by itself, yet each of
  // its callbacks runs once.
  EXPECT_EQ(Count("b.OnDisable"), 1);

  auto* solo = SceneObject::Create("solo")->AddComponent<Hooked>();
  solo->id = "solo";
  // Here the repeated request comes one stage earlier, from OnDisable, when OnDestroy is still to
  // come. It must neither restart the sequence nor drop the rest of it.
  solo->onDisable = [](Hooked& self) { DestroyImmediate(&self); };
  DestroyImmediate(solo);
  EXPECT_EQ(Count("solo.OnDisable"), 1);
  EXPECT_EQ(Count("solo.OnDestroy"), 1);
}

TEST_F(CoreEdgeTest, DestroyingTheParentFromAChildsOnDestroyWaitsForTheChild) {
  auto* parent = SceneObject::Create("parent");
  auto* child = SceneObject::Create("child", &parent->transform());
  Ref<SceneObject> parentRef(parent);
  auto* h = child->AddComponent<Hooked>();
  // The child is still inside its own OnDestroy when its parent is told to go. Freeing the
  // parent's hierarchy at that point would free the component whose hook is running.
  h->onDestroy = [parent](Hooked&) { DestroyImmediate(parent); };
  DestroyImmediate(child);
  EXPECT_EQ(Count("h.OnDestroy"), 1);
  // The parent's removal may be put off until the child is finished, so its ref is checked only
  // after a frame has run.
  Frames(1);
  EXPECT_FALSE(parentRef);
  EXPECT_EQ(scene->rootCount(), 0);
}

// --- activation changed from inside activation callbacks

TEST_F(CoreEdgeTest, NoAwakeWhileTheObjectWasDeactivatedByAnEarlierComponent) {
  auto* obj = SceneObject::Create("obj");
  // Starting inactive holds back Awake until the ids and the hook are in place.
  obj->SetActive(false);
  auto* a = obj->AddComponent<Hooked>();
  a->id = "a";
  auto* b = obj->AddComponent<Hooked>();
  b->id = "b";
  // The object goes inactive between a's Awake and its OnEnable, so the activation has to stop
  // there, before b is touched.
  a->onAwake = [](Hooked& self) { self.sceneObject().SetActive(false); };
  obj->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake"}));
  a->onAwake = nullptr;
  obj->SetActive(true);
  // The second activation resumes where the first stopped: a is not awakened again and only gets
  // OnEnable, while b gets both calls.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(CoreEdgeTest, ReactivatingFromOnDisableKeepsTheOthersEnabled) {
  auto* obj = SceneObject::Create("obj");
  obj->SetActive(false);
  auto* a = obj->AddComponent<Hooked>();
  a->id = "a";
  obj->AddComponent<Hooked>()->id = "b";
  obj->SetActive(true);
  bool once = true;
  // std::exchange returns true on the first call only, so the object is reactivated once and the
  // later SetActive(false) stays in force.
  a->onDisable = [&once](Hooked& self) {
    if (std::exchange(once, false)) self.sceneObject().SetActive(true);
  };
  obj->SetActive(false);
  ASSERT_TRUE(obj->activeInHierarchy());
  // Every component that is active and enabled has had one more OnEnable than OnDisable.
  EXPECT_EQ(Count("a.OnEnable") - Count("a.OnDisable"), 1);
  // The balance is 1 whether b was never disabled or was disabled and enabled again, so the test
  // accepts either sequence.
  EXPECT_EQ(Count("b.OnEnable") - Count("b.OnDisable"), 1);
  obj->SetActive(false);
  EXPECT_EQ(Count("b.OnEnable") - Count("b.OnDisable"), 0);
}

// --- transforms

void ExpectNear(const Vector3& a, const Vector3& b) {
  // Rotations and scales multiplied in float rarely come out exact, hence an absolute tolerance
  // per axis.
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(CoreEdgeTest, MirroredParentsKeepTheChildsWorldPoseOnReparenting) {
  // Each parentScale below has exactly one negative axis, so the parent flips handedness, which a
  // rotation alone cannot reproduce.
  struct Case {
    Vector3 parentScale;
    Vector3 euler;  // of the parent, and the child's world rotation
  };
  auto* holder = SceneObject::Create("holder");
  for (const Case& c : {Case{{1, -1, 1}, {0, 0, 0}}, Case{{1, 1, -2}, {0, 90, 0}}, Case{{-3, 3, 3}, {30, 0, 0}}}) {
    auto* parent = SceneObject::Create("mirror", &holder->transform());
    parent->transform().SetLocalScale(c.parentScale);
    parent->transform().SetLocalEulerAngles(c.euler);
    // The scale a child reports agrees with its rotation.
    auto* probe = SceneObject::Create("probe", &parent->transform());
    // The probe has no rotation or scale of its own and holder is unscaled, so it must report the
    // parent's scale with the minus sign on the same axis.
    ExpectNear(probe->transform().lossyScale(), c.parentScale);

    auto* child = SceneObject::Create("child");
    child->transform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(c.euler));
    // The child shares the parent's rotation, so keeping its world scale at 1 under {1, 1, -2} can
    // be met by a local scale of {1, 1, -0.5}.
    child->transform().SetParent(&parent->transform(), true);
    Transform& t = child->transform();
    ExpectNear(t.position(), {1, 2, 3});
    ExpectNear(t.lossyScale(), {1, 1, 1});
    // Each transformed axis must equal the plain rotated one. This catches a flipped axis that the
    // position and the reported scale might not reveal.
    for (const Vector3& axis : {Vector3::right, Vector3::up, Vector3::forward})
      ExpectNear(t.TransformVector(axis), Quaternion::Euler(c.euler) * axis);
  }
}

// --- routines

Routine Throws() {
  // Waiting first makes the throw happen while the frame loop resumes the routine, not inside
  // StartCoroutine.
  co_await NextFrame();
  throw std::runtime_error("boom");
}

Routine CallsThrower(bool& after) {
  co_await Throws();
  // Reached only if the exception were lost at the co_await above.
  after = true;
  co_await NextFrame();
}

TEST_F(CoreEdgeTest, AnExceptionInANestedRoutineEndsTheWholeRoutine) {
  auto* host = SceneObject::Create("host")->AddComponent<Plain>();
  bool after = false;
  auto handle = host->StartCoroutine(CallsThrower(after));
  Frames(3);
  EXPECT_FALSE(after);
  EXPECT_FALSE(handle.running());
}

// --- time

TEST_F(CoreEdgeTest, ANonsenseTimeScaleFallsBackToStopped) {
  // NaN fails every ordered comparison, so it can slip through a clamp, and once added to the
  // clock it would make every later time NaN.
  Time::SetTimeScale(std::nanf(""));
  Frames(1);
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_EQ(Time::time(), 0.f);
  Time::SetTimeScale(1.f);
  Frames(1);
  // This also fails for NaN, so it proves that the clock recovered.
  EXPECT_GT(Time::time(), 0.f);
}

// --- scenes

TEST_F(CoreEdgeTest, ObjectsSpawnedWhileASingleLoadUnloadsDoNotSurviveIt) {
  auto& sm = engine->scenes();
  sm.RegisterScene("Next", [](Scene&) { SceneObject::Create("NextRoot"); });
  auto* h = SceneObject::Create("spawner")->AddComponent<Hooked>();
  Ref<SceneObject> spawned;
  // The hook fires while the old scene is being unloaded, so the new object appears in the middle
  // of the switch.
  h->onDestroy = [&](Hooked&) { spawned = SceneObject::Create("debris"); };
  sm.LoadScene("Next");
  Frames(1);
  EXPECT_FALSE(spawned);
  ASSERT_EQ(sm.sceneCount(), 1);
  EXPECT_EQ(sm.GetActiveScene()->name(), "Next");
}

// --- engine teardown

TEST(CoreEdgeEngine, AnEngineTornDownUnderANewerOneKeepsItsCallbacksToItself) {
  // This test makes both engines itself. SceneObject::Create takes no engine, so obj goes to older
  // only because it is made before newer exists.
  auto older = std::make_unique<Engine>();
  older->scenes().CreateScene("Old");
  auto* h = SceneObject::Create("obj")->AddComponent<Hooked>();
  h->onDestroy = [](Hooked&) { SceneObject::Create("debris"); };
  auto newer = std::make_unique<Engine>();
  Scene& fresh = newer->scenes().CreateScene("New");
  // Teardown runs the hook, which creates an object while newer is the current engine.
  older.reset();
  EXPECT_EQ(Engine::TryCurrent(), newer.get());
  // Had the debris gone to the current engine, it would be counted here as a root of "New".
  EXPECT_EQ(fresh.rootCount(), 0);
  EXPECT_EQ(newer->scenes().sceneCount(), 1);
}

}  // namespace
}  // namespace zr
