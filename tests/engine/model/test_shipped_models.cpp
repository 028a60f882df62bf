// The models in resources/Models load, build as scene objects with the names
// code and templates look for, carry their skins and clips, sit on their
// origins the way stages place them, and nest in templates with overrides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/EngineComponents.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/animation/CurveSampling.h"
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
      // The traps, at the stages' scale (the rider hangs about 1 unit tall).
      {"Models/Cannon",
       {"Carriage", "Barrel", "Barrel/BarrelMesh", "Barrel/Muzzle"},
       0,
       {"Idle", "Launch"},
       0.45f,
       0.8f},
      {"Models/CannonBullet", {"Ball"}, 0, {}, 0.2f, 0.4f},
      {"Models/Bomb", {"Body", "Fuse"}, 0, {}, 0.5f, 1.0f},
      {"Models/Stove", {"Body", "Fire"}, 0, {}, 0.6f, 1.1f},
      {"Models/Shark", {"Body", "Body/BodyMesh", "Body/Tail", "Body/Tail/TailMesh"}, 0, {"Swim"}, 0.6f, 1.3f},
      {"Models/Fan", {"Body", "Blades", "Blades/BladeMesh", "Wind"}, 0, {"Spin"}, 0.6f, 1.0f},
      {"Models/Spikes", {"Strip"}, 0, {}, 0.25f, 0.6f},
      {"Models/MoveBlock", {"Block"}, 0, {}, 0.9f, 1.3f},
      {"Models/Pendulum", {"Body", "Blade"}, 0, {}, 1.6f, 2.6f},
      {"Models/ElectricFloor", {"Slab", "Surface"}, 0, {}, 0.2f, 0.4f},
      {"Models/WaterFloor", {"Slab", "Surface"}, 0, {}, 0.2f, 0.4f},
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

// What a model draws, in world space, as posed now.
Bounds Drawn(SceneObject& root) {
  Bounds drawn;
  bool any = false;
  for (auto* r : root.GetComponentsInChildren<Renderer>()) {
    if (!any) drawn = r->bounds();
    drawn.Encapsulate(r->bounds());
    any = true;
  }
  return drawn;
}

// Poses a model's objects at time t of one of its clips, as an animator samples it.
void Pose(SceneObject& root, const AnimationClip& clip, float t) {
  for (const TransformCurve& c : clip.transforms) {
    Transform* target = c.path.empty() ? &root.transform() : root.transform().Find(c.path);
    ASSERT_TRUE(target) << c.path;
    switch (c.channel) {
      case TransformChannel::Position:
        target->SetLocalPosition(SampleVector3(c.keys, t, target->localPosition()));
        break;
      case TransformChannel::Rotation:
        target->SetLocalRotation(SampleRotation(c.keys, t, target->localRotation()));
        break;
      case TransformChannel::Scale:
        target->SetLocalScale(SampleVector3(c.keys, t, target->localScale()));
        break;
    }
  }
}

TEST_F(ShippedModelTest, LoopingTrapClipsEndWhereTheyStartAndMoveWhatTheyShould) {
  struct Loop {
    const char* model;
    const char* clip;
    float length;
    const char* moves;  // an object the clip must move half-way through
  };
  const Loop loops[] = {
      {"Models/Cannon", "Idle", 2.0f, "Barrel"},
      {"Models/Fan", "Spin", 0.4f, "Blades"},
      {"Models/Shark", "Swim", 1.2f, "Body/Tail"},
  };
  for (const Loop& l : loops) {
    SCOPED_TRACE(std::string(l.model) + "#" + l.clip);
    ClipPtr clip = Model::LoadClip(std::string(l.model) + "#" + l.clip);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length, l.length, 1e-3f);
    SceneObject* start = Instantiate(l.model);
    SceneObject* end = Instantiate(l.model);
    SceneObject* half = Instantiate(l.model);
    ASSERT_TRUE(start && end && half);
    Pose(*start, *clip, 0.0f);
    Pose(*end, *clip, clip->length);
    Pose(*half, *clip, clip->length * 0.37f);
    for (const TransformCurve& c : clip->transforms) {
      SCOPED_TRACE(c.path);
      const Transform* a = start->transform().Find(c.path);
      const Transform* b = end->transform().Find(c.path);
      ASSERT_TRUE(a && b);
      EXPECT_LT((a->position() - b->position()).magnitude(), 1e-3f);
      EXPECT_GT(Quaternion::Dot(a->rotation(), b->rotation()) * Quaternion::Dot(a->rotation(), b->rotation()),
                1.0f - 1e-5f);
    }
    const Transform* rest = start->transform().Find(l.moves);
    const Transform* moved = half->transform().Find(l.moves);
    ASSERT_TRUE(rest && moved);
    const float turned = std::abs(Quaternion::Dot(rest->rotation(), moved->rotation()));
    const Vector3 a = rest->lossyScale(), b = moved->lossyScale();
    EXPECT_TRUE(turned < 0.9999f || (a - b).magnitude() > 1e-3f) << l.moves << " stays still";
  }
  // The fan's blades turn about its front axis: the axis stays, their up goes round.
  SceneObject* fan = Instantiate("Models/Fan");
  ASSERT_TRUE(fan);
  Transform* blades = fan->transform().Find("Blades");
  const Vector3 front = blades->forward();
  Pose(*fan, *Model::LoadClip("Models/Fan#Spin"), 0.1f);  // a quarter turn
  EXPECT_GT(Vector3::Dot(blades->forward(), front), 0.999f);
  EXPECT_LT(std::abs(Vector3::Dot(blades->up(), Vector3::up)), 0.1f);
}

