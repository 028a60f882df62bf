/*
 * Spins a child of a tilted parent about one axis at a time and checks the orientation it reaches,
 * in local or in world angles. A round plays for 60 frames, then confirms that Stop holds the
 * orientation and that Restart brings back the one it began with.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/util/RotationController.h"
#include "support/EngineFixture.h"

namespace {

using MardleLib::RotationController;
using V = zr::Vector3;

class RotationControllerTest : public zr::test::EngineTest {};

// One second of spinning at 250 degrees per second about one axis, under a turned parent.
TEST_F(RotationControllerTest, SpinsAboutEachAxisPastTheQuarterTurnsInLocalOrWorldAngles) {
  struct Case {
    V speed;
    bool local;
  };
  const Case cases[] = {{{250, 0, 0}, true},  {{0, 250, 0}, true},  {{0, 0, 250}, true},
                        {{250, 0, 0}, false}, {{0, 250, 0}, false}, {{0, 0, 250}, false}};
  for (const Case& c : cases) {
    const std::string what = (c.local ? "local " : "world ") + std::to_string(c.speed.x) + "," +
                             std::to_string(c.speed.y) + "," + std::to_string(c.speed.z);
    auto* parent = zr::SceneObject::Create("Parent");
    // The tilt makes local and world angles differ; under an unturned parent both modes would give
    // the same result and a mix-up would go unnoticed.
    parent->transform().SetRotation(zr::Quaternion::Euler(0, 0, 30));
    auto* object = zr::SceneObject::Create("Spinner", &parent->transform());
    auto* spinner = object->AddComponent<RotationController>();
    spinner->_SpeedX = c.speed.x;
    spinner->_SpeedY = c.speed.y;
    spinner->_SpeedZ = c.speed.z;
    spinner->_UseLocal = c.local;
    spinner->Play();
    Frames(60);
    const zr::Quaternion expected = zr::Quaternion::Euler(c.speed);  // from no turn of its own
    const zr::Quaternion actual =
        c.local ? object->transform().localRotation() : object->transform().rotation();
    // In world mode the 30 degrees about z are part of the start: a z spin ends at 30 + 250 = 280,
    // and an x spin at (250, 0, 30).
    const zr::Quaternion start = c.local ? zr::Quaternion::identity : zr::Quaternion::Euler(0, 0, 30);
    // World angles start from the parent's turn; a single-axis spin adds to that axis.
    const zr::Quaternion target = c.local ? expected : zr::Quaternion::Euler(start.eulerAngles() + c.speed);
    // Compares orientations, not Euler angles, because past a quarter turn the same orientation
    // can be read back as a different set of three angles.
    EXPECT_LT(zr::Quaternion::Angle(actual, target), 0.5f) << what;
    spinner->Stop();
    Frames(5);
    EXPECT_LT(zr::Quaternion::Angle(
                  c.local ? object->transform().localRotation() : object->transform().rotation(), target),
              0.5f)
        << what << " stopped";
    spinner->Restart();
    // Read without running a frame, so Restart must reset at once. With no turn of its own the
    // child has just the parent's 30 degrees, in either mode.
    EXPECT_LT(zr::Quaternion::Angle(object->transform().rotation(), zr::Quaternion::Euler(0, 0, 30)), 0.01f)
        << what;
  }
}

}  // namespace
