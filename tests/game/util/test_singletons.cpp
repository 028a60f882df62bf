/*
 * Checks two ways of keeping one instance per engine: a plain object built on first use, and a
 * component looked up in the loaded scenes. The plain one is followed by counting constructions
 * and destructions while engines overlap. The component one faces duplicates, scene loads,
 * inactive objects and replaced engines, and I() must give the surviving component or null. A
 * rejected duplicate is reported at once but leaves only at the end of the frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/detail/EngineInternals.h"
#include "engine/log/Log.h"
#include "game/util/Singleton.h"
#include "game/util/SingletonComponent.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

using namespace zr;

struct Counter : MardleLib::Singleton<Counter> {
  static inline int constructed = 0;
  Counter() { ++constructed; }
  int value = 0;
};

TEST(Singleton, IsMadeOnFirstUseAndStaysTheSameObject) {
  // The counter is static and lasts for the whole process, so the test measures the difference and
  // does not assume it starts at 0.
  const int before = Counter::constructed;
  Counter::I().value = 7;
  EXPECT_EQ(Counter::constructed, before + 1);
  EXPECT_EQ(&Counter::I(), &Counter::I());
  EXPECT_EQ(Counter::I().value, 7);
  EXPECT_EQ(Counter::constructed, before + 1);
}

// The count rises in the constructor and falls in the destructor, so it tells how many instances
// exist at the moment, across engines.
struct Tracked : MardleLib::Singleton<Tracked> {
  static inline int alive = 0;
  Tracked() { ++alive; }
  ~Tracked() { --alive; }
  int value = 0;
};

TEST(Singleton, OnePerEngineRunMadeAfreshByANewEngineAndGoneWithIt) {
  {
    Engine first;
    Tracked::I().value = 3;
    EXPECT_EQ(Tracked::alive, 1);
    {
      // The newer engine becomes the one I() answers for, so a new object with value 0 is built
      // while the first engine's object lives on, making 2 alive.
      Engine second;
      EXPECT_EQ(Tracked::I().value, 0);
      EXPECT_EQ(Tracked::alive, 2);
    }
    // Ending the second engine destroyed its instance and made the first current again, so I()
    // returns the old object with its 3.
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(Tracked::I().value, 3);
  }
  EXPECT_EQ(Tracked::alive, 0);
}

// OnAwake is reached only by the instance that is accepted, so a rejected duplicate keeps awakened
// at 0.
class TestManager : public MardleLib::SingletonComponent<TestManager> {
  ZR_COMPONENT(TestManager)
  int awakened = 0;

 protected:
  void OnAwake() override { ++awakened; }
};

class SingletonComponentTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // This scene brings no manager of its own, so loading it tests survival alone, without a
    // rival.
    engine->scenes().RegisterScene("Next", [](Scene&) { SceneObject::Create("NextRoot"); });
  }
  std::vector<std::string> errors() const { return log.Messages(LogLevel::Error); }
  test::LogCapture log{true};
};

TEST_F(SingletonComponentTest, SecondComponentIsRemovedWithAnErrorAndTheFirstSurvivesLoads) {
  auto* firstObject = SceneObject::Create("AudioRoot");
  auto* first = firstObject->AddComponent<TestManager>();
  auto* secondObject = SceneObject::Create("Duplicate");
  Ref<TestManager> second(secondObject->AddComponent<TestManager>());
  Ref<TestManager> firstRef(first);

  EXPECT_EQ(TestManager::I(), first);
  EXPECT_EQ(first->awakened, 1);
  EXPECT_EQ(second->awakened, 0);
  // Asserted, not just expected, because the next check reads the first element. The message names
  // AudioRoot, the object of the component that stays, not the duplicate's.
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0],
            "TestManagerは既に他のシーンオブジェクト(AudioRoot)にアタッチされているため、"
            "このコンポーネントを破棄しました。");

  Frames(1);  // the removal is deferred to the end of the frame
  EXPECT_FALSE(second);
  // Only the component is taken away; its object remains and can still be queried.
  EXPECT_EQ(secondObject->GetComponent<TestManager>(), nullptr);
  // The accepted component's object has moved to the scene that outlives loads, which is why
  // firstRef still holds after the load below.
  EXPECT_EQ(firstObject->scene()->name(), "DontDestroyOnLoad");

  engine->scenes().LoadScene("Next");
  Frames(1);
  ASSERT_TRUE(firstRef);
  EXPECT_EQ(TestManager::I(), first);
  EXPECT_EQ(errors().size(), 1u);
}

TEST_F(SingletonComponentTest, TheOneFoundFirstInSceneOrderStaysEvenIfTheOtherWakesFirst) {
  Scene& later = engine->scenes().CreateScene("Later");
  // Holds back the wake-ups until the batch ends, so both components exist before either wakes.
  // Without it the first one made would wake alone, find no rival and win.
  detail::EngineInternals::BeginLifecycleBatch(*engine);
  auto* wakesFirst = SceneObject::CreateIn(later, "InLaterScene")->AddComponent<TestManager>();
  auto* foundFirst = SceneObject::CreateIn(*scene, "InFirstScene")->AddComponent<TestManager>();
  Ref<TestManager> wakesFirstRef(wakesFirst);
  detail::EngineInternals::EndLifecycleBatch(*engine);

  EXPECT_EQ(TestManager::I(), foundFirst);
  EXPECT_EQ(foundFirst->awakened, 1);
  ASSERT_EQ(errors().size(), 1u);
  // The error names the holder that stays, although that one was created second.
  EXPECT_NE(errors()[0].find("InFirstScene"), std::string::npos);
  Frames(1);
  EXPECT_FALSE(wakesFirstRef);
}

TEST_F(SingletonComponentTest, NothingBeforeOneExistsAndInactiveOnesAreNotFound) {
  EXPECT_EQ(TestManager::I(), nullptr);

  auto* parent = SceneObject::Create("Parent");
  parent->SetActive(false);
  auto* manager = SceneObject::Create("Manager", &parent->transform())->AddComponent<TestManager>();
  // The manager's own object is active, but its parent is not, and that is enough to hide it from
  // the lookup.
  EXPECT_EQ(TestManager::I(), nullptr);

  parent->SetActive(true);  // wakes it
  EXPECT_EQ(TestManager::I(), manager);
  EXPECT_EQ(manager->awakened, 1);
  EXPECT_TRUE(errors().empty());
}

TEST_F(SingletonComponentTest, ADestroyedInstanceIsReplacedByTheNextOneFound) {
  auto* first = SceneObject::Create("First")->AddComponent<TestManager>();
  // Destroys the whole object, not just the component. After the frame I() must give null and not
  // a stale pointer.
  Destroy(&first->sceneObject());
  Frames(1);
  EXPECT_EQ(TestManager::I(), nullptr);
  auto* next = SceneObject::Create("Next")->AddComponent<TestManager>();
  EXPECT_EQ(TestManager::I(), next);
  // A new instance counts as a duplicate only while another one is alive, so nothing is reported
  // here.
  EXPECT_TRUE(errors().empty());
}

class Keeper : public MardleLib::SingletonComponent<Keeper> {
  ZR_COMPONENT(Keeper)
  int awakened = 0;

 protected:
  void OnAwake() override { ++awakened; }
};

class SingletonEdges : public test::EngineTest {
 protected:
  void SetUp() override { EngineTest::SetUp(); }
  // Destroys the old engine before building the next, so the two never overlap, and points scene
  // at the new engine because the old scene is gone with its owner.
  void NewEngine() {
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->SetFixedFrameTime(1.f / 60.f);
    scene = &engine->scenes().CreateScene("Fresh");
  }
  std::vector<std::string> errors() const { return log.Messages(LogLevel::Error); }
  test::LogCapture log{true};
};

// A new engine (each test makes one) starts without the old engine's instance.
TEST_F(SingletonEdges, ANewEngineFindsItsOwnInstance) {
  auto* first = SceneObject::Create("First")->AddComponent<Keeper>();
  EXPECT_EQ(Keeper::I(), first);
  NewEngine();
  EXPECT_EQ(Keeper::I(), nullptr);
  auto* second = SceneObject::Create("Second")->AddComponent<Keeper>();
  EXPECT_EQ(Keeper::I(), second);
  EXPECT_EQ(second->awakened, 1);
  EXPECT_TRUE(errors().empty());
  // Replaced the way tests do it: the new engine is made before the old one goes.
  engine = std::make_unique<Engine>();
  // The assignment built the new engine before destroying the old one, so the old teardown ran
  // while the new engine already existed. I() must still answer for the new one, which has no
  // Keeper yet.
  engine->scenes().CreateScene("Third");
  EXPECT_EQ(Keeper::I(), nullptr);
  auto* third = SceneObject::Create("Third")->AddComponent<Keeper>();
  EXPECT_EQ(Keeper::I(), third);
  EXPECT_TRUE(errors().empty());
}

// A scene that brings its own copy: the kept one stays, the newcomer goes.
TEST_F(SingletonEdges, ALoadedSceneWithAnotherCopyLosesIt) {
  engine->scenes().RegisterScene("WithCopy",
                                 [](Scene&) { SceneObject::Create("Copy")->AddComponent<Keeper>(); });
  auto* kept = SceneObject::Create("Kept")->AddComponent<Keeper>();
  Ref<Keeper> keptRef(kept);
  for (int load = 0; load < 3; ++load) {
    engine->scenes().LoadScene("WithCopy");
    // Gives both the load and the deferred removal of the copy time to finish before the next
    // round.
    Frames(2);
  }
  ASSERT_TRUE(keptRef);
  EXPECT_EQ(Keeper::I(), kept);
  EXPECT_EQ(kept->awakened, 1);
  // The scene builds a new Copy on every load, so three loads give three rejections.
  EXPECT_EQ(errors().size(), 3u);
  for (Scene* s : engine->scenes().AllLoadedScenes())
    for (SceneObject* root : s->GetRootGameObjects())
      if (root->name() == "Copy") {
        EXPECT_EQ(root->GetComponent<Keeper>(), nullptr);
      }
}

}  // namespace
