/*
 * Builds small object trees on a live engine and checks what the tree and scene helpers reach, and
 * in what order, by turning each found interface back into its object's name. The later fixtures
 * start a delayed call on a component, advance the engine by seconds or frames, and count how
 * often the action ran. Destruction waits for the end of the frame, so a test that expects
 * something to be gone has to run a frame first.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "game/util/ComponentExtensions.h"
#include "game/util/SceneObjectExtensions.h"
#include "support/EngineFixture.h"

namespace {

using namespace zr;
using namespace MardleLib::Extensions;

// Does not derive from Component, so a search by this type has to recognise components by an
// unrelated interface.
struct IMarked {
  virtual ~IMarked() = default;
  virtual std::string Mark() const = 0;
};

class Marker : public Component, public IMarked {
  ZR_COMPONENT(Marker)
  std::string Mark() const override { return sceneObject().name(); }
};

// Nothing here implements it, so a search for it must come back empty.
struct IUnused {
  virtual ~IUnused() = default;
};

// Shares an object with a Marker to show that a component without the interface is passed over.
class Plain : public Component {
  ZR_COMPONENT(Plain)
};

// Keeps the found order, so a single comparison checks both which objects were found and their
// sequence.
std::vector<std::string> Marks(const std::vector<IMarked*>& found) {
  std::vector<std::string> out;
  for (auto* m : found) out.push_back(m->Mark());
  return out;
}

class SceneExtensionsTest : public test::EngineTest {};

TEST_F(SceneExtensionsTest, RemoveAllChildrenDestroysOnlyTheDirectChildrenAtTheEndOfTheFrame) {
  auto* root = SceneObject::Create("Root");
  // Refs turn false once their object is destroyed, so they can still be asked after the frame,
  // when a raw pointer would dangle.
  Ref<SceneObject> a(SceneObject::Create("A", &root->transform()));
  Ref<SceneObject> grandchild(SceneObject::Create("A1", &a->transform()));
  Ref<SceneObject> b(SceneObject::Create("B", &root->transform()));
  RemoveAllChildren(*root);
  EXPECT_TRUE(a && b);
  Frames(1);
  // A1 is gone as well although only direct children are removed, because destroying A takes its
  // subtree along.
  EXPECT_FALSE(a || b || grandchild);
  EXPECT_EQ(root->transform().childCount(), 0);
}

TEST_F(SceneExtensionsTest, SetLayerRecursivelyReachesEveryDescendantIncludingInactiveOnes) {
  auto* root = SceneObject::Create("Root");
  auto* child = SceneObject::Create("Child", &root->transform());
  auto* hidden = SceneObject::Create("Hidden", &child->transform());
  hidden->SetActive(false);
  // Created under a parent that is already inactive, so the walk has to pass through Hidden to get
  // here.
  auto* deep = SceneObject::Create("Deep", &hidden->transform());
  auto* outside = SceneObject::Create("Outside");
  SetLayerRecursively(*child, 5);
  EXPECT_EQ(root->layer(), 0);
  EXPECT_EQ(child->layer(), 5);
  EXPECT_EQ(hidden->layer(), 5);
  EXPECT_EQ(deep->layer(), 5);
  EXPECT_EQ(outside->layer(), 0);
}

TEST_F(SceneExtensionsTest, GetComponentsInChildrenWithoutSelfLeavesOutOnlySelf) {
  auto* root = SceneObject::Create("Root");
  root->AddComponent<Marker>();
  auto* a = SceneObject::Create("A", &root->transform());
  a->AddComponent<Marker>();
  SceneObject::Create("A1", &a->transform())->AddComponent<Marker>();
  auto* off = SceneObject::Create("Off", &root->transform());
  off->AddComponent<Marker>();
  off->SetActive(false);
  SceneObject::Create("B", &root->transform())->AddComponent<Marker>();

  // Off is skipped because its object is inactive. The order is depth first: A1 follows its parent
  // A before the sibling B.
  EXPECT_EQ(Marks(GetComponentsInChildrenWithoutSelf<IMarked>(*root)),
            (std::vector<std::string>{"A", "A1", "B"}));
  // With the flag set, Off appears at its sibling position between A and B, not at the end. Root's
  // own Marker is in neither list.
  EXPECT_EQ(Marks(GetComponentsInChildrenWithoutSelf<IMarked>(*root, true)),
            (std::vector<std::string>{"A", "A1", "Off", "B"}));
  // A and A1 both carry a Marker, so leaving out A itself gives 1.
  EXPECT_EQ(GetComponentsInChildrenWithoutSelf<Marker>(*a).size(), 1u);
}

TEST_F(SceneExtensionsTest, FindObjectsOfInterfaceSearchesEveryLoadedSceneInOrder) {
  Scene& second = engine->scenes().CreateScene("Second");
  // Made before S1 but expected after it, which shows that scene order decides and not creation
  // order.
  SceneObject::CreateIn(second, "S2")->AddComponent<Marker>();
  auto* root = SceneObject::CreateIn(*scene, "S1");
  root->AddComponent<Plain>();
  root->AddComponent<Marker>();
  // A disabled component on an active object still counts, while the Marker on the inactive object
  // below does not.
  SceneObject::Create("S1Child", &root->transform())->AddComponent<Marker>()->SetEnabled(false);
  auto* inactive = SceneObject::CreateIn(second, "Inactive");
  inactive->AddComponent<Marker>();
  inactive->SetActive(false);
  auto* kept = SceneObject::Create("Kept");
  kept->AddComponent<Marker>();
  DontDestroyOnLoad(*kept);

  EXPECT_EQ(Marks(FindObjectsOfInterface<IMarked>()),
            (std::vector<std::string>{"S1", "S1Child", "S2", "Kept"}));
  EXPECT_TRUE(FindObjectsOfInterface<IUnused>().empty());
}

class Host : public Component {
  ZR_COMPONENT(Host)
};

class CallAfterTest : public test::EngineTest {
 protected:
  // The base set-up comes first, because the object needs a running engine to be created in.
  void SetUp() override {
    EngineTest::SetUp();
    host = SceneObject::Create("Host")->AddComponent<Host>();
  }
  Host* host = nullptr;
  int calls = 0;
};

TEST_F(CallAfterTest, RunsOnceAfterTheDelayInScaledTime) {
  Time::SetTimeScale(0.5f);
  CallAfter(*host, 1.f, [this] { ++calls; });
  engine->RunSeconds(0.9f);  // 1.8 s of frames
  EXPECT_EQ(calls, 0);
  // Now 1.1 scaled seconds have passed, beyond the delay of 1. The 3 seconds that follow show that
  // the call does not repeat.
  engine->RunSeconds(0.2f);
  EXPECT_EQ(calls, 1);
  engine->RunSeconds(3.f);
  EXPECT_EQ(calls, 1);
}

TEST_F(CallAfterTest, NeverRunsWhenItsComponentGoesAwayFirst) {
  enum class Ending { DeactivateObject, DestroyComponent, DestroyObject };
  // Each ending strikes at 0.25 s, halfway through the 0.5 s delay. The next 0.5 s carries the
  // clock past the due time, and the last second, after reactivation, shows that the call was
  // dropped and not merely paused. All of it runs inside one round because the action refers to
  // that round's local counter.
  for (Ending ending : {Ending::DeactivateObject, Ending::DestroyComponent, Ending::DestroyObject}) {
    auto* object = SceneObject::Create("Owner");
    auto* owner = object->AddComponent<Host>();
    int ran = 0;
    CallAfter(*owner, 0.5f, [&ran] { ++ran; });
    engine->RunSeconds(0.25f);
    if (ending == Ending::DeactivateObject) object->SetActive(false);
    if (ending == Ending::DestroyComponent) Destroy(owner);
    if (ending == Ending::DestroyObject) Destroy(object);
    engine->RunSeconds(0.5f);
    if (ending == Ending::DeactivateObject) object->SetActive(true);  // does not bring it back
    engine->RunSeconds(1.f);
    EXPECT_EQ(ran, 0) << static_cast<int>(ending);
  }
}

TEST_F(CallAfterTest, DisablingTheComponentAloneDoesNotStopIt) {
  CallAfter(*host, 0.5f, [this] { ++calls; });
  // Clears only the component's own flag. Its object stays active, and that is what matters to the
  // pending call.
  host->SetEnabled(false);
  engine->RunSeconds(1.f);
  EXPECT_EQ(calls, 1);
}

class CallAfterEdges : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    host = SceneObject::Create("Host")->AddComponent<Host>();
  }
  Host* host = nullptr;
};

// No delay (or a broken one) still waits for the next frame and runs once.
TEST_F(CallAfterEdges, ZeroNegativeAndNotANumberDelaysRunOnTheNextFrame) {
  // Ordered comparisons with NaN are false, so a plain wait until the elapsed time reaches the
  // delay would never end. It has to behave like 0 instead.
  for (float delay : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(delay);
    int calls = 0;
    MardleLib::Extensions::CallAfter(*host, delay, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(5);
    EXPECT_EQ(calls, 1);
  }
}

// The second call is started from inside the first one's action, and its own action then destroys
// the component both belong to. Due at about 0.1 s and 0.2 s, both fit into the one second run,
// giving 2.
TEST_F(CallAfterEdges, AnActionThatDestroysItsOwnerOrStartsAnother) {
  int calls = 0;
  MardleLib::Extensions::CallAfter(*host, 0.1f, [&] {
    ++calls;
    MardleLib::Extensions::CallAfter(*host, 0.1f, [&] {
      ++calls;
      Destroy(host);
    });
  });
  engine->RunSeconds(1.f);
  EXPECT_EQ(calls, 2);
}

}  // namespace
