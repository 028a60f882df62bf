/*
 * Checks boxes, planes and rays against results worked out by hand. Most tests run a table of
 * cases against one fixed shape, covering faces that just touch, starts inside the box and
 * parallel rays. Distances are measured along a normalised direction, so the length of the vector
 * passed in must not change them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "support/MathTestUtil.h"

namespace zr {
namespace {

using test::Near;

class BoundsTest : public ::testing::Test {
 protected:
  // Spans x -1..1, y -2..2, z -3..3.
  const Bounds box{Vector3::zero, Vector3(2, 4, 6)};
};

TEST_F(BoundsTest, ShapeAndGrowth) {
  EXPECT_EQ(box.extents, Vector3(1, 2, 3));
  EXPECT_EQ(box.min(), Vector3(-1, -2, -3));
  EXPECT_EQ(box.max(), Vector3(1, 2, 3));

  Bounds b;
  b.SetMinMax(Vector3(1, 1, 1), Vector3(3, 5, 2));
  EXPECT_EQ(b.center, Vector3(2, 3, 1.5f));
  // Size is max minus min, (3 - 1, 5 - 1, 2 - 1), and the centre lies halfway between the two
  // corners.
  EXPECT_EQ(b.size(), Vector3(2, 4, 1));
  b.Encapsulate(Vector3(0, 2, 10));
  // Growing to hold a point moves only the sides it lies beyond: x drops to 0 and z rises to 10,
  // while y = 2 was already covered.
  EXPECT_EQ(b.min(), Vector3(0, 1, 1));
  EXPECT_EQ(b.max(), Vector3(3, 5, 10));
  b.Encapsulate(Bounds(Vector3(-5, 0, 0), Vector3(2, 2, 2)));
  // The added box reaches from (-6, -1, -1) to (-4, 1, 1), so it lowers the minimum on all three
  // axes.
  EXPECT_EQ(b.min(), Vector3(-6, -1, -1));
  // The amount is added to the whole size, so each side moves by half of it: x goes from -6..3 to
  // -7..4.
  b.Expand(2);
  EXPECT_EQ(b.min(), Vector3(-7, -2, -2));
  EXPECT_EQ(b.max(), Vector3(4, 6, 11));
}

TEST_F(BoundsTest, ContainsClosestPointAndDistance) {
  struct Case {
    Vector3 point, closest;
    bool contains;
  };
  const Case cases[] = {
      {{0.5f, 1, -2}, {0.5f, 1, -2}, true},  // inside: the point itself
      {{1, 2, 3}, {1, 2, 3}, true},          // corner, faces inclusive
      {{5, 0, 0}, {1, 0, 0}, false},        {{-5, -5, -5}, {-1, -2, -3}, false},
      {{0, 10, 0.5f}, {0, 2, 0.5f}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(box.Contains(c.point), c.contains) << testing::PrintToString(c.point);
    EXPECT_EQ(box.ClosestPoint(c.point), c.closest) << testing::PrintToString(c.point);
    // For (-5, -5, -5) the gaps to the closest corner are 4, 3 and 2, which makes 16 + 9 + 4 = 29.
    EXPECT_FLOAT_EQ(box.SqrDistance(c.point), (c.closest - c.point).sqrMagnitude());
  }
  EXPECT_FLOAT_EQ(box.SqrDistance(Vector3(5, 0, 0)), 16.0f);
}

TEST_F(BoundsTest, IntersectRay) {
  struct Case {
    Vector3 origin, direction;
    bool hit;
    float distance;
  };
  // The diagonal ray needs 4 steps of (1, 1, 0) to reach both the x and the y face, hence 4 *
  // sqrt(2). The steep one drops 8 in y to reach the top, and by then x is only 0.4, still within
  // the box.
  const Case cases[] = {
      {{-5, 0, 0}, Vector3::right, true, 4},
      {{-5, 3, 0}, Vector3::right, false, 0},                             // passes above
      {{0, 0, 0}, Vector3::up, true, 0},                                  // starts inside
      {{5, 0, 0}, Vector3::right, false, 0},                              // box behind
      {{-5, -6, 0}, Vector3(1, 1, 0), true, std::sqrt(2.0f) * 4},         // enters at (-1, -2)
      {{-5, 2, 0}, Vector3::right, true, 4},                              // grazes the top face
      {{0, 5, 0}, Vector3::forward, false, 0},                            // parallel, outside the y slab
      {{0, 0, -10}, Vector3(0, 0, 2), true, 7},                           // direction is normalised
      {{0, 10, 0}, Vector3(0.05f, -1, 0), true, 8 * std::sqrt(1.0025f)},  // through the top face
  };
  for (const Case& c : cases) {
    Ray ray(c.origin, c.direction);
    // A value no case expects, so a miss that writes to the output is noticed.
    float distance = -123.0f;
    bool hit = box.IntersectRay(ray, distance);
    EXPECT_EQ(hit, c.hit) << testing::PrintToString(c.origin) << " along "
                          << testing::PrintToString(c.direction);
    if (!c.hit) {
      EXPECT_EQ(distance, -123.0f);  // untouched on a miss
    } else {
      EXPECT_NEAR(distance, c.distance, 1e-4f);
    }
    if (hit) {
      // The reported point is on or in the box.
      Vector3 p = ray.GetPoint(distance);
      // Rounding may leave the point slightly outside, so a tiny squared distance is allowed.
      EXPECT_LE(box.SqrDistance(p), 1e-8f) << testing::PrintToString(p);
    }
  }
}

TEST_F(BoundsTest, Intersects) {
  struct Case {
    Bounds other;
    bool intersects;
  };
  // A gap on a single axis is enough to separate two boxes. In the last case y touches at 2 and x
  // overlaps, but z starts at 3.05, just beyond the face at 3.
  const Case cases[] = {
      {Bounds(Vector3(1.5f, 0, 0), Vector3(1, 1, 1)), true},  // overlap
      {Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2)), true},     // touching faces
      {Bounds(Vector3(3, 0, 0), Vector3(2, 2, 2)), false},
      {Bounds(Vector3(0, 0, 0), Vector3(0.1f, 0.1f, 0.1f)), true},  // contained
      {Bounds(Vector3(0, 2.5f, 3.5f), Vector3(1, 1, 0.9f)), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(box.Intersects(c.other), c.intersects) << testing::PrintToString(c.other.center);
    // The answer must not depend on which box is asked.
    EXPECT_EQ(c.other.Intersects(box), c.intersects);
  }
}

TEST(Plane, RaycastAndSides) {
  Plane floor(Vector3(0, 2, 0), Vector3(0, 1, 0));  // y = 1, normal normalised
  EXPECT_EQ(floor.normal, Vector3::up);
  // The point is at height 5 and the plane at height 1, whatever x and z are.
  EXPECT_FLOAT_EQ(floor.GetDistanceToPoint(Vector3(3, 5, -2)), 4.0f);
  EXPECT_TRUE(floor.GetSide(Vector3(0, 2, 0)));
  EXPECT_FALSE(floor.GetSide(Vector3(0, 0, 0)));
  EXPECT_EQ(floor.ClosestPointOnPlane(Vector3(3, 5, -2)), Vector3(3, 1, -2));

  struct Case {
    Vector3 origin, direction;
    bool hit;
    float enter;
  };
  // The last ray starts below the plane, so a hit from the back counts too. It must climb 2, and
  // its normalised direction gains 1 / sqrt(2) per unit, which gives 2 * sqrt(2).
  const Case cases[] = {
      {{0, 5, 0}, Vector3::down, true, 4},
      {{0, 5, 0}, Vector3::up, false, -4},    // plane behind the ray
      {{0, 5, 0}, Vector3::right, false, 0},  // parallel
      {{0, -1, 0}, Vector3(0, 1, 1), true, 2.0f * std::sqrt(2.0f)},
  };
  for (const Case& c : cases) {
    float enter = 99.0f;
    EXPECT_EQ(floor.Raycast(Ray(c.origin, c.direction), enter), c.hit);
    // Checked on misses as well: unlike the box test, this output is always written, with -4 for a
    // plane behind the ray and 0 for a parallel one.
    EXPECT_NEAR(enter, c.enter, 1e-4f);
  }

  // Clockwise seen from the side the normal points to (left-handed winding).
  Plane tri(Vector3::zero, Vector3::right, Vector3::up);
  EXPECT_EQ(tri.normal, Vector3::forward);
}

TEST(Ray, NormalisesDirection) {
  Ray ray(Vector3(1, 1, 1), Vector3(0, 0, 10));
  EXPECT_EQ(ray.direction(), Vector3::forward);
  // 2.5 is a distance in units. Without normalising, the direction of length 10 would carry the
  // point 25 along z.
  EXPECT_EQ(ray.GetPoint(2.5f), Vector3(1, 1, 3.5f));
  ray.SetDirection(Vector3(-3, 0, 0));
  EXPECT_EQ(ray.direction(), Vector3::left);
}

}  // namespace
}  // namespace zr
