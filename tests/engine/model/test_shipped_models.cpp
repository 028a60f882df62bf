// The models in resources/Models load, build as scene objects with the names
// code and templates look for, carry their skins and clips, and nest in
// templates with overrides.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/EngineComponents.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/model/Model.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/state/StateContext.h"
#include "support/EngineFixture.h"

namespace zr {
namespace {

class ShippedModelTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterEngineComponents(ComponentRegistry::Instance());
  }
};

struct Expected {
  const char* path;
  std::vector<const char*> objects;  // paths from the model's root
  int bones;
  std::vector<const char*> clips;
  float minHeight, maxHeight;  // of what is drawn, bind pose
};

TEST_F(ShippedModelTest, ModelsBuildWithTheirPartsBonesAndClips) {
  const std::vector<Expected> models = {
      {"Models/Rider",
       {"Body", "Hips", "Hips/Spine/Chest/Neck/Head", "Hips/Spine/Chest/Neck/Head/FaceNormal",
        "Hips/Spine/Chest/Neck/Head/FaceGlad", "Hips/Spine/Chest/Neck/Head/FaceDead",
        "Hips/Spine/Chest/LeftShoulder/LeftUpperArm/LeftLowerArm/LeftHand",
        "Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm/RightHand",
        "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot", "Hips/RightUpperLeg/RightLowerLeg/RightFoot"},
       22,
       {"Idle", "Glad", "Dead", "Skin"},
       1.6f,
       1.85f},
      {"Models/HandleBar", {"Block", "Wheel", "GripLeft", "GripRight"}, 0, {}, 0.3f, 1.0f},
      {"Models/FlagGoal", {"Flag", "Pole", "Pole/Cloth1/Cloth2/Cloth3/Cloth4"}, 5, {"Wave"}, 1.0f, 2.5f},
  };
  for (const Expected& e : models) {
    SCOPED_TRACE(e.path);
    std::string error;
    auto model = Model::Load(e.path, &error);
    ASSERT_TRUE(model) << error;
    EXPECT_EQ(model->boneCount, e.bones);
    std::vector<std::string> clips;
    for (const auto& c : model->clips) clips.push_back(c->name);
    for (const char* c : e.clips) EXPECT_NE(std::find(clips.begin(), clips.end(), c), clips.end()) << c;
    EXPECT_EQ(clips.size(), e.clips.size());

    SceneObject* root = Instantiate(e.path);
    ASSERT_TRUE(root);
    for (const char* p : e.objects) EXPECT_TRUE(root->transform().Find(p)) << p;

    // Skinned parts: one bone object per bind pose, all inside the model.
    Bounds drawn;
    bool any = false;
    for (auto* r : root->GetComponentsInChildren<Renderer>()) {
      Bounds b = r->bounds();
      if (auto* s = dynamic_cast<SkinnedMeshRenderer*>(r)) {
        ASSERT_TRUE(s->CanSkin());
        EXPECT_EQ(static_cast<int>(s->bones().size()), e.bones);
        for (const auto& bone : s->bones()) {
          ASSERT_TRUE(bone.get());
          EXPECT_TRUE(bone->transform().IsChildOf(root->transform()));
        }
        std::vector<Vector3> baked;
        s->BakeVertices(baked);
        b = Bounds(baked.at(0), Vector3::zero);
        for (const Vector3& p : baked) b.Encapsulate(p);
        // The culling box holds the skin.
        Bounds cull = s->bounds();
        cull.Expand(1e-4f);
        EXPECT_TRUE(cull.Contains(b.min()) && cull.Contains(b.max()))
            << "cull " << cull.min().x << " " << cull.min().y << " " << cull.min().z << " .. " << cull.max().x
            << " " << cull.max().y << " " << cull.max().z << "; skin " << b.min().x << " " << b.min().y << " "
            << b.min().z << " .. " << b.max().x << " " << b.max().y << " " << b.max().z;
      }
      if (!any) drawn = b;
      drawn.Encapsulate(b);
      any = true;
    }
    ASSERT_TRUE(any);
    const float height = drawn.size().y;
    EXPECT_GE(height, e.minHeight);
    EXPECT_LE(height, e.maxHeight);
  }
}

TEST_F(ShippedModelTest, TheRiderStandsOnTheOriginFacingForward) {
  SceneObject* rider = Instantiate("Models/Rider");
  ASSERT_TRUE(rider);
  auto* skin = rider->GetComponentInChildren<SkinnedMeshRenderer>();
  ASSERT_TRUE(skin);
  std::vector<Vector3> baked;
  skin->BakeVertices(baked);
  float low = 1e9f;
  for (const Vector3& p : baked) low = std::min(low, p.y);
  EXPECT_NEAR(low, 0.0f, 0.03f);
  // The engine is left-handed with +z forward: a person facing +z has his
  // right hand on +x.
  Transform* right =
      rider->transform().Find("Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm/RightHand");
  Transform* left =
      rider->transform().Find("Hips/Spine/Chest/LeftShoulder/LeftUpperArm/LeftLowerArm/LeftHand");
  ASSERT_TRUE(right && left);
  EXPECT_GT(right->position().x, 0.3f);
  EXPECT_LT(left->position().x, -0.3f);
  // The eyes are in front of the head.
  Transform* head = rider->transform().Find("Hips/Spine/Chest/Neck/Head");
  ASSERT_TRUE(head);
  float front = -1e9f;
  for (const Vector3& p : baked)
    if (p.y > head->position().y) front = std::max(front, p.z);
  EXPECT_GT(front, head->position().z + 0.08f);
}

