// Skinned meshes: a vertex lands where its weighted bone matrices put it, the
// culling box follows the posed bones, and the GPU draws the skin where the
// bones moved it.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/FramePlan.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/MathTestUtil.h"
#include "support/OffscreenFixture.h"

namespace zr {
namespace {

// Two bones: A at the origin, B one unit up, as children of the renderer's
// object. Bind poses are the inverses of their world matrices at binding.
struct Rig {
  SceneObject* root;
  SceneObject* a;
  SceneObject* b;
  SkinnedMeshRenderer* skin;
};

Rig MakeRig(std::vector<Vector3> vertices, std::vector<BoneWeight4> weights,
            std::vector<uint32_t> triangles) {
  Rig r;
  r.root = SceneObject::Create("Rig");
  r.a = SceneObject::Create("A", &r.root->transform());
  r.b = SceneObject::Create("B", &r.a->transform());
  r.b->transform().SetLocalPosition(Vector3(0, 1, 0));
  auto mesh = std::make_shared<Mesh>("Skin");
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  mesh->SetBindPoses(
      {r.a->transform().localToWorldMatrix().inverse(), r.b->transform().localToWorldMatrix().inverse()});
  EXPECT_TRUE(mesh->SetBoneWeights(std::move(weights)));
  r.skin = r.root->AddComponent<SkinnedMeshRenderer>();
  r.skin->SetSharedMesh(mesh);
  r.skin->SetBones({Ref<SceneObject>(r.a), Ref<SceneObject>(r.b)});
  return r;
}

BoneWeight4 Weights(float a, float b) {
  BoneWeight4 w;
  w.bones = {0, 1, 0, 0};
  w.weights = {a, b, 0, 0};
  return w;
}

class SkinningTest : public test::RenderTest {};

TEST_F(SkinningTest, AVertexLandsWhereItsWeightedBonesPutIt) {
  struct Case {
    const char* what;
    Vector3 vertex;
    float weightA, weightB;
    Vector3 moveB;     // B's new local position
    Vector3 turnB;     // B's new local rotation, Euler degrees
    Vector3 moveRoot;  // the whole rig's position
    Vector3 expected;
  };
  const std::vector<Case> cases = {
      {"bind pose keeps it", {0.3f, 1.5f, 0}, 0.5f, 0.5f, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}, {0.3f, 1.5f, 0}},
      {"only A: B's move leaves it", {0, 2, 0}, 1, 0, {2, 1, 0}, {0, 0, 0}, {0, 0, 0}, {0, 2, 0}},
      {"only B: it follows B", {0, 2, 0}, 0, 1, {2, 1, 0}, {0, 0, 0}, {0, 0, 0}, {2, 2, 0}},
      {"half each: half the move", {0, 1, 0}, 0.5f, 0.5f, {1, 1, 0}, {0, 0, 0}, {0, 0, 0}, {0.5f, 1, 0}},
      // B turned 90 degrees about z carries (0, 1, 0) above it to (-1, 0, 0) beside it:
      // 0.25 * (0, 2, 0) + 0.75 * (-1, 1, 0).
      {"a quarter and three quarters, B turned",
       {0, 2, 0},
       0.25f,
       0.75f,
       {0, 1, 0},
       {0, 0, 90},
       {0, 0, 0},
       {-0.75f, 1.25f, 0}},
      {"the whole rig moved carries it", {0, 2, 0}, 0.5f, 0.5f, {0, 1, 0}, {0, 0, 0}, {3, 0, -1}, {3, 2, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r =
        MakeRig({c.vertex, c.vertex + Vector3(0.1f, 0, 0), c.vertex + Vector3(0, 0.1f, 0)},
                {Weights(c.weightA, c.weightB), Weights(c.weightA, c.weightB), Weights(c.weightA, c.weightB)},
                {0, 1, 2});
    r.b->transform().SetLocalPosition(c.moveB);
    r.b->transform().SetLocalEulerAngles(c.turnB);
    r.root->transform().SetPosition(c.moveRoot);
    std::vector<Vector3> baked;
    r.skin->BakeVertices(baked);
    ASSERT_EQ(baked.size(), 3u);
    EXPECT_TRUE(test::Near(baked[0], c.expected, 1e-5f));
    // The culling box holds the posed skin.
    Bounds box = r.skin->bounds();
    box.Expand(1e-4f);
    for (const Vector3& p : baked) EXPECT_TRUE(box.Contains(p));
    DestroyImmediate(r.root);
  }
}

TEST_F(SkinningTest, BonesBeyondTheSkinAreRefused) {
  auto mesh = std::make_shared<Mesh>("Skin");
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh->SetBindPoses({Matrix4x4::identity});
  BoneWeight4 w;
  w.bones = {1, 0, 0, 0};
  EXPECT_FALSE(mesh->SetBoneWeights({w, w, w}));
  EXPECT_FALSE(mesh->SetBoneWeights({BoneWeight4{}}));  // one weight for three vertices
  EXPECT_FALSE(mesh->isSkinned());
}

TEST_F(SkinningTest, FramePlansCarryOneSkinPerRendererForEveryPassAndTheShadow) {
  Rig r =
      MakeRig({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {Weights(1, 0), Weights(0, 1), Weights(1, 0)}, {0, 1, 2});
  MakeCamera(Vector3(0, 0.5f, -5), Vector3(0, 0, 0));
  SceneObject::Create("Sun")->AddComponent<Light>()->SetShadows(LightShadows::Hard);
  r.b->transform().SetLocalPosition(Vector3(0, 3, 0));
  FramePlan plan;
  BuildFramePlan(plan, false);
  ASSERT_EQ(plan.skinCount, 1u);
  ASSERT_EQ(plan.passes.size(), 1u);
  ASSERT_EQ(plan.passes[0].opaque.size(), 1u);
  const DrawItem& item = plan.passes[0].opaque[0];
  ASSERT_EQ(item.skinCount, 2);
  EXPECT_EQ(item.skin, plan.skins[0].data());
  // Vertices come out in world space: the model matrix is the identity.
  EXPECT_EQ(item.model, Matrix4x4::identity);
  EXPECT_TRUE(test::Near(item.skin[1].MultiplyPoint3x4(Vector3(0, 1, 0)), Vector3(0, 3, 0), 1e-5f));
  ASSERT_EQ(plan.lighting.shadowCasters.size(), 1u);
  EXPECT_EQ(plan.lighting.shadowCasters[0].skin, item.skin);
}

class SkinnedDrawTest : public test::OffscreenTest {
 protected:
  SkinnedDrawTest() : OffscreenTest(120, 120) {}
};

TEST_F(SkinnedDrawTest, TheGpuDrawsTheSkinWhereTheBonesPutIt) {
  // A quad facing the camera, every vertex on bone B; B then moves right.
  auto quad = Mesh::CreatePrimitive(PrimitiveType::Quad);
  Rig r = MakeRig(quad->vertices(), std::vector<BoneWeight4>(4, Weights(0, 1)), quad->GetTriangles(0));
  auto red = std::make_shared<Material>("Unlit");
  red->SetColor(Color(1, 0, 0, 1));
  r.skin->SetSharedMaterial(red);
  // The quad sits around (0, 0, 0) at bind; bones A and B keep it there until B moves.
  Camera* cam = MakeCamera(Vector3(0, 0, -3), Vector3(0, 0, 0));
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(2.0f);
  cam->SetBackgroundColor(Color(0, 0, 1, 1));
  FrameImage before = Render();
  r.b->transform().SetLocalPosition(Vector3(1.2f, 1, 0));  // 1.2 units to the right
  FrameImage after = Render();
  auto red_ = [](Color32 c) { return c.r > 200 && c.b < 60; };
  auto blue = [](Color32 c) { return c.b > 200 && c.r < 60; };
  // 4 world units over 120 pixels: the centre is pixel 60, 1.2 units is 36 pixels.
  EXPECT_TRUE(red_(At(before, 60, 60)));
  EXPECT_TRUE(blue(At(before, 96, 60)));
  EXPECT_TRUE(blue(At(after, 60, 60)));
  EXPECT_TRUE(red_(At(after, 96, 60)));
}

}  // namespace
}  // namespace zr
