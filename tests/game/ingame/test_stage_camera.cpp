/*
 * Checks how the in-game camera fits its view to the screen and moves about the stage. Cameras and
 * the rig are built from code while inactive and activated once their fields are set. A test then
 * changes the screen size, the zoom, the camera position or the follow target and reads the result
 * from the camera, the transforms or the change streams. Zoom and position changes show at once,
 * while tweens, following and shaking need frames to run. Screen size and camera position are
 * shared state, reset before each fixture test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/GameComponents.h"
#include "game/data/PlayingDataManager.h"
#include "game/ingame/view/StageCameraView.h"
#include "game/util/CameraViews.h"
#include "game/util/ViewAreaOffset.h"
#include "support/EngineFixture.h"

namespace {

using namespace App::Game::Const;
using App::Core::Manager::PlayingDataManager;
using App::Game::View::StageCameraView;
using MardleLib::View::CameraAdjustFieldOfView;
using MardleLib::View::FollowFov;
using MardleLib::View::MultipleTransform;
using MardleLib::View::TransformData;

// The tolerance applies to each axis separately, not to the distance. A failure is reported at
// these lines, so callers that loop add a trace naming the row.
void ExpectNear(const zr::Vector3& a, const zr::Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class StageCameraTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    zr::RegisterEngineComponents(zr::ComponentRegistry::Instance());
    ziprail::RegisterGameComponents(zr::ComponentRegistry::Instance());
    // At exactly the base size the aspect factor is 1, so a test that sets no size of its own sees
    // only the effect of its zoom.
    zr::Screen::SetNativeSize(750, 1334);
    zr::Screen::SetRenderScale(1.f);
    PlayingDataManager::I().SetCameraPosition(kCameraPosition::Normal);
  }

  // A camera with its adjuster, woken once the fields are set.
  CameraAdjustFieldOfView* MakeCamera(const std::string& name, float fov, bool orthographic = false,
                                      float size = 5.f) {
    auto* o = zr::SceneObject::Create(name);
    // Kept inactive so the adjuster wakes with the final camera values. Its later results are
    // multiples of the field of view set here.
    o->SetActive(false);
    auto* camera = o->AddComponent<zr::Camera>();
    camera->SetFieldOfView(fov);
    camera->SetOrthographic(orthographic);
    camera->SetOrthographicSize(size);
    auto* adjust = o->AddComponent<CameraAdjustFieldOfView>();
    o->SetActive(true);
    return adjust;
  }

  // The rig as the in-game scene has it: rig (pans, shakes) > arm (placements) > camera.
  StageCameraView* MakeRig() {
    auto* rig = zr::SceneObject::Create("CameraRig");
    rig->SetActive(false);
    arm = zr::SceneObject::Create("Arm");
    arm->transform().SetParent(&rig->transform(), false);
    auto* placements = arm->AddComponent<MultipleTransform>();
    // Entry 0 serves the Normal position, entry 1 both Front and Orthographic, so the order
    // matters.
    placements->_mListTransformData = {TransformData{{0, 4.6f, -15}, {4, 0, 0}, {1, 1, 1}},
                                       TransformData{{0, 3.4f, -15}, {0, 0, 0}, {1, 1, 1}}};
    // This camera is already awake when it comes back and has been fitted to the current screen,
    // so a test must set another screen size before building the rig.
    auto* adjust = MakeCamera("Main Camera", 50.f);
    adjust->transform().SetParent(&arm->transform(), false);
    camera = adjust->GetComponent<zr::Camera>();
    auto* view = rig->AddComponent<StageCameraView>();
    view->_cameras = {camera};
    view->_cameraAdjust = adjust;
    view->_multipleTransform = placements;
    rig->SetActive(true);
    return view;
  }

  // Both are null until MakeRig runs, are replaced by each further call, and are valid only while
  // that rig lives.
  zr::SceneObject* arm = nullptr;
  zr::Camera* camera = nullptr;
};

TEST_F(StageCameraTest, TallerScreensThanTheBaseWidenTheView) {
  struct Case {
    int width, height;
    float factor;
  };
  // The factor is height / width * 750 / 1334, but never below 1: 1080 x 2340 gives about 1.218,
  // while a square screen would give 0.562 and stays at 1. An empty screen also gives 1 instead of
  // dividing by zero.
  const std::vector<Case> cases = {
      {1000, 2100, 2.1f * 750.f / 1334.f},  // about 1.18
      {1080, 2340, (2340.f / 1080.f) * 750.f / 1334.f},
      {750, 1334, 1.f},
      {1080, 1080, 1.f},
      {1920, 1080, 1.f},
      {0, 0, 1.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_NEAR(CameraAdjustFieldOfView::AspectFactor(750, 1334, c.width, c.height), c.factor, 1e-4f);
  }
  EXPECT_NEAR(CameraAdjustFieldOfView::AspectFactor(750, 1334, 1000, 2100), 1.18f, 0.005f);
}

TEST_F(StageCameraTest, FieldOfViewIsTheOriginalTimesAspectAndZoomOnBothStreams) {
  struct Case {
    int width, height;
    float zoom;
    float scale;
  };
  // Aspect and zoom multiply: 1.2 * 1.181 is about 1.417, which turns 40 degrees into about 56.7.
  // Only the aspect part has a floor, so a zoom of 0.8 does narrow the view, to 32 degrees.
  const std::vector<Case> cases = {
      {1000, 2100, 1.f, 2.1f * 750.f / 1334.f},
      {1000, 2100, 1.2f, 1.2f * 2.1f * 750.f / 1334.f},
      {1080, 1080, 1.25f, 1.25f},
      {750, 1334, 0.8f, 0.8f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " zoom " +
                 std::to_string(c.zoom));
    zr::Screen::SetNativeSize(c.width, c.height);
    auto* adjust = MakeCamera("Camera", 40.f);
    std::vector<float> scales, fovs;
    auto a = adjust->ObservableOnChangeScale().Subscribe([&](const float& s) { scales.push_back(s); });
    auto b = adjust->ObservableOnChangeFov().Subscribe([&](const float& f) { fovs.push_back(f); });
    adjust->SetFovScale(c.zoom);
    // Exactly one value on each stream: subscribing replays nothing, and one zoom change is
    // announced once.
    ASSERT_EQ(scales.size(), 1u);
    ASSERT_EQ(fovs.size(), 1u);
    EXPECT_NEAR(scales[0], c.scale, 1e-4f);
    EXPECT_NEAR(fovs[0], 40.f * c.scale, 1e-3f);
    EXPECT_NEAR(adjust->GetComponent<zr::Camera>()->fieldOfView(), 40.f * c.scale, 1e-3f);
    // The callbacks write into vectors local to this pass, so they are detached before those go
    // away.
    a.Dispose();
    b.Dispose();
    zr::DestroyImmediate(&adjust->sceneObject());
  }
}

TEST_F(StageCameraTest, PerspectiveCamerasWidenWhenCreatedOrthographicOnesResizeTheirSize) {
  zr::Screen::SetNativeSize(1000, 2100);
  auto* perspective = MakeCamera("Perspective", 50.f);
  EXPECT_NEAR(perspective->GetComponent<zr::Camera>()->fieldOfView(), 50.f * 2.1f * 750.f / 1334.f, 1e-3f);
  auto* orthographic = MakeCamera("Orthographic", 50.f, true, 5.f);
  const auto* ortho = orthographic->GetComponent<zr::Camera>();
  // Same widening, applied to the size: 5 * 0.5622 / 0.4762 is about 5.90. The field of view must
  // stay untouched.
  EXPECT_NEAR(ortho->orthographicSize(), 5.f * (750.f / 1334.f) / (1000.f / 2100.f), 1e-3f);
  EXPECT_FLOAT_EQ(ortho->fieldOfView(), 50.f);
}

TEST_F(StageCameraTest, FollowFovCopiesEveryFieldOfViewOfItsSource) {
  auto* source = MakeCamera("Main", 50.f);
  auto* second = zr::SceneObject::Create("Second");
  second->SetActive(false);
  second->AddComponent<zr::Camera>()->SetFieldOfView(30.f);
  second->AddComponent<FollowFov>()->_followCameraAdjustFieldOfView = source;
  second->SetActive(true);
  Frames(1);
  for (float zoom : {1.2f, 0.9f}) {
    source->SetFovScale(zoom);
    // The source's value replaces the follower's own 30 degrees, giving 60 and then 45. No frame
    // runs in between, so the copy happens within SetFovScale.
    EXPECT_NEAR(second->GetComponent<zr::Camera>()->fieldOfView(), 50.f * zoom, 1e-3f);
  }
}

// The backdrop grows by 2s - 1 with the zoom so it keeps filling the view.
TEST_F(StageCameraTest, TheBackdropRescalesWithTheZoom) {
  // Nothing here hands the camera to the backdrop, which has to find it by itself, so the camera
  // is created first.
  auto* adjust = MakeCamera("Main Camera", 50.f);
  auto* backdrop = zr::Instantiate("Stage/Parts/Backdrop");
  ASSERT_NE(backdrop, nullptr);
  for (const auto& [zoom, scale] :
       std::vector<std::pair<float, float>>{{1.25f, 1.5f}, {1.f, 1.f}, {0.8f, 0.6f}}) {
    SCOPED_TRACE(zoom);
    adjust->SetFovScale(zoom);
    ExpectNear(backdrop->transform().localScale(), zr::Vector3(scale, scale, scale));
  }
  zr::Screen::SetNativeSize(1000, 2100);
  // The zoom is set again after the resize so that the new aspect reaches the backdrop: 2 * 1.181
  // - 1 is about 1.36.
  adjust->SetFovScale(1.f);
  const float s = 2.f * (2.1f * 750.f / 1334.f) - 1.f;
  ExpectNear(backdrop->transform().localScale(), zr::Vector3(s, s, s));
}

TEST_F(StageCameraTest, CameraPositionPicksPlacementAndProjection) {
  MakeRig();
  struct Case {
    kCameraPosition position;
    bool orthographic;
    zr::Vector3 armPosition;
  };
  // With the return to Normal after the loop, the rows pass through all six changes between the
  // three positions. Front and Orthographic share a placement, so only the projection tells them
  // apart.
  const std::vector<Case> cases = {
      {kCameraPosition::Normal, false, {0, 4.6f, -15}},
      {kCameraPosition::Orthographic, true, {0, 3.4f, -15}},
      {kCameraPosition::Normal, false, {0, 4.6f, -15}},
      {kCameraPosition::Front, false, {0, 3.4f, -15}},
      {kCameraPosition::Orthographic, true, {0, 3.4f, -15}},
      {kCameraPosition::Front, false, {0, 3.4f, -15}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(zr::Enum::Name(c.position));
    PlayingDataManager::I().SetCameraPosition(c.position);
    EXPECT_EQ(camera->orthographic(), c.orthographic);
    ExpectNear(arm->transform().localPosition(), c.armPosition);
  }
  PlayingDataManager::I().SetCameraPosition(kCameraPosition::Normal);
  EXPECT_NEAR(arm->transform().localEulerAngles().x, 4.f, 1e-3f);
}

TEST_F(StageCameraTest, PlacementsKeepIgnoredAngleAxes) {
  auto* o = zr::SceneObject::Create("Placed");
  auto* placements = o->AddComponent<MultipleTransform>();
  placements->_mListTransformData = {TransformData{{1, 2, 3}, {10, 20, 30}, {2, 2, 2}}};
  o->transform().SetLocalEulerAngles({0, 45, 0});
  // The y angle keeps its 45 although the placement says 20; x and z are taken over.
  placements->IgnoreAngle.y = true;
  placements->AllImmediately(0);
  ExpectNear(o->transform().localPosition(), {1, 2, 3});
  ExpectNear(o->transform().localEulerAngles(), {10, 45, 30});
  ExpectNear(o->transform().localScale(), {2, 2, 2});
  placements->AllImmediately(5);  // beyond the list: nothing
  ExpectNear(o->transform().localPosition(), {1, 2, 3});
}

TEST_F(StageCameraTest, TweenedPlacementsReachTheirPlacementAndCallBack) {
  auto* o = zr::SceneObject::Create("Placed");
  auto* placements = o->AddComponent<MultipleTransform>();
  placements->SetTransform(1, o->transform());  // grows the list; placement 0 stays the default
  EXPECT_EQ(placements->Count(), 2);
  placements->_mListTransformData[1].LocalPosition = {2, 0, 0};
  struct Case {
    std::string name;
    int index;
    bool callsAtOnce;
  };
  // An index outside the list still calls back, and at once, so a caller waiting for the end is
  // not left hanging. Only the stored one takes time.
  for (const auto& c : std::vector<Case>{{"beyond", 2, true}, {"negative", -1, true}, {"stored", 1, false}}) {
    SCOPED_TRACE(c.name);
    int done = 0;
    placements->All(c.index, 0.5f, [&] { ++done; });
    EXPECT_EQ(done, c.callsAtOnce ? 1 : 0);
    // Half a second is 30 frames, plus one to spare. The count must still be 1 afterwards, so no
    // callback comes twice.
    Frames(31);
    EXPECT_EQ(done, 1);
  }
  ExpectNear(o->transform().localPosition(), {2, 0, 0});
  int moved = 0;
  placements->Move(0, 0.25f, [&] { ++moved; });
  Frames(16);
  EXPECT_EQ(moved, 1);
  ExpectNear(o->transform().localPosition(), {0, 0, 0});
}

// The rig pans towards +x only, beyond a dead zone of 1 and by at most 1.5.
TEST_F(StageCameraTest, FollowHasADeadZoneAndACap) {
  struct Case {
    float targetMove;
    float rigX;
  };
  // Moves are measured from where the target stood when it was set. Exactly 1.0 is still inside
  // the dead zone; beyond it the whole move counts, so 1.2 pans by 1.2 and not 0.2, and 3 is
  // capped at 1.5.
  const std::vector<Case> cases = {{0.8f, 0.f}, {1.0f, 0.f}, {1.2f, 1.2f}, {3.f, 1.5f}, {-2.f, 0.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.targetMove);
    auto* rig = MakeRig();
    auto* target = zr::SceneObject::Create("Handle");
    target->transform().SetPosition({-2, 5, 0});
    rig->SetFollowTarget(target);
    Frames(5);
    // The target already stands at x = -2, yet the rig stays put: only movement after this point
    // pans it.
    ExpectNear(rig->transform().position(), zr::Vector3(0, 0, 0));
    target->transform().SetPosition({-2 + c.targetMove, 5, 0});
    EXPECT_NEAR(rig->WantedFollowX(target->transform().position().x), c.rigX, 1e-4f);
    Frames(60);
    if (c.rigX > 0) {
      EXPECT_GT(rig->transform().position().x, 0.f) << "glides, not jumps";
      EXPECT_LT(rig->transform().position().x, c.rigX);
    }
    // The glide is still under way after one second, so it gets twelve more to settle within the
    // tolerance.
    engine->RunSeconds(12.f);
    EXPECT_NEAR(rig->transform().position().x, c.rigX, 1e-3f);
    EXPECT_NEAR(rig->transform().position().y, 0.f, 1e-5f);
    zr::DestroyImmediate(&rig->sceneObject());
    zr::DestroyImmediate(target);
  }
}

TEST_F(StageCameraTest, ShakeMovesTheRigForHalfASecondAndComesBack) {
  auto* rig = MakeRig();
  rig->Shake();
  float reach = 0;
  // 29 frames end just before the half second is over. The largest offset is kept because a single
  // frame may happen to lie near the centre.
  for (int i = 0; i < 29; ++i) {
    Frames(1);
    reach = std::max(reach, std::abs(rig->transform().localPosition().x));
  }
  EXPECT_GT(reach, 0.f);
  EXPECT_LE(reach, StageCameraView::kShakeStrength + 1e-4f);
  // These bring the total to 31 frames, one past the end of the shake, when the rig must be back
  // at its starting place.
  Frames(2);
  ExpectNear(rig->transform().localPosition(), zr::Vector3(0, 0, 0), 1e-5f);
}

TEST(ViewAreaOffsetTest, SubtractsEachEdge) {
  using MardleLib::View::ViewAreaOffset;
  EXPECT_EQ(ViewAreaOffset(40, 100, 8, 8) - ViewAreaOffset(40, 50, 0, 8), ViewAreaOffset(0, 50, 8, 0));
  // Differences may go negative; they are not cut off at zero.
  EXPECT_EQ(ViewAreaOffset() - ViewAreaOffset(1, 2, 3, 4), ViewAreaOffset(-1, -2, -3, -4));
}

}  // namespace
