/*
 * Builds small object hierarchies and compares the world poses read from them with values worked
 * out by hand. Local values combine down the parent chain, world writes go back through the
 * parent's inverse, and reparenting keeps either the world pose or the local values. Later checks
 * in a test depend on the moves made before them, so the order of the statements matters.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "support/EngineFixture.h"

namespace zr {
namespace {

using test::EngineTest;

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, WorldPoseFollowsParentChain) {
  auto* root = SceneObject::Create("root");
  // The root is placed, turned and scaled before the child exists, so the child's local offset of
  // (0, 0, 1) is doubled to 2, turned onto world +x and added to x = 1, which gives (3, 0, 0).
  root->transform().SetLocalPosition({1, 0, 0});
  root->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
  root->transform().SetLocalScale({2, 2, 2});
  auto* child = SceneObject::Create("child", &root->transform());
  child->transform().SetLocalPosition({0, 0, 1});

  // Forward of the parent is world +x after a 90 degree yaw; scale doubles the offset.
  ExpectNear(child->transform().position(), {3, 0, 0});
  ExpectNear(child->transform().forward(), {1, 0, 0});
  ExpectNear(child->transform().lossyScale(), {2, 2, 2});

  // Moving the parent moves the cached child pose too.
  root->transform().SetPosition({0, 5, 0});
  ExpectNear(child->transform().position(), {2, 5, 0});

  // Writing a world position goes through the parent's inverse.
  child->transform().SetPosition({0, 5, 4});
  // The child sits 4 along world +z from the root. Undoing the 90 degree yaw turns that into -4 on
  // local x, and undoing the scale of 2 leaves -2.
  ExpectNear(child->transform().localPosition(), {-2, 0, 0});
  ExpectNear(child->transform().InverseTransformPoint(child->transform().position()), {0, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
  auto* parent = SceneObject::Create("parent");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetRotation(Quaternion::Euler(0, 0, 90));

  auto* kept = SceneObject::Create("kept");
  kept->transform().SetPosition({1, 2, 3});
  kept->transform().SetParent(&parent->transform(), true);
  ExpectNear(kept->transform().position(), {1, 2, 3});
  EXPECT_EQ(kept->transform().parent(), &parent->transform());

  auto* local = SceneObject::Create("local");
  local->transform().SetPosition({1, 0, 0});
  local->transform().SetParent(&parent->transform(), false);
  ExpectNear(local->transform().localPosition(), {1, 0, 0});
  // Local (1, 0, 0) turned 90 degrees about z becomes (0, 1, 0), and adding the parent's (10, 0,
  // 0) gives this point.
  ExpectNear(local->transform().position(), {10, 1, 0});

  // Back to a root keeps the world pose.
  kept->transform().SetParent(nullptr);
  ExpectNear(kept->transform().position(), {1, 2, 3});
  EXPECT_EQ(kept->transform().parent(), nullptr);
  // Only "local" is left, since detaching "kept" also has to take it out of the parent's child
  // list.
  EXPECT_EQ(parent->transform().childCount(), 1);

  // A parent can't become its own descendant's child.
  parent->transform().SetParent(&local->transform());
  EXPECT_EQ(parent->transform().parent(), nullptr);
}

TEST_F(TransformTest, ChildrenKeepOrderAndCanBeFoundByPath) {
  auto* root = SceneObject::Create("root");
  auto* a = SceneObject::Create("a", &root->transform());
  auto* b = SceneObject::Create("b", &root->transform());
  auto* c = SceneObject::Create("c", &root->transform());
  SceneObject::Create("deep", &b->transform());

  EXPECT_EQ(root->transform().GetChild(0), &a->transform());
  EXPECT_EQ(root->transform().Find("b/deep")->sceneObject().name(), "deep");
  EXPECT_EQ(root->transform().Find("b/missing"), nullptr);

  c->transform().SetAsFirstSibling();
  EXPECT_EQ(root->transform().GetChild(0), &c->transform());
  // Moving c to the front shifts the others, so the order is now c, a, b.
  EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
  a->transform().SetAsLastSibling();
  EXPECT_EQ(root->transform().GetChild(2), &a->transform());
}

// Parents mirrored on one axis, with and without a rotation.
TEST_F(TransformTest, MirroredParentsKeepTheChildsWorldPoseOnReparenting) {
  struct Case {
    Vector3 parentScale;
    Vector3 euler;  // of the parent, and the child's world rotation
  };
  auto* holder = SceneObject::Create("holder");
  for (const Case& c :
       {Case{{1, -1, 1}, {0, 0, 0}}, Case{{1, 1, -2}, {0, 90, 0}}, Case{{-3, 3, 3}, {30, 0, 0}}}) {
    auto* parent = SceneObject::Create("mirror", &holder->transform());
    parent->transform().SetLocalScale(c.parentScale);
    parent->transform().SetLocalEulerAngles(c.euler);
    // The scale a child reports agrees with its rotation.
    auto* probe = SceneObject::Create("probe", &parent->transform());
    ExpectNear(probe->transform().lossyScale(), c.parentScale);

    auto* child = SceneObject::Create("child");
    // The child starts with the parent's rotation and unit scale, so the local scale after
    // reparenting must cancel the parent's, sign included: a parent z scale of -2 needs -0.5.
    child->transform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(c.euler));
    child->transform().SetParent(&parent->transform(), true);
    Transform& t = child->transform();
    ExpectNear(t.position(), {1, 2, 3});
    ExpectNear(t.lossyScale(), {1, 1, 1});
    // TransformVector applies scale as well as rotation. A mirror left in the child would flip one
    // of these axes even when the position still matched.
    for (const Vector3& axis : {Vector3::right, Vector3::up, Vector3::forward})
      ExpectNear(t.TransformVector(axis), Quaternion::Euler(c.euler) * axis);
  }
}

}  // namespace
}  // namespace zr