TEST_F(ShippedModelTest, ClipsAnimateBonesByPathWithTheirKeys) {
  auto rider = Model::Load("Models/Rider");
  ASSERT_TRUE(rider);
  ClipPtr idle = rider->FindClip("Idle");
  ASSERT_TRUE(idle);
  EXPECT_NEAR(idle->length, 2.0f, 1e-3f);
  SceneObject* root = Instantiate("Models/Rider");
  ASSERT_TRUE(root);
  bool rotatesArm = false;
  for (const TransformCurve& c : idle->transforms) {
    SCOPED_TRACE(c.path);
    EXPECT_TRUE(root->transform().Find(c.path) || c.path.empty());
    const size_t groups = c.keys.interpolation == CurveInterpolation::CubicSpline ? 3 : 1;
    EXPECT_EQ(c.keys.width, c.channel == TransformChannel::Rotation ? 4 : 3);
    EXPECT_EQ(c.keys.values.size(), c.keys.times.size() * groups * static_cast<size_t>(c.keys.width));
    EXPECT_TRUE(std::is_sorted(c.keys.times.begin(), c.keys.times.end()));
    EXPECT_LE(c.keys.times.back(), idle->length + 1e-5f);
    if (c.path.ends_with("LeftUpperArm") && c.channel == TransformChannel::Rotation) rotatesArm = true;
  }
  EXPECT_TRUE(rotatesArm);
  // Clips by path, for assets that name them.
  EXPECT_EQ(Model::LoadClip("Models/Rider#Idle"), idle);
  EXPECT_TRUE(Resources::Exists("Models/Rider#Glad"));
  EXPECT_FALSE(Model::LoadClip("Models/Rider#Swim"));
  EXPECT_FALSE(Model::LoadClip("Models/Rider"));
  // Animators find them through the clip library, in this run and the next.
  EXPECT_EQ(ClipLibrary::Find("Models/Rider#Idle"), idle);
  {
    ScopedStateContext next;
    RegisterEngineComponents(ComponentRegistry::Instance());
    std::string why;
    EXPECT_EQ(ClipLibrary::Find("Models/FlagGoal#Wave", &why),
              Model::Load("Models/FlagGoal")->FindClip("Wave"))
        << why;
    EXPECT_EQ(ClipLibrary::Find("Models/Rider#Idle"), idle);
  }
}

TEST_F(ShippedModelTest, TemplatesNestModelsAndOverrideTheirParts) {
  auto t = Template::Parse(R"({
    "name": "Stage",
    "children": [
      { "template": "Models/Rider", "name": "Player", "position": [1, 0, 0],
        "overrides": {
          "Hips/Spine/Chest/Neck/Head/FaceGlad": { "active": false },
          "Body": { "SkinnedMeshRenderer": { "materials": ["Materials/RedLit"] } } } }
    ] })",
                           "test.json");
  ASSERT_TRUE(t);
  SceneObject* stage = Instantiate(*t);
  ASSERT_TRUE(stage);
  Transform* player = stage->transform().Find("Player");
  ASSERT_TRUE(player);
  EXPECT_FLOAT_EQ(player->position().x, 1.0f);
  EXPECT_FALSE(player->Find("Hips/Spine/Chest/Neck/Head/FaceGlad")->sceneObject().activeSelf());
  EXPECT_TRUE(player->Find("Hips/Spine/Chest/Neck/Head/FaceDead")->sceneObject().activeSelf());
  auto* skin = player->Find("Body")->sceneObject().GetComponent<SkinnedMeshRenderer>();
  ASSERT_TRUE(skin);
  ASSERT_FALSE(skin->sharedMaterials().empty());
  EXPECT_EQ(skin->sharedMaterials()[0], Material::Load("Materials/RedLit"));
  // The bones are the copy's own objects.
  EXPECT_TRUE(skin->bones().at(0)->transform().IsChildOf(*player));
}

TEST_F(ShippedModelTest, EachRunSharesItsOwnCopyOfAModelsMaterialsAndMeshes) {
  auto model = Model::Load("Models/Rider");
  ASSERT_TRUE(model);
  const std::string shirt = model->materialPaths.at(1);
  const Color original = model->materials.at(1)->color();
  {
    ScopedStateContext run;
    auto m = Material::Load(shirt);
    ASSERT_TRUE(m);
    EXPECT_EQ(Material::Load(shirt), m);  // shared within the run
    m->SetColor(Color::red);
    Mesh::Load(model->meshPaths.at(0))->MutableVertices()[0] = Vector3(9, 9, 9);
  }
  ScopedStateContext next;
  EXPECT_EQ(Material::Load(shirt)->color(), original);
  EXPECT_EQ(model->materials.at(1)->color(), original);
  EXPECT_EQ(Mesh::Load(model->meshPaths.at(0))->vertices()[0], model->meshes.at(0)->vertices()[0]);
}

}  // namespace
}  // namespace zr
