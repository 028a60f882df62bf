#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/GameComponents.h"
#include "game/data/PlayingDataManager.h"
#include "game/data/StageData.h"
#include "game/data/StageListValidation.h"
#include "game/ingame/const/TagsAndLayers.h"
#include "game/ingame/view/StageCameraView.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

using namespace App::Game::Const;
using App::Core::Manager::PlayingDataManager;

// A spawned stage template whose floor and backdrop views follow the
// run's playing state.
class StageLookTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    zr::RegisterEngineComponents(zr::ComponentRegistry::Instance());
    ziprail::RegisterGameComponents(zr::ComponentRegistry::Instance());
  }

  zr::SceneObject* SpawnStage() {
    auto* s = zr::Instantiate("Stage/Stage1");
    // A fatal ASSERT can't be used in a function that returns a value, so a failed spawn is
    // recorded here and the null still goes back to the caller.
    EXPECT_NE(s, nullptr);
    return s;
  }

  // Names of the active children of `path` below the stage.
  static std::vector<std::string> Shown(zr::SceneObject& stage, const std::string& path) {
    std::vector<std::string> out;
    // The path must exist below the stage, as the result is used directly.
    const zr::Transform* parent = stage.transform().Find(path);
    for (int i = 0; i < parent->childCount(); ++i) {
      const auto& child = parent->GetChild(i)->sceneObject();
      // Looks at the child's own flag, so an inactive parent would not hide it from the list.
      // Names come out in child order.
      if (child.activeSelf()) out.push_back(child.name());
    }
    return out;
  }
};

