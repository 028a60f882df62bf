/*
 * Checks corner cases of four helpers: listing and drawing enum members, picking a random list
 * item, running an action after a delay, and keeping a single component instance. The enum and
 * list tests call the helpers directly; the other two groups build on EngineTest and step frames
 * by hand. The singleton tests also swap the engine mid-test and count logged errors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/log/Log.h"
#include "game/util/ComponentExtensions.h"
#include "game/util/EnumHelper.h"
#include "game/util/ListExtensions.h"
#include "game/util/SingletonComponent.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace mardle_edge {

ZR_ENUM(kNegative, int, Low = -3, Lower = -2, Zero = 0, Far = 7)
ZR_ENUM(kSmall, unsigned char, A = 250, B, C, D, E, F)

}  // namespace mardle_edge

namespace {

using namespace zr;
using mardle_edge::kNegative;
using mardle_edge::kSmall;
using MardleLib::Helper::EnumHelper;

TEST(EnumHelperEdges, NegativeGappedAndNarrowEnums) {
  // GetList walks up from its start and stops at the first value that is no member: -3 gives Low
  // and Lower, -1 gives nothing, and the default start gives Zero without reaching Far.
  EXPECT_EQ(EnumHelper::GetList<kNegative>(-3), (std::vector<kNegative>{kNegative::Low, kNegative::Lower}));
  EXPECT_TRUE(EnumHelper::GetList<kNegative>(-1).empty());
  EXPECT_EQ(EnumHelper::GetList<kNegative>(), (std::vector<kNegative>{kNegative::Zero}));
  // The last members of a narrow enum: the walk ends at 255, it does not wrap.
  EXPECT_EQ(EnumHelper::GetList<kSmall>(250).size(), 6u);
  EXPECT_TRUE(EnumHelper::GetList<kSmall>(256).empty());
  // Narrowed to unsigned char, the largest int becomes 255, which is F, so a start cast before it
  // is checked would list one member.
  EXPECT_TRUE(EnumHelper::GetList<kSmall>(std::numeric_limits<int>::max()).empty());

  std::map<int, int> seen;
  for (int i = 0; i < 800; ++i) ++seen[static_cast<int>(EnumHelper::Random<kNegative>())];
  EXPECT_EQ(seen.size(), 4u);
  for (auto [value, count] : seen) EXPECT_TRUE(EnumHelper::Exist<kNegative>(value)) << value;
  // The argument is a lower bound that need not be a member: of -3, -2, 0 and 7, only 7 is at
  // least 1.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(EnumHelper::Random<kNegative>(1), kNegative::Far);
}

TEST(ListExtensionsEdges, RandomOneTakesExactlyOneDrawFromTheSharedStream) {
  Random::InitState(99);
  RandomSource replay;
  // The copy starts from the same state, so it predicts each pick; Range(0, 5) yields indexes 0 to
  // 4. Equal states at the end rule out extra draws.
  replay.SetState(Random::state());
  const std::vector<int> list{4, 5, 6, 7, 8};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(MardleLib::Extensions::RandomOne(list), list[replay.Range(0, 5)]);
  EXPECT_EQ(Random::state(), replay.state());
}

class Host : public Component {
  ZR_COMPONENT(Host)
};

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
  // NaN compares false with everything, so a plain "elapsed >= delay" check would never fire for
  // it.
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

TEST_F(CallAfterEdges, AnActionThatDestroysItsOwnerOrStartsAnother) {
  int calls = 0;
  // The inner action is queued about 0.1 s in and destroys the owner about 0.2 s in, from within
  // its own call. The rest of the second lets a repeated call show in the count.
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

class Keeper : public MardleLib::SingletonComponent<Keeper> {
  ZR_COMPONENT(Keeper)
  int awakened = 0;

 protected:
  void OnAwake() override { ++awakened; }
};

class SingletonEdges : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
  }
  // Drops the old engine before building the next, and repoints scene, which would otherwise
  // dangle.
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
  engine->scenes().CreateScene("Third");
  // The old engine was torn down after the new one was built, so that teardown must neither leave
  // its instance behind nor disturb the new engine.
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
    Frames(2);
  }
  // Tested through the Ref first, because reading kept->awakened is only valid while the component
  // lives.
  ASSERT_TRUE(keptRef);
  EXPECT_EQ(Keeper::I(), kept);
  EXPECT_EQ(kept->awakened, 1);
  // One error for each of the three loads, as each brings one rejected copy.
  EXPECT_EQ(errors().size(), 3u);
  for (Scene* s : engine->scenes().AllLoadedScenes())
    for (SceneObject* root : s->GetRootGameObjects())
      if (root->name() == "Copy") {
        // Only the component has to go; the Copy object itself may remain.
        EXPECT_EQ(root->GetComponent<Keeper>(), nullptr);
      }
}

}  // namespace
