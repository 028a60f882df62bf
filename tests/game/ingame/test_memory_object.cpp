#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/ingame/view/MemoryObject.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

using App::Game::View::MemoryObject;

// A body under a moving parent, so local and world poses differ.
class MemoryObjectTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    parent = zr::SceneObject::Create("Parent");
    parent->transform().SetPosition({10, 0, 0});
    body = zr::SceneObject::Create("Body", &parent->transform());
    body->transform().SetLocalPosition(start);
    body->transform().SetLocalRotation(startRotation);
    memory = body->AddComponent<MemoryObject>();
    Frames(1);
  }

  // The ride: the body flies off and tumbles, one step per frame.
  void Fly(int frames) {
    for (int i = 0; i < frames; ++i) {
      auto& t = body->transform();
      t.SetLocalPosition(t.localPosition() + zr::Vector3(0.5f, -0.2f, 0.1f));
      t.SetLocalRotation(zr::Quaternion::Euler(0, 0, 7) * t.localRotation());
      Frames(1);
    }
  }

  static float Angle(const zr::Quaternion& a, const zr::Quaternion& b) { return zr::Quaternion::Angle(a, b); }

  const zr::Vector3 start{1, 2, 3};
  const zr::Quaternion startRotation = zr::Quaternion::Euler(0, 30, 0);
  zr::SceneObject* parent = nullptr;
  zr::SceneObject* body = nullptr;
  MemoryObject* memory = nullptr;
};

TEST_F(MemoryObjectTest, RewindGlidesBackToTheRideStartWithPositionAndRotationTogether) {
  memory->RecordStart();
  Fly(40);
  // One sample at the start, then one per rendered frame.
  ASSERT_EQ(memory->positions().size(), 41u);
  EXPECT_EQ(memory->positions().front(), start);

  const zr::Vector3 far = body->transform().localPosition();
  const float farAngle = Angle(body->transform().localRotation(), startRotation);
  memory->Rewind(0.5f);
  EXPECT_FALSE(memory->isRecording());

  Frames(15);  // half way: both tweens under way
  const float distanceHalf = (body->transform().localPosition() - start).magnitude();
  const float angleHalf = Angle(body->transform().localRotation(), startRotation);
  EXPECT_GT(distanceHalf, 0.01f);
  EXPECT_LT(distanceHalf, (far - start).magnitude());
  EXPECT_GT(angleHalf, 0.1f);
  EXPECT_LT(angleHalf, farAngle);

  Frames(15);  // 0.5 s after the call: both done
  EXPECT_LT((body->transform().localPosition() - start).magnitude(), 1e-4f);
  EXPECT_LT(Angle(body->transform().localRotation(), startRotation), 0.01f);
  // The parent's pose is untouched: the rewind works in local space.
  EXPECT_EQ(parent->transform().position(), zr::Vector3(10, 0, 0));

  // Sampling stopped at once; the samples taken before stay.
  Frames(5);
  EXPECT_EQ(memory->positions().size(), 41u);
}

TEST_F(MemoryObjectTest, RewindWithPathRetracesTheSamplesBackToTheStart) {
  memory->RecordStart();
  Fly(10);
  const zr::Vector3 turn = body->transform().localPosition();
  // Back the other way: the path must pass the far point again on its way home.
  for (int i = 0; i < 10; ++i) {
    auto& t = body->transform();
    t.SetLocalPosition(t.localPosition() + zr::Vector3(0, 0.6f, 0));
    Frames(1);
  }
  memory->RewindWithPath(0.5f);
  float closestToTurn = 1e9f;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    closestToTurn = std::min(closestToTurn, (body->transform().localPosition() - turn).magnitude());
  }
  EXPECT_LT(closestToTurn, 0.5f);
  EXPECT_LT((body->transform().localPosition() - start).magnitude(), 1e-4f);
}

TEST_F(MemoryObjectTest, NothingRecordedOrObjectGoneLeavesEverythingSafe) {
  zr::test::LogCapture log(true);
  body->transform().SetLocalPosition({5, 5, 5});
  memory->Rewind(0.5f);
  Frames(40);
  EXPECT_EQ(body->transform().localPosition(), zr::Vector3(5, 5, 5));
  EXPECT_NE(log.Text().find("before anything was recorded"), std::string::npos);

  // The player object is destroyed while its recorder is still gliding back.
  memory->RecordStart();
  Fly(5);
  memory->Rewind(0.5f);
  Frames(10);
  zr::Destroy(parent);
  Frames(30);
  SUCCEED();
}

}  // namespace
