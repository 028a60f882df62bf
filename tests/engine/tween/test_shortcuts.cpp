/*
 * Checks the ready-made tweens: shakes and punches, paths, rotations, and those that work through
 * a type's accessors. Each test starts tweens, steps frames at 60 a second and compares the target
 * with a value worked out by hand or with a bound. The small structs below stand outside the
 * scene, so the last tests also cover how tweens on such plain targets are killed and how their
 * lifetime is tied to an owner.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "support/TweenFixture.h"

namespace zr {
namespace {

using test::TweenTest;

TEST_F(TweenTest, ShakeStaysWithinStrengthAndEndsWhereItStarted) {
  const Vector3 home{1.f, 2.f, 3.f};
  const Vector3 strength{0.5f, 2.f, 0.f};
  t->SetLocalPosition(home);
  // Plays one whole shake, 60 frames for 1 s, and records each position. It can be called again
  // only because the shake ends exactly at home.
  auto trace = [&] {
    std::vector<Vector3> path;
    DOShakePosition(*t, 1.f, strength, 10, 90.f, false, true);
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      path.push_back(t->localPosition());
    }
    return path;
  };
  Random::InitState(1234);
  const std::vector<Vector3> first = trace();
  float farthest = 0.f;
  for (const Vector3& p : first) {
    const Vector3 o = p - home;
    EXPECT_LE(std::abs(o.x), strength.x + 1e-4f);
    EXPECT_LE(std::abs(o.y), strength.y + 1e-4f);
    // No strength on an axis means no movement at all there, so the comparison is exact.
    EXPECT_EQ(o.z, 0.f);
    farthest = std::max(farthest, o.magnitude());
  }
  EXPECT_GT(farthest, 0.5f);  // it did shake
  EXPECT_EQ(first.back(), home);
  // The early hops are the big ones when it fades out.
  float early = 0.f, late = 0.f;
  // Compares the first and the last quarter of the shake.
  for (int i = 0; i < 15; ++i) early = std::max(early, (first[i] - home).magnitude());
  for (int i = 45; i < 60; ++i) late = std::max(late, (first[i] - home).magnitude());
  EXPECT_GT(early, late);

  // The hops come from the shared random generator, so it has to be seeded again for the second
  // run to match.
  Random::InitState(1234);  // the same seed shakes the same way
  EXPECT_EQ(trace(), first);
}

TEST_F(TweenTest, ShakeRotationAndPunchScaleComeBack) {
  const Quaternion turned = Quaternion::Euler(0.f, 30.f, 0.f);
  t->SetLocalRotation(turned);
  DOShakeRotation(*t, 0.5f, 20.f);
  DOPunchScale(*t, {0.5f, 0.5f, 0.5f}, 0.5f);
  // 10 of 30 frames: both are still in full swing.
  Frames(10);
  EXPECT_GT(Quaternion::Angle(t->localRotation(), turned), 0.1f);
  EXPECT_NE(t->localScale(), Vector3::one);
  Frames(20);
  EXPECT_LT(Quaternion::Angle(t->localRotation(), turned), 1e-2f);
  // The scale must return exactly, while the rotation above is allowed a small error in its angle.
  EXPECT_EQ(t->localScale(), Vector3::one);
}

TEST_F(TweenTest, LinearPathMovesAtConstantSpeed) {
  // 3 along x, then 4 along y: 7 in all.
  DOPath(*t, {{3.f, 0.f, 0.f}, {3.f, 4.f, 0.f}}, 1.f, PathType::Linear).SetEase(Ease::Linear);
  Frames(15);
  // A quarter of the time covers a quarter of the length, 7 / 4 = 1.75, still on the first
  // segment.
  EXPECT_NEAR(Vector3::Distance(t->position(), {1.75f, 0.f, 0.f}), 0.f, 1e-4f);
  Frames(15);  // half the time: half the length, 0.5 up the second segment
  EXPECT_NEAR(Vector3::Distance(t->position(), {3.f, 0.5f, 0.f}), 0.f, 1e-4f);
  Frames(30);
  EXPECT_EQ(t->position(), Vector3(3.f, 4.f, 0.f));
}

TEST_F(TweenTest, CurvedPathGoesThroughItsPointsAtEvenSpeed) {
  const std::vector<Vector3> points{{2.f, 2.f, 0.f}, {4.f, 0.f, 0.f}, {6.f, 2.f, 0.f}};
  DOPath(*t, points, 1.f, PathType::CatmullRom, PathMode::Full3D, 20).SetEase(Ease::Linear);
  // Begins with the starting position, so that the 60 frames give 60 steps to compare.
  std::vector<Vector3> trail{t->position()};
  float nearestToMiddle = 1e9f;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    trail.push_back(t->position());
    nearestToMiddle = std::min(nearestToMiddle, Vector3::Distance(t->position(), points[1]));
  }
  EXPECT_EQ(trail.back(), points.back());
  // Positions are seen only once a frame, so the point itself may fall between two of them. The
  // straight lines between the points add up to about 8.5, so a frame covers at least 0.14 on
  // average.
  EXPECT_LT(nearestToMiddle, 0.15f);
  float shortest = 1e9f, longest = 0.f;
  for (size_t i = 1; i < trail.size(); ++i) {
    const float step = Vector3::Distance(trail[i - 1], trail[i]);
    shortest = std::min(shortest, step);
    longest = std::max(longest, step);
  }
  // Even speed means steps of nearly one length, even though the points are joined by curves.
  EXPECT_LT(longest / shortest, 1.1f);
}

TEST_F(TweenTest, RotationsTurnTheShortWayOrBeyond360) {
  DORotate(*t, {0.f, 270.f, 0.f}, 1.f).SetEase(Ease::Linear);  // shortest: -90
  Frames(30);
  EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Euler(0.f, -45.f, 0.f)), 0.1f);
  Frames(30);

  SceneObject* spinner = SceneObject::Create("spinner");
  Transform& s = spinner->transform();
  std::vector<float> angles;
  // The target faces the same way as the start, so the shortest way would be not to turn at all.
  // FastBeyond360 makes the full turn, and 180 degrees at half time proves it.
  DORotate(s, {0.f, 360.f, 0.f}, 1.f, RotateMode::FastBeyond360).SetRelative().SetEase(Ease::Linear);
  Frames(30);
  EXPECT_LT(Quaternion::Angle(s.rotation(), Quaternion::Euler(0.f, 180.f, 0.f)), 0.1f);
  Frames(30);
  EXPECT_LT(Quaternion::Angle(s.rotation(), Quaternion::identity), 0.1f);
}

// Small stand-ins for interface classes: only the accessors matter.
struct Group {
  float alpha() const { return _alpha; }
  void SetAlpha(float a) { _alpha = a; }
  float _alpha = 1.f;
};
struct Ring {
  Color color() const { return _color; }
  void SetColor(const Color& c) { _color = c; }
  float fillAmount() const { return _fill; }
  void SetFillAmount(float f) { _fill = f; }
  Color _color{1.f, 0.f, 0.f, 1.f};
  float _fill = 0.f;
};
struct Material {
  // An unknown name reads as 0 and is not added to the map, so reading never changes its size.
  float GetFloat(const std::string& name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.f : it->second;
  }
  void SetFloat(const std::string& name, float v) { _floats[name] = v; }
  std::map<std::string, float> _floats{{"_Threshold", 1.f}};
};
struct Rect {
  Vector2 anchoredPosition() const { return _pos; }
  void SetAnchoredPosition(Vector2 p) { _pos = p; }
  Vector2 _pos;
};

TEST_F(TweenTest, AccessorShortcutsWorkOnAnyMatchingType) {
  Group group;
  Ring ring;
  Material material;
  Rect rect;
  DOFade(group, 0.f, 0.5f).SetEase(Ease::Linear);
  // The same call as for Group, but Ring has no alpha accessor, so here the fade works on the
  // alpha of its colour.
  DOFade(ring, 0.f, 0.5f).SetEase(Ease::Linear);
  DOFillAmount(ring, 1.f, 0.5f).SetEase(Ease::Linear);
  DOFloat(material, 0.f, "_Threshold", 0.5f).SetEase(Ease::Linear);
  DOAnchorPos(rect, {10.f, -10.f}, 0.5f).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_NEAR(group.alpha(), 0.5f, 1e-4f);
  EXPECT_NEAR(ring.color().a, 0.5f, 1e-4f);
  EXPECT_EQ(ring.color().r, 1.f);  // a fade leaves the colour itself alone
  EXPECT_NEAR(ring.fillAmount(), 0.5f, 1e-4f);
  EXPECT_NEAR(material.GetFloat("_Threshold"), 0.5f, 1e-4f);
  // A tween writing under a wrong name would have added a second entry.
  EXPECT_EQ(material._floats.size(), 1u);
  EXPECT_NEAR(rect.anchoredPosition().x, 5.f, 1e-4f);
  // Targets that are not engine objects are found by address.
  EXPECT_EQ(DOKill(material), 1);
  // Both the fade and the fill on this target are killed, and the number of them is returned.
  EXPECT_EQ(DOKill(ring), 2);
  Frames(15);
  // The killed tweens stay at their halfway values, while the two left alone reach their ends.
  EXPECT_NEAR(material.GetFloat("_Threshold"), 0.5f, 1e-4f);
  EXPECT_NEAR(ring.fillAmount(), 0.5f, 1e-4f);
  EXPECT_EQ(group.alpha(), 0.f);
  EXPECT_EQ(rect.anchoredPosition(), Vector2(10.f, -10.f));
}

TEST_F(TweenTest, AnchoredAxisTweensLeaveTheOtherAxisAlone) {
  Rect x, y;
  DOAnchorPosX(x, 8.f, 0.5f).SetEase(Ease::Linear);
  DOAnchorPosY(y, -8.f, 0.5f).SetEase(Ease::Linear);
  // The other axis changes after the tweens are made. One that wrote back the whole position as it
  // was at that time would reset the 3 to 0.
  x.SetAnchoredPosition({0.f, 3.f});
  y.SetAnchoredPosition({3.f, 0.f});
  Frames(31);
  EXPECT_EQ(x.anchoredPosition(), Vector2(8.f, 3.f));
  EXPECT_EQ(y.anchoredPosition(), Vector2(3.f, -8.f));
}

TEST_F(TweenTest, AnOwnerKeepsATweenOfAPlainTargetSafe) {
  auto* owner = SceneObject::Create("renderer")->AddComponent<test::Tinted>();
  auto material = std::make_unique<Material>();
  // The material is a plain struct whose end the engine cannot notice, so the owner is passed
  // along to stand for its lifetime.
  auto h = DOFloat(*material, 0.f, "_Threshold", 1.f, owner);
  Frames(10);
  Destroy(&owner->sceneObject());
  // Lets the destruction take effect before the material is freed below.
  Frames(1);
  material.reset();  // freed with its owner; the tween must not touch it again
  Frames(60);
  EXPECT_FALSE(h.IsActive());
}

}  // namespace
}  // namespace zr
