// The first stage's drawing hint: a hand over the stage that traces the line
// its child points mark, as the stage's camera sees them, leaving a trail of
// the dots it has passed; it steps aside while a finger is down.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "game/ingame/view/TutorialFingerView.h"
#include "support/EngineFixture.h"

namespace App::Game::View {
namespace {

class TutorialHintTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    zr::InstallInput(*engine);
    zr::Input::Reset();
    auto* cameraObject = zr::SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<zr::Camera>();
    auto* fingerObject = zr::SceneObject::Create("TutorialFinger");
    zr::SceneObject::Create("From", &fingerObject->transform())->transform().SetPosition(from);
    zr::SceneObject::Create("To", &fingerObject->transform())->transform().SetPosition(to);
    finger = fingerObject->AddComponent<TutorialFingerView>();
  }
  void TearDown() override {
    zr::Input::Reset();
    EngineTest::TearDown();
  }

  zr::Transform& Part(const std::string& name) {
    auto* t = finger->transform().Find("DrawHint/" + name);
    EXPECT_NE(t, nullptr) << name;
    return *t;
  }
  float Alpha(const std::string& name) {
    return Part(name).sceneObject().GetComponent<zr::Image>()->color().a;
  }
  zr::Vector3 Screen(const zr::Vector3& world) {
    const zr::Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y, 0.f};
  }
  // Frames until `seconds` into the stroke that began at Show().
  void At(float seconds) { Frames(static_cast<int>(seconds * 60.f + 0.5f)); }

  const zr::Vector3 from{-2, 1.5f, 0}, to{2, -1.5f, 0};
  zr::Camera* camera = nullptr;
  TutorialFingerView* finger = nullptr;
};

void ExpectNear(const zr::Vector3& a, const zr::Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 0.5f);
  EXPECT_NEAR(a.y, b.y, 0.5f);
}

TEST_F(TutorialHintTest, TheHandPressesOnTheStartTracesToTheEndAndLeavesTheDotsItPassed) {
  EXPECT_FALSE(finger->sceneObject().activeSelf()) << "hidden until the stage shows it";
  finger->Show();
  const float period = finger->_Period;
  const int last = finger->_TrailDots - 1;
  At(0.05f * period);
  ExpectNear(Part("Hand").position(), Screen(from));
  EXPECT_EQ(Alpha("Dot0"), 0.f) << "no trail before the press";

  // Half way through the trace the first dots are there, the last is not.
  At(0.26f * period);
  EXPECT_GT(Alpha("Dot0"), 0.5f);
  EXPECT_EQ(Alpha("Dot" + std::to_string(last)), 0.f);
  const zr::Vector3 hand = Part("Hand").position();
  EXPECT_GT(hand.x, Screen(from).x);
  EXPECT_LT(hand.x, Screen(to).x);

  // At the end of the line, with the whole trail; then it fades and starts again.
  At(0.41f * period);
  ExpectNear(Part("Hand").position(), Screen(to));
  ExpectNear(Part("Dot" + std::to_string(last)).position(), Screen(to));
  EXPECT_GT(Alpha("Dot" + std::to_string(last)), 0.5f);
  At(0.25f * period);
  EXPECT_LT(Alpha("Hand"), 0.05f);
  At(0.12f * period);
  ExpectNear(Part("Hand").position(), Screen(from));
}

TEST_F(TutorialHintTest, ItStepsAsideWhileAFingerIsDownAndStartsAfreshAfter) {
  finger->Show();
  At(0.1f * finger->_Period);
  ASSERT_GT(Alpha("Hand"), 0.9f);
  zr::Input::QueueTouch(0, zr::PointerEventKind::Down, {10, 10});
  Frames(12);
  EXPECT_EQ(Alpha("Hand"), 0.f);
  EXPECT_EQ(Alpha("Ring"), 0.f);
  zr::Input::QueueTouch(0, zr::PointerEventKind::Up, {10, 10});
  Frames(22);
  EXPECT_GT(Alpha("Hand"), 0.9f) << "back, pressing on the start again";
  ExpectNear(Part("Hand").position(), Screen(from));

  finger->Hide();
  EXPECT_FALSE(Part("Hand").sceneObject().activeInHierarchy());
}

}  // namespace
}  // namespace App::Game::View