TEST_F(ShippedModelTest, TheCannonFiresAlongItsFrontFromTheMouthAndSettles) {
  SceneObject* cannon = Instantiate("Models/Cannon");
  ASSERT_TRUE(cannon);
  Transform* muzzle = cannon->transform().Find("Barrel/Muzzle");
  ASSERT_TRUE(muzzle);
  // The muzzle faces the model's front, at the front of what is drawn.
  EXPECT_GT(Vector3::Dot(muzzle->forward(), Vector3::forward), 0.999f);
  const Bounds drawn = Drawn(*cannon);
  const Vector3 rest = muzzle->position();
  EXPECT_NEAR(rest.z, drawn.max().z, 0.05f);
  EXPECT_GT(rest.y, 0.3f);
  ClipPtr launch = Model::LoadClip("Models/Cannon#Launch");
  ASSERT_TRUE(launch);
  EXPECT_NEAR(launch->length, 0.6f, 1e-3f);
  // At the firing moment (0.3 s) the mouth is where it rests, still facing front; then the
  // barrel kicks back and up, and it ends at rest.
  Pose(*cannon, *launch, 0.3f);
  EXPECT_LT((muzzle->position() - rest).magnitude(), 0.08f);
  EXPECT_GT(Vector3::Dot(muzzle->forward(), Vector3::forward), 0.99f);
  Pose(*cannon, *launch, 0.37f);
  EXPECT_LT(muzzle->position().z, rest.z - 0.08f);
  EXPECT_GT(muzzle->forward().y, 0.05f);
  Pose(*cannon, *launch, 0.6f);
  EXPECT_LT((muzzle->position() - rest).magnitude(), 1e-3f);
}

TEST_F(ShippedModelTest, TrapModelsSitOnTheirOriginsTheWayStagesPlaceThem) {
  struct Placement {
    const char* model;
    float bottom, top;   // of what is drawn, bind pose (NAN: not checked)
    float width;         // along x (NAN: not checked); a tiling piece is exactly 1 long
    const char* anchor;  // a marker object and its expected height (NAN: none)
    float anchorY;
  };
  const Placement cases[] = {
      {"Models/Cannon", 0.0f, NAN, NAN, nullptr, NAN},
      {"Models/Bomb", 0.0f, NAN, NAN, "Fuse", 0.72f},
      {"Models/Stove", 0.0f, NAN, NAN, "Fire", 0.72f},
      {"Models/Spikes", 0.0f, NAN, 1.0f, nullptr, NAN},
      {"Models/ElectricFloor", -0.3f, 0.0f, 1.0f, "Surface", 0.0f},
      {"Models/WaterFloor", -0.3f, 0.0f, 1.0f, "Surface", 0.0f},
      // The pendulum hangs from its pivot at the origin; the shark's fin stands above the
      // water line at the origin, its body below.
      {"Models/Pendulum", -2.05f, 0.12f, NAN, "Blade", -1.91f},
      {"Models/Shark", -0.54f, 0.44f, NAN, nullptr, NAN},
      {"Models/MoveBlock", -0.5f, 0.58f, NAN, nullptr, NAN},
      {"Models/CannonBullet", -0.14f, 0.14f, 0.28f, nullptr, NAN},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.model);
    SceneObject* root = Instantiate(c.model);
    ASSERT_TRUE(root);
    const Bounds b = Drawn(*root);
    if (!std::isnan(c.bottom)) {
      EXPECT_NEAR(b.min().y, c.bottom, 0.04f);
    }
    if (!std::isnan(c.top)) {
      EXPECT_NEAR(b.max().y, c.top, 0.05f);
    }
    if (!std::isnan(c.width)) {
      EXPECT_NEAR(b.size().x, c.width, 0.01f);
    }
    EXPECT_NEAR(b.center.x, 0.0f, 0.05f) << "centred on its origin";
    if (c.anchor) {
      Transform* a = root->transform().Find(c.anchor);
      ASSERT_TRUE(a);
      EXPECT_NEAR(a->position().y, c.anchorY, 0.05f);
    }
  }
  // The shark's fin breaks the surface, the bulk of it swims under.
  SceneObject* shark = Instantiate("Models/Shark");
  const Bounds body =
      shark->transform().Find("Body/BodyMesh")->sceneObject().GetComponent<Renderer>()->bounds();
  EXPECT_GT(body.max().y, 0.35f);
  EXPECT_LT(body.center.y, 0.0f);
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
