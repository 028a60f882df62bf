/*
 * Checks when the engine calls a component's callbacks and in which order, as objects are
 * activated, disabled, batched and destroyed. The test components append "<id>.<callback>" to
 * shared logs or bump counters, and the tests step frames and compare the result with an expected
 * sequence. The logs outlive a single test, so the fixtures clear them in SetUp. FrameListTest
 * builds on LifecycleTest and looks at the per-frame callbacks alone, with the fixed step set to
 * the frame length so that the passes can be written down exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/detail/EngineInternals.h"
#include "support/EngineFixture.h"
#include "support/HookedComponent.h"

namespace zr {
namespace {

using test::EngineTest;
using test::Hooked;

// Shared by the Recorder instances, so that the order of calls across components shows up in one
// sequence.
std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  std::string id = "r";
  // Counted instead of logged, so that g_calls.back() still names the last state change after
  // frames have run.
  int updates = 0, fixedUpdates = 0;

 protected:
  void Awake() override { g_calls.push_back(id + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
  void Start() override { g_calls.push_back(id + ".Start"); }
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedUpdates; }
  void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

// Deliberately unrelated to Component, so that lookups and refs through a plain interface can be
// tested on Marked, which derives from both.
struct IMarker {
  virtual ~IMarker() = default;
  virtual int Mark() const = 0;
};
class Marked : public Component, public IMarker {
 public:
  int mark = 0;
  int Mark() const override { return mark; }
};

class LifecycleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
    Hooked::Log().clear();
  }
};

TEST_F(LifecycleTest, CallsArriveInOrderAndOnlyWhileActive) {
  auto* obj = SceneObject::Create("obj");
  auto* r = obj->AddComponent<Recorder>();
  // Awake and OnEnable run inside AddComponent, before it returns. Start waits for the next frame
  // and comes before the first Update.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  Frames(1);
  EXPECT_EQ(g_calls.back(), "r.Start");
  EXPECT_EQ(r->updates, 1);

  obj->SetActive(false);
  EXPECT_EQ(g_calls.back(), "r.OnDisable");
  // The count stays at 1 through three frames, since an inactive object gets no Update.
  Frames(3);
  EXPECT_EQ(r->updates, 1);

  obj->SetActive(true);
  EXPECT_EQ(g_calls.back(), "r.OnEnable");
  // This time the object stays active and just the component is switched off, which stops Update
  // in the same way.
  r->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(r->updates, 1);
  r->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(r->updates, 2);
  // Start ran once only.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Start"), 1);
}

TEST_F(LifecycleTest, AwakeWaitsUntilTheObjectIsFirstActive) {
  auto* parent = SceneObject::Create("parent");
  parent->SetActive(false);
  // The child's own flag is on while the parent's is off, so activeSelf and activeInHierarchy
  // differ. The second one decides whether Awake may run.
  auto* child = SceneObject::Create("child", &parent->transform());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  child->AddComponent<Recorder>();
  Frames(2);
  EXPECT_TRUE(g_calls.empty());
  // The calls arrive inside SetActive, without a frame in between.
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
  auto* r = SceneObject::Create("obj")->AddComponent<Recorder>();
  engine->RunSeconds(1.f);
  // 0.02 s steps over one second of 1/60 s frames.
  EXPECT_NEAR(r->fixedUpdates, 50, 1);
  // Time is summed from float frame times, so it is compared with a tolerance.
  EXPECT_NEAR(Time::time(), 1.f, 1e-3f);
  // At half speed 60 frames make 0.5 s of game time, which is 25 steps of 0.02 s. Unscaled time
  // ignores the factor and goes from 1 s to 2 s.
  Time::SetTimeScale(0.5f);
  int before = r->fixedUpdates;
  engine->RunFrames(60);
  EXPECT_NEAR(r->fixedUpdates - before, 25, 1);
  EXPECT_NEAR(Time::unscaledTime(), 2.f, 1e-3f);
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsReadNullAfterwards) {
  auto* root = SceneObject::Create("root");
  auto* child = SceneObject::Create("child", &root->transform());
  auto* r = child->AddComponent<Recorder>();
  // Taken before the destruction, because the raw pointers must not be followed once the objects
  // are gone, while a Ref can still be asked whether its target exists.
  Ref<SceneObject> rootRef(root), childRef(child);
  Ref<Recorder> compRef(r);
  Frames(1);

  Destroy(root);
  EXPECT_TRUE(childRef);  // still there until the end of the frame
  EXPECT_TRUE(root->isDestroying());
  Frames(1);
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(g_calls.back(), "r.OnDestroy");
  EXPECT_EQ(scene->rootCount(), 0);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
  auto* obj = SceneObject::Create("obj");
  auto* r = obj->AddComponent<Recorder>();
  obj->AddComponent<Marked>();
  Ref<Recorder> ref(r);
  // The delay is game time: 10 frames are 0.167 s and the component is still there, 40 frames are
  // 0.667 s and it is gone.
  Destroy(r, 0.5f);
  Frames(10);
  EXPECT_TRUE(ref);
  Frames(30);
  EXPECT_FALSE(ref);
  EXPECT_NE(obj->GetComponent<Marked>(), nullptr);
  EXPECT_EQ(obj->GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, LookupsByTypeAndInterfaceWalkTheHierarchyInOrder) {
  auto* root = SceneObject::Create("root");
  auto* a = SceneObject::Create("a", &root->transform());
  auto* a1 = SceneObject::Create("a1", &a->transform());
  auto* b = SceneObject::Create("b", &root->transform());
  // The marks are added in the order a1, b, a, so the expected 3, 1, 2 cannot come from the order
  // of creation.
  a1->AddComponent<Marked>()->mark = 1;
  b->AddComponent<Marked>()->mark = 2;
  a->AddComponent<Marked>()->mark = 3;

  std::vector<int> marks;
  for (IMarker* m : root->GetComponentsInChildren<IMarker>()) marks.push_back(m->Mark());
  EXPECT_EQ(marks, (std::vector<int>{3, 1, 2}));  // depth first, parents before children

  // Switches off a1 as well, through its parent. That leaves b as the single active match, and
  // passing true brings the other two back.
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<IMarker>()->Mark(), 2);
  EXPECT_EQ(root->GetComponentsInChildren<IMarker>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<IMarker>(true).size(), 3u);
  // The result is a1's own mark and not the 3 of its parent, so the search upwards starts at the
  // object itself.
  EXPECT_EQ(a1->GetComponentInParent<IMarker>(true)->Mark(), 1);

  // A ref to an interface dies with its component.
  Ref<IMarker> viaInterface = RefTo<IMarker>(b->GetComponent<Marked>());
  EXPECT_EQ(viaInterface->Mark(), 2);
  DestroyImmediate(b);
  EXPECT_FALSE(viaInterface);
}

TEST_F(LifecycleTest, ComponentsAddedInsideABatchWakeTogetherAtItsEnd) {
  // Holds back Awake and OnEnable until the batch ends, which leaves time to set the ids. Without
  // it both components would log under the default id "r".
  detail::EngineInternals::BeginLifecycleBatch(*engine);
  auto* obj = SceneObject::Create("obj");
  auto* first = obj->AddComponent<Recorder>();
  first->id = "first";
  auto* second = obj->AddComponent<Recorder>();
  second->id = "second";
  EXPECT_TRUE(g_calls.empty());
  detail::EngineInternals::EndLifecycleBatch(*engine);
  // One component finishes Awake and OnEnable before the next one begins; the two callbacks are
  // not run as separate passes.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"}));
}

// --- activation changed from inside activation callbacks

TEST_F(LifecycleTest, NoAwakeWhileTheObjectWasDeactivatedByAnEarlierComponent) {
  auto* obj = SceneObject::Create("obj");
  // Adding to an inactive object delays Awake, so the ids and hooks are in place before the first
  // callback.
  obj->SetActive(false);
  auto* a = obj->AddComponent<Hooked>();
  a->id = "a";
  auto* b = obj->AddComponent<Hooked>();
  b->id = "b";
  a->onAwake = [](Hooked& self) { self.sceneObject().SetActive(false); };
  obj->SetActive(true);
  // After a's Awake has switched the object off, a gets no OnEnable and b no Awake.
  EXPECT_EQ(Hooked::Log(), (std::vector<std::string>{"a.Awake"}));
  a->onAwake = nullptr;
  obj->SetActive(true);
  // The second activation picks up where the first broke off: a is not woken again, it just gets
  // the OnEnable it missed, and then b gets both calls.
  EXPECT_EQ(Hooked::Log(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(LifecycleTest, ReactivatingFromOnDisableKeepsTheOthersEnabled) {
  auto* obj = SceneObject::Create("obj");
  obj->SetActive(false);
  auto* a = obj->AddComponent<Hooked>();
  a->id = "a";
  obj->AddComponent<Hooked>()->id = "b";
  obj->SetActive(true);
  bool once = true;
  a->onDisable = [&once](Hooked& self) {
    // The exchange returns true the first time and false from then on. Without that guard the last
    // SetActive(false) below would be undone by the hook too.
    if (std::exchange(once, false)) self.sceneObject().SetActive(true);
  };
  obj->SetActive(false);
  ASSERT_TRUE(obj->activeInHierarchy());
  // Every component that is active and enabled has had one more OnEnable than OnDisable.
  EXPECT_EQ(Hooked::Count("a.OnEnable") - Hooked::Count("a.OnDisable"), 1);
  // The difference is compared and not the log, because b may either have stayed enabled
  // throughout or been disabled and enabled again. What counts is that the calls are balanced.
  EXPECT_EQ(Hooked::Count("b.OnEnable") - Hooked::Count("b.OnDisable"), 1);
  obj->SetActive(false);
  EXPECT_EQ(Hooked::Count("b.OnEnable") - Hooked::Count("b.OnDisable"), 0);
}

}  // namespace
}  // namespace zr

#include "engine/rx/Subject.h"

namespace zr {
namespace {

// The stream outlives both owners. 1 reaches both subscriptions, 10 comes after the component is
// gone and reaches the object's alone (1 + 10 = 11), and 100 reaches neither.
TEST_F(LifecycleTest, SubscriptionsAddedToAnObjectEndWithIt) {
  Subject<int> stream;
  auto* obj = SceneObject::Create("listener");
  auto* comp = obj->AddComponent<Marked>();
  int byObject = 0, byComponent = 0;
  stream.Subscribe([&](const int& v) { byObject += v; }).AddTo(*obj);
  stream.Subscribe([&](const int& v) { byComponent += v; }).AddTo(*comp);
  stream.OnNext(1);
  DestroyImmediate(comp);
  stream.OnNext(10);
  EXPECT_EQ(byComponent, 1);
  EXPECT_EQ(byObject, 11);
  Destroy(obj);
  // Destroy is deferred, so the object's subscription ends when this frame does.
  Frames(1);
  stream.OnNext(100);
  EXPECT_EQ(byObject, 11);
  EXPECT_FALSE(stream.HasObservers());
}

}  // namespace
}  // namespace zr

namespace zr {
namespace {

// Frame callbacks as the frame lists deliver them, logged "<id>.<callback>".
std::vector<std::string> g_ticks;

class Ticker : public Component {
  ZR_COMPONENT(Ticker)
  std::string id = "t";
  // Runs inside the Update pass, after the entry is logged, so a test can switch other components
  // while the engine is walking its list.
  std::function<void()> onUpdate;

 private:
  void Update() override {
    g_ticks.push_back(id + ".Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { g_ticks.push_back(id + ".LateUpdate"); }
};
class QuietTicker : public Ticker {  // its own name, nothing more
  ZR_COMPONENT(QuietTicker)
};
class FixedTicker : public Ticker {  // no ZR_COMPONENT of its own
 protected:
  void FixedUpdate() override { g_ticks.push_back(id + ".FixedUpdate"); }
};
class Silent : public Component {
  ZR_COMPONENT(Silent)
  void Awake() override {}
};
class PublicUpdate : public Component {
  ZR_COMPONENT(PublicUpdate)
  void Update() override {}
};

// The using-declarations make these members of Component public here, so that the static_asserts
// can name them outside a class.
struct CallbackProbe : Component {
  using Component::FrameCallbacksOf;
  using Component::kAllFrameCallbacks;
  using Component::kFixedUpdateCallback;
  using Component::kLateUpdateCallback;
  using Component::kUpdateCallback;
};
// FrameCallbacksOf yields a bit mask at compile time. Silent overrides Awake alone, which is not a
// per-frame callback, so no bit is set.
static_assert(CallbackProbe::FrameCallbacksOf<Silent>() == 0);
static_assert(CallbackProbe::FrameCallbacksOf<PublicUpdate>() == CallbackProbe::kUpdateCallback);
static_assert(CallbackProbe::FrameCallbacksOf<Ticker>() ==
              (CallbackProbe::kUpdateCallback | CallbackProbe::kLateUpdateCallback));
// Overrides inherited from a base count as well, although QuietTicker defines none itself.
static_assert(CallbackProbe::FrameCallbacksOf<QuietTicker>() == CallbackProbe::FrameCallbacksOf<Ticker>());

class FrameListTest : public LifecycleTest {
 protected:
  void SetUp() override {
    LifecycleTest::SetUp();
    Time::SetFixedDeltaTime(1.f / 60.f);  // one fixed step per frame
    g_ticks.clear();
  }
  template <class T>
  T* Add(const std::string& id) {
    // Gives the component an object of its own, so a test can deactivate or destroy one without
    // touching the rest. The id may be set after AddComponent because Ticker logs nothing before a
    // frame runs.
    auto* t = SceneObject::Create(id)->AddComponent<T>();
    t->id = id;
    return t;
  }
};

// Each callback reaches the components that define it, in the order they
// were added, also a type derived without its own ZR_COMPONENT.
TEST_F(FrameListTest, CallbacksGoInOrderToTheComponentsThatDefineThem) {
  Add<Ticker>("a");
  SceneObject::Create("s")->AddComponent<Silent>();
  Add<FixedTicker>("f");
  Add<QuietTicker>("q");
  Frames(1);
  // One callback goes to the whole list before the next callback starts: first the fixed step,
  // then Update, then LateUpdate. Silent has an object between a and f but leaves no entry.
  EXPECT_EQ(g_ticks, (std::vector<std::string>{"f.FixedUpdate", "a.Update", "f.Update", "q.Update",
                                               "a.LateUpdate", "f.LateUpdate", "q.LateUpdate"}));
}

// Enabling and disabling during a pass: one switched off ahead of the caller
// misses this pass; one switched back on is called in this pass when it comes
// after the caller and from the next when it comes before; one that leaves and
// comes back keeps its place.
TEST_F(FrameListTest, SwitchesDuringAPassKeepTheOrderOfAWalkOverEveryComponent) {
  Ticker* a = Add<Ticker>("a");
  Ticker* b = Add<Ticker>("b");
  Ticker* c = Add<Ticker>("c");
  Ticker* d = Add<Ticker>("d");
  Frames(1);
  a->SetEnabled(false);
  d->SetEnabled(false);
  Frames(1);  // a and d are off the lists, not just marked
  // Seen from b, a lies before and c and d after. So a misses this Update but is back for
  // LateUpdate, c is dropped before its turn, and d is still reached in the same pass.
  b->onUpdate = [&] {
    a->SetEnabled(true);
    c->SetEnabled(false);
    d->SetEnabled(true);
  };
  g_ticks.clear();
  engine->Frame();
  EXPECT_EQ(g_ticks, (std::vector<std::string>{"b.Update", "d.Update", "a.LateUpdate", "b.LateUpdate",
                                               "d.LateUpdate"}));
  // Left in place, the hook would switch c off again in the next frame.
  b->onUpdate = nullptr;
  c->SetEnabled(true);
  // Takes c off the lists and puts it back through its object. It must return between b and d, not
  // at the end.
  c->sceneObject().SetActive(false);
  c->sceneObject().SetActive(true);
  g_ticks.clear();
  engine->Frame();
  EXPECT_EQ(g_ticks, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "d.Update", "a.LateUpdate",
                                               "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));
  DestroyImmediate(&b->sceneObject());
  g_ticks.clear();
  engine->Frame();
  EXPECT_EQ(g_ticks, (std::vector<std::string>{"a.Update", "c.Update", "d.Update", "a.LateUpdate",
                                               "c.LateUpdate", "d.LateUpdate"}));
}

}  // namespace
}  // namespace zr
