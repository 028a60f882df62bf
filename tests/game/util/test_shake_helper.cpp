/*
 * Runs every form of the shake on one transform, frame by frame, and records how far it strays
 * from its start on each axis. A table pairs each call with the axes that must stay still.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/util/ShakeHelper.h"
#include "support/TweenFixture.h"

namespace {

using MardleLib::Helper::ShakeHelper;

class ShakeHelperTest : public zr::test::TweenTest {};

// Each form shakes only its axes, for half a second, and ends where it began.
TEST_F(ShakeHelperTest, ShakesTheNamedAxesForHalfASecondAndComesBack) {
  struct Case {
    std::string name;
    std::function<zr::TweenHandle(zr::Transform&, std::function<void()>)> shake;
    zr::Vector3 still;  // 1 on the axes that must not move
  };
  const std::vector<Case> cases = {
      {"plain", [](zr::Transform& t, auto cb) { return ShakeHelper::Execute(t, 0.4f, cb); }, {0, 0, 1}},
      {"fix y", [](zr::Transform& t, auto cb) { return ShakeHelper::ExecuteFixY(t, 0.4f, cb); }, {0, 1, 0}},
      {"vector",
       [](zr::Transform& t, auto cb) { return ShakeHelper::Execute(t, zr::Vector3(0, 0, 0.4f), cb); },
       {1, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const zr::Vector3 start(1, 2, 3);
    t->SetLocalPosition(start);
    int done = 0;
    c.shake(*t, [&] { ++done; });
    // Holds the largest absolute offset per axis, so a swing that has already come back still
    // counts.
    zr::Vector3 reach;
    for (int frame = 0; frame < 27; ++frame) {  // 0.45 s
      Frames(1);
      const zr::Vector3 d = t->localPosition() - start;
      reach = zr::Vector3(std::max(reach.x, std::abs(d.x)), std::max(reach.y, std::abs(d.y)),
                          std::max(reach.z, std::abs(d.z)));
    }
    EXPECT_EQ(done, 0) << "still shaking at 0.45 s";
    for (int axis = 0; axis < 3; ++axis) {
      if (c.still[axis] > 0)
        EXPECT_EQ(reach[axis], 0.f) << axis;
      else
        EXPECT_GT(reach[axis], 0.f) << axis;
      // The strength 0.4 bounds the offset on each axis separately; the small extra allows for
      // float rounding.
      EXPECT_LE(reach[axis], 0.4f + 1e-4f) << axis;
    }
    // 27 + 4 = 31 frames is about 0.52 s, just past the half second, so the callback has fired
    // once and the position must equal the start exactly.
    Frames(4);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(t->localPosition(), start);
  }
}

}  // namespace
