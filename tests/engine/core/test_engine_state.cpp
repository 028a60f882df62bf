// The run's state (settings, log switch, screen...) belongs to the engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/rx/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/state/StateContext.h"

namespace zr {
namespace {

// Reads the run's "owner" setting when it goes.
class SettingReader : public Component {
 public:
  // Points to a string owned by the test, because the component is gone by the time the result is
  // checked. It must be set before the object is destroyed and must outlive it.
  std::string* seen = nullptr;

 protected:
  void OnDestroy() override { *seen = Settings::Get("owner"); }
};

TEST(EngineState, ANewEngineStartsCleanAndTheOldOnesStateComesBackAfterIt) {
  Engine first;
  Settings::Define("owner", "first");
  Screen::SetNativeSize(300, 200);
  Log::SetEnabled(true);
  {
    // While this engine lives its state is the current one, so the static calls to Settings,
    // Screen and Log reach it and not the first engine's. The end of the block destroys it and
    // makes the first state current again.
    Engine second;
    EXPECT_FALSE(Settings::Has("owner"));
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_FALSE(Log::enabled());
    Settings::Define("owner", "second");
  }
  EXPECT_EQ(Settings::Get("owner"), "first");
  EXPECT_EQ(Screen::width(), 300);
  EXPECT_TRUE(Log::enabled());
}

TEST(EngineState, AnEngineGivenAStateRunsOnItAndLeavesItBehind) {
  StateContext* outer = &StateContext::Current();
  ScopedStateContext app;
  Settings::Define("owner", "app");
  {
    // The engine borrows this context instead of making its own, so what the run changes can still
    // be read after the engine is gone.
    Engine engine(app.context());
    EXPECT_EQ(&engine.state(), &app.context());
    EXPECT_EQ(Settings::Get("owner"), "app");
    Settings::Set("owner", "changed by the run");
  }
  EXPECT_EQ(&StateContext::Current(), &app.context());
  EXPECT_EQ(Settings::Get("owner"), "changed by the run");
  EXPECT_NE(&app.context(), outer);
}

TEST(EngineState, AnOlderEngineGoingFirstTearsDownInItsOwnState) {
  std::string seen;
  auto older = std::make_unique<Engine>();
  Settings::Define("owner", "older");
  older->scenes().CreateScene("Scene");
  SceneObject::Create("Reader")->AddComponent<SettingReader>()->seen = &seen;

  Engine newer;
  Settings::Define("owner", "newer");
  // The newer state is current at this point. Teardown has to switch to the older state while
  // OnDestroy runs, or the reader would see "newer", and then switch back, as the next two checks
  // confirm.
  older.reset();
  EXPECT_EQ(seen, "older");
  EXPECT_EQ(&StateContext::Current(), &newer.state());
  EXPECT_EQ(Settings::Get("owner"), "newer");
}

TEST(EngineState, SharedResourcesAndQueuedWorkBelongToTheirRun) {
  int fired = 0;
  std::shared_ptr<Material> firstDefault;
  std::shared_ptr<Mesh> firstCube;
  {
    ScopedStateContext first;
    // Held outside the block so that the objects outlive their run. Otherwise a new object could
    // be given the same address and the inequality checks below would prove nothing.
    firstDefault = Material::Default("Unlit");
    firstDefault->SetColor(Color(1, 0, 0, 1));  // shared: a change shows everywhere in this run
    firstCube = Mesh::GetPrimitive(PrimitiveType::Cube);
    EXPECT_EQ(Material::Default("Unlit"), firstDefault);
    EXPECT_EQ(Mesh::GetPrimitive(PrimitiveType::Cube), firstCube);
    // Due at 1.0, but the run ends before its scheduler is advanced, so the callback must be
    // dropped with it.
    Rx::Scheduler().Schedule(1.0, [&] { ++fired; });
    EXPECT_EQ(Rx::DefaultScheduler().PendingCount(), 1u);
  }
  ScopedStateContext next;
  EXPECT_NE(Material::Default("Unlit"), firstDefault);
  EXPECT_NE(Material::Default("Unlit")->color(), Color(1, 0, 0, 1));
  EXPECT_NE(Mesh::GetPrimitive(PrimitiveType::Cube), firstCube);
  EXPECT_EQ(Rx::DefaultScheduler().PendingCount(), 0u);
  // Goes past the time the old callback was due, so it would fire here if the queue had carried
  // over.
  Rx::DefaultScheduler().Advance(2.0);
  EXPECT_EQ(fired, 0);
}

TEST(EngineState, EachEngineListsOnlyItsOwnCanvases) {
  Engine first;
  first.scenes().CreateScene("Scene");
  Canvas* mine = SceneObject::Create("Canvas")->AddComponent<Canvas>();
  ASSERT_EQ(Canvas::Enabled().size(), 1u);
  {
    Engine second;
    EXPECT_TRUE(Canvas::Enabled().empty());
  }
  // The canvas must be listed again, and only once, after the second engine has come and gone.
  EXPECT_EQ(Canvas::Enabled().size(), 1u);
  EXPECT_EQ(Canvas::Enabled().front(), mine);
}

}  // namespace
}  // namespace zr