TEST_F(StageLookTest, FloorShowsTheHazardOfTheFloorType) {
  struct Case {
    kFloorType floor;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {kFloorType::None, {}},
      {kFloorType::Water, {"Water"}},
      {kFloorType::Lava, {"Lava"}},
      {kFloorType::Shirokuro, {"Shirokuro"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(zr::Enum::Name(c.floor));
    // Set before the stage exists: the view takes the value when created.
    PlayingDataManager::I().SetFloor(c.floor);
    auto* stage = SpawnStage();
    EXPECT_EQ(Shown(*stage, "Floor/Hazards"), c.shown);
    // No frame runs in this loop, so the stage is removed at once rather than left to meet the
    // next floor value.
    zr::DestroyImmediate(stage);
  }
}

// No frame passes between a write and its check, so the view has to update during the notification
// itself.
TEST_F(StageLookTest, FloorFollowsLaterChanges) {
  PlayingDataManager::I().SetFloor(kFloorType::Water);
  auto* stage = SpawnStage();
  PlayingDataManager::I().SetFloor(kFloorType::None);
  EXPECT_TRUE(Shown(*stage, "Floor/Hazards").empty());
  PlayingDataManager::I().ChangeFloor();  // None -> Water
  EXPECT_EQ(Shown(*stage, "Floor/Hazards"), std::vector<std::string>{"Water"});
}

TEST_F(StageLookTest, LocationPicksBackdropPiecesModuloTheirCount) {
  // The stage's backdrop has 5 set pieces, 10 sky colours and 6 hill materials.
  struct Case {
    kLocation location;
    std::string set;
    std::string skyColour;
    std::string hills;
  };
  // An index past the end wraps by remainder, separately for each list. Shirokuro is 18: set 18 %
  // 5 = 3, colour 18 % 10 = 8, hills 18 % 6 = 0, which is why it shares its hills with Sky_1 at 0.
  // Changing the number of pieces in the template moves these results.
  const std::vector<Case> cases = {
      {kLocation::Sky_1, "Sky", "#8FD3FF", "Materials/StageHillGreen"},
      {kLocation::Lava, "Lava", "#FFB27A", "Materials/StageHillLava"},
      {kLocation::Snow, "Cloud", "#E6F4FF", "Materials/StageHillNeon"},  // 7: sets 7%5, hills 7%6
      {kLocation::Shirokuro, "Simple", "#A6D8C0", "Materials/StageHillGreen"},  // 18
  };
  // One stage serves all rows, so each row also checks that the pieces of the previous location
  // were switched off.
  auto* stage = SpawnStage();
  auto* sky = stage->transform().Find("Backdrop/Sky")->sceneObject().GetComponent<zr::Renderer>();
  auto* hills = stage->transform().Find("Backdrop/Hills")->sceneObject().GetComponent<zr::Renderer>();
  ASSERT_TRUE(sky && hills);
  for (const auto& c : cases) {
    SCOPED_TRACE(zr::Enum::Name(c.location));
    PlayingDataManager::I().SetLocation(c.location);
    EXPECT_EQ(Shown(*stage, "Backdrop/Sets"), std::vector<std::string>{c.set});
    // The converted colour has no leading #, so it is cut from the expected text.
    EXPECT_EQ(zr::ColorUtility::ToHtmlStringRGB(sky->material()->color()), c.skyColour.substr(1));
    EXPECT_EQ(hills->sharedMaterial(), zr::Material::Load(c.hills));
  }
}

// The list the game falls back on passes the check a download must pass, and
// every stage it names spawns and starts without a warning, in its own looks,
// with a start and a goal.
TEST_F(StageLookTest, EveryStageOfTheBuiltInListLoadsCleanlyInItsLooks) {
  const auto text = zr::Resources::LoadText("stage");
  ASSERT_TRUE(text);
  EXPECT_EQ(App::Core::Manager::CheckDownloadedStageList(
                *text, App::Core::Manager::StageListChecks::FromResources()),
            std::nullopt);
  const auto parsed = App::Game::Const::ParseStageList(*text);
  ASSERT_GE(parsed.list.StageList.size(), 11u);
  for (const auto& entry : parsed.list.StageList) {
    SCOPED_TRACE("stage " + std::to_string(entry.StageFrameNo));
    zr::test::LogCapture log(true);
    PlayingDataManager::I().SetLocation(static_cast<kLocation>(entry.LocationType));
    PlayingDataManager::I().SetFloor(static_cast<kFloorType>(entry.FloorType));
    auto* stage = zr::Instantiate("Stage/Stage" + std::to_string(entry.StageFrameNo));
    ASSERT_NE(stage, nullptr);
    Frames(2);
    EXPECT_TRUE(log.Messages(zr::LogLevel::Warning).empty()) << log.Text();
    EXPECT_TRUE(log.Messages(zr::LogLevel::Error).empty()) << log.Text();
    EXPECT_NE(stage->transform().Find("PlayerPosition"), nullptr);
    EXPECT_NE(stage->transform().Find("Goal/Flag"), nullptr);
    EXPECT_EQ(Shown(*stage, "Backdrop/Sets").size(), 1u);
    EXPECT_EQ(Shown(*stage, "Floor/Hazards").size(), entry.FloorType < 0 ? 0u : 1u);
    zr::DestroyImmediate(stage);
  }
}

// The controller asks the camera rig to follow the zoom whether or not the rig
// has ever been active; a rig that never woke gets no OnDestroy, so its
// subscription must still end with it.
TEST_F(StageLookTest, CameraRigStopsFollowingTheZoomOnceDestroyed) {
  for (const bool active : {true, false}) {
    SCOPED_TRACE(active ? "active rig" : "rig never active");
    auto* rig = zr::SceneObject::Create("CameraRig");
    // Set before the component is added, so that in the second pass the component never wakes.
    rig->SetActive(active);
    rig->AddComponent<App::Game::View::StageCameraView>()->SetupChangeFovSubscribe();
    zr::Destroy(rig);
    // Gives the destruction a frame to take effect before the zoom changes.
    Frames(1);
    PlayingDataManager::I().SetFovScale(1.25f);  // reached a freed rig before
    // Puts the shared zoom back, so that 1.25 is a real change again in the next pass and does
    // notify.
    PlayingDataManager::I().SetFovScale(1.0f);
  }
}

TEST(InspectorData, LayersAreLookedUpByNameNotByEnumValue) {
  using namespace App::Game::Const::InspectorData;
  EXPECT_EQ(Layer::Touchable(), zr::Layers::Touchable);
  EXPECT_EQ(Layer::Skin(), zr::Layers::Skin);
  EXPECT_EQ(Layer::SkinGet(), zr::Layers::SkinGet);
  EXPECT_EQ(Layer::Default(), 0);
  // A mask is 1 shifted left by the layer's index, so Default at index 0 gives 1, not 0.
  EXPECT_EQ(Layer::BitTouchable(), 1u << zr::Layers::Touchable);
  EXPECT_EQ(Layer::BitHittable(), 1u << zr::Layers::Hittable);
  EXPECT_EQ(Layer::GetBitLayer(Layer::kLayer::SkinGet), 1u << zr::Layers::SkinGet);
  EXPECT_EQ(Layer::GetBitLayer(Layer::kLayer::Default), 1u);
  for (auto tag : {Tag::StageObject, Tag::Floor, Tag::Goal, Tag::GoalBottom, Tag::Obstacle})
    EXPECT_TRUE(zr::Tags::IsKnown(tag)) << tag;
}

}  // namespace
