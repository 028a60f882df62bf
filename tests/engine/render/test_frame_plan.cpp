/*
 * Builds small scenes in code and checks what BuildFramePlan makes of them: the order of passes
 * and draws, what is culled, the shadow setup and the interface batches. The scene tests place a
 * camera and objects through the RenderTest fixture, build a plan and read back the names,
 * materials or meshes of its draw items. Further tests cover where those materials come from:
 * per-renderer copies, templates that name them by path, and JSON text, which is parsed without
 * any scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/render/FramePlan.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "support/RenderFixture.h"

namespace zr::test {
namespace {

// Maps draw items to the names of their objects and keeps the plan's order, so a test can compare
// a whole list, order included, with a literal one. Each item must have a renderer, since it is
// dereferenced here.
std::vector<std::string> Names(const std::vector<DrawItem>& items) {
  std::vector<std::string> out;
  for (auto& i : items) out.push_back(i.renderer->sceneObject().name());
  return out;
}

// The render queue set here is what marks the material as transparent; the shader is a plain
// "Unlit".
std::shared_ptr<Material> Transparent() {
  auto m = std::make_shared<Material>("Unlit");
  m->SetRenderQueue(RenderQueue::Transparent);
  return m;
}

// The camera sits at z -10 and looks along +z, so an object's depth is its z plus 10. The solids
// lie at 18, 8 and 13 and must come out as 8, 13, 18; the glass spheres lie at 6 and 16 and must
// come out farthest first, so that nearer ones blend over those behind. Objects are created in a
// different order from the expected one, so creation order cannot pass the test.
TEST_F(RenderTest, PlanOrdersOpaqueNearFirstTransparentFarFirstEffectsLast) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  MakeMesh("FarSolid", PrimitiveType::Cube, {0, 0, 8});
  MakeMesh("NearSolid", PrimitiveType::Cube, {0, 0, -2});
  MakeMesh("MidSolid", PrimitiveType::Cube, {1, 0, 3});
  auto glass = Transparent();
  MakeMesh("NearGlass", PrimitiveType::Sphere, {0, 1, -4}, glass);
  MakeMesh("FarGlass", PrimitiveType::Sphere, {0, 1, 6}, glass);
  auto* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetPositions({{-1, 0, 0}, {1, 0, 0}});

  FramePlan plan;
  BuildFramePlan(plan);
  ASSERT_EQ(plan.passes.size(), 1u);
  const CameraPass& pass = plan.passes[0];
  EXPECT_EQ(Names(pass.opaque), (std::vector<std::string>{"NearSolid", "MidSolid", "FarSolid"}));
  EXPECT_EQ(Names(pass.transparent), (std::vector<std::string>{"FarGlass", "NearGlass"}));
  EXPECT_EQ(Names(pass.effects), (std::vector<std::string>{"Line"}));
  // Two points give two pairs of vertices, joined by two triangles of three indices each.
  EXPECT_EQ(pass.effects[0].indexCount, 6u) << "two points make one quad";
}

TEST_F(RenderTest, PlanCullsByLayerMaskAndFrustumAndOrdersCamerasByDepth) {
  Camera* front = MakeCamera({0, 0, -10}, {0, 0, 0});
  Camera* back = MakeCamera({0, 0, -10}, {0, 0, 0}, false);
  // The depths run against the order of creation: the camera made first gets 5 and the second -1,
  // so the second must be drawn first.
  front->SetDepth(5);
  back->SetDepth(-1);
  // A culling mask holds one bit per layer; with this single bit set, the camera sees only objects
  // on the Hittable layer.
  back->SetCullingMask(LayerMask(1u << Layers::Hittable));
  MakeMesh("Default", PrimitiveType::Cube, {0, 0, 0});
  MakeMesh("Hittable", PrimitiveType::Cube, {1, 0, 0})->sceneObject().SetLayer(Layers::Hittable);
  // Both cameras stand at z -10 facing +z, so a cube at z -20 is outside either frustum.
  MakeMesh("Behind", PrimitiveType::Cube, {0, 0, -20});
  MakeMesh("Disabled", PrimitiveType::Cube, {0, 0, 1})->SetEnabled(false);

  FramePlan plan;
  BuildFramePlan(plan);
  ASSERT_EQ(plan.passes.size(), 2u);
  EXPECT_EQ(plan.passes[0].camera, back);
  EXPECT_EQ(plan.passes[1].camera, front);
  EXPECT_EQ(Names(plan.passes[0].opaque), (std::vector<std::string>{"Hittable"}));
  auto frontNames = Names(plan.passes[1].opaque);
  // The two cubes are equally deep in view, at 10 units, so the names are sorted and the check
  // does not hang on how a tie is broken.
  std::sort(frontNames.begin(), frontNames.end());
  EXPECT_EQ(frontNames, (std::vector<std::string>{"Default", "Hittable"}));
}

// material() gives a renderer its own copy once; the shared one stays as it was.
TEST_F(RenderTest, MaterialInstancesLeaveSharedMaterialsAlone) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  auto shared = std::make_shared<Material>("Lit");
  shared->SetColor(Color::red);
  MeshRenderer* a = MakeMesh("A", PrimitiveType::Cube, {-1, 0, 0}, shared);
  MeshRenderer* b = MakeMesh("B", PrimitiveType::Cube, {1, 0, 0}, shared);

  // The first call copies the shared material and puts the copy in its place on this renderer.
  // From then on sharedMaterial() returns the copy too, while B still holds the original.
  std::shared_ptr<Material> own = a->material();
  ASSERT_TRUE(own);
  EXPECT_NE(own, shared);
  EXPECT_EQ(a->material(), own) << "the copy is made once";
  EXPECT_EQ(a->sharedMaterial(), own);
  own->SetColor(Color::green);
  EXPECT_EQ(shared->color(), Color::red);
  EXPECT_EQ(b->sharedMaterial(), shared);

  FramePlan plan;
  BuildFramePlan(plan);
  // The plan must carry the material each renderer holds at build time: the green copy for A and
  // the untouched red one for B.
  for (const DrawItem& item : plan.passes[0].opaque)
    EXPECT_EQ(item.material, item.renderer == a ? own.get() : shared.get());

  a->SetSharedMaterial(shared);
  EXPECT_NE(a->material(), shared) << "assigning a shared material again starts a new copy on access";
}

TEST_F(RenderTest, PlanAsksTheInterfaceForItsBatchesAndSetsUpShadows) {
  MakeCamera({0, 5, -10}, {25, 0, 0});
  SceneObject* sun = SceneObject::Create("Sun");
  sun->transform().SetEulerAngles({50, 0, 0});
  sun->AddComponent<Light>();
  // The floor can still be drawn, but it must stay out of the shadow casters, which leaves the box
  // as the only name in that list.
  MakeMesh("Floor", PrimitiveType::Plane, {0, 0, 0})->SetCastShadows(false);
  MakeMesh("Box", PrimitiveType::Cube, {0, 0.5f, 0});
  int calls = 0;
  // The source counts its calls and adds one empty batch for each, so the plan shows both that it
  // was asked once and that its list was used.
  SetUiDrawSource([&](UiDrawList& list) {
    ++calls;
    list.batches.emplace_back();
  });

  FramePlan plan;
  BuildFramePlan(plan);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(plan.ui.batches.size(), 1u);
  ASSERT_TRUE(plan.lighting.hasLight);
  ASSERT_TRUE(plan.lighting.shadows);
  EXPECT_EQ(Names(plan.lighting.shadowCasters), (std::vector<std::string>{"Box"}));
  // The box's top is inside the light's view volume.
  Vector4 c = plan.lighting.shadowViewProjection * Vector4(0, 1, 0, 1);
  // Dividing by w turns the clip position into normalised coordinates; a point inside the volume
  // lies strictly between -1 and 1 on each axis here.
  EXPECT_LT(std::fabs(c.x / c.w), 1.0f);
  EXPECT_LT(std::fabs(c.y / c.w), 1.0f);
  EXPECT_LT(std::fabs(c.z / c.w), 1.0f);

  // The plan from the first build is reused on purpose: with the interface switched off, the batch
  // left from before must be gone as well as the source not called.
  BuildFramePlan(plan, false);
  EXPECT_EQ(calls, 1) << "no interface when not asked";
  EXPECT_TRUE(plan.ui.batches.empty());
}

// A dynamic mesh edited in place down to fewer vertices than its triangles
// use is not drawn (nor cast into the shadow map) until its indices fit again.
TEST_F(RenderTest, PlanSkipsSubmeshesIndexingPastTheirVertices) {
  MakeCamera({0, 5, -10}, {25, 0, 0});
  SceneObject* sun = SceneObject::Create("Sun");
  sun->transform().SetEulerAngles({50, 0, 0});
  sun->AddComponent<Light>();
  MakeMesh("Floor", PrimitiveType::Plane, {0, 0, 0});
  MeshRenderer* box = MakeMesh("Box", PrimitiveType::Cube, {0, 0.5f, 0});
  auto mesh = Mesh::CreatePrimitive(PrimitiveType::Cube);
  // The box is switched to the mesh created here, which the test then edits through its own
  // pointer.
  box->GetComponent<MeshFilter>()->SetSharedMesh(mesh);
  mesh->MarkDynamic();
  // Only vertices 0 to 2 remain, while the cube's triangles still refer to higher numbers. Drawing
  // them would read past the end of the vertex data.
  mesh->MutableVertices().resize(3);

  FramePlan plan;
  BuildFramePlan(plan);
  ASSERT_EQ(plan.passes.size(), 1u);
  EXPECT_EQ(Names(plan.passes[0].opaque), (std::vector<std::string>{"Floor"}));
  // Casters are compared by mesh pointer, as the shadow list must drop the broken mesh just as the
  // camera's list does.
  for (const DrawItem& caster : plan.lighting.shadowCasters) EXPECT_NE(caster.mesh, mesh.get());

  // The highest index is now 2, which fits three vertices, so the next build must take the box
  // back without any other change.
  ASSERT_TRUE(mesh->SetTriangles({0, 2, 1}));
  BuildFramePlan(plan);
  auto names = Names(plan.passes[0].opaque);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Box", "Floor"}));
}

// Templates name meshes and materials by path; bad paths are refused by the loader.
TEST_F(RenderTest, TemplatesBuildRenderersFromPaths) {
  SceneObject* root = Instantiate("Examples/Render3D");
  ASSERT_NE(root, nullptr);
  ASSERT_NE(Camera::main(), nullptr);
  auto* cube = root->transform().Find("Cube")->sceneObject().GetComponent<MeshRenderer>();
  ASSERT_NE(cube, nullptr);
  // Comparing pointers shows that the template's cube uses the very mesh GetPrimitive hands out,
  // not an equal copy.
  EXPECT_EQ(cube->mesh(), Mesh::GetPrimitive(PrimitiveType::Cube).get());
  ASSERT_TRUE(cube->sharedMaterial());
  // Loading the same path again must return the same object, so a change to it reaches every
  // renderer that uses it.
  EXPECT_EQ(cube->sharedMaterial(), Material::Load("Materials/RedLit")) << "materials from paths are shared";
  EXPECT_EQ(cube->sharedMaterial()->shaderName(), "Lit");
  auto* burst = root->transform().Find("Burst")->sceneObject().GetComponent<ParticleSystem>();
  ASSERT_NE(burst, nullptr);
  EXPECT_TRUE(burst->isPlaying());

  // Copying a live object keeps path-named materials; dumping the original
  // for the copy leaves its code-set materials alone.
  auto mine = std::make_shared<Material>("Unlit");
  auto* sphere = root->transform().Find("Sphere")->sceneObject().GetComponent<MeshRenderer>();
  // This material has no path a template could name. It is set before the copy is made, so the
  // last check can tell whether copying disturbed the original.
  sphere->SetSharedMaterial(mine);
  SceneObject* copy = Instantiate(*root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().Find("Cube")->sceneObject().GetComponent<MeshRenderer>()->sharedMaterial(),
            Material::Load("Materials/RedLit"));
  EXPECT_EQ(copy->transform().Find("Cube")->sceneObject().GetComponent<MeshRenderer>()->mesh(), cube->mesh());
  EXPECT_EQ(sphere->sharedMaterial(), mine);
}

// One JSON text and its expected outcome; errorPart is text the error must contain, and it is
// looked at only when ok is false.
struct MaterialJsonCase {
  const char* json;
  bool ok;
  const char* errorPart;
};

TEST(MaterialJson, ParsesPropertiesAndRefusesBadOnes) {
  // The first row is the only valid one and is parsed again by index after the loop, so it must
  // stay first. The others each break one rule, and most expect the error to name the offending
  // key.
  const MaterialJsonCase cases[] = {
      {R"({"shader": "RadialRing", "renderQueue": 3100, "properties": {"_Arc2": 90, "_Color": "#FF0000", "_V": [1, 2]}})",
       true, ""},
      {R"({"shader": "Glass"})", false, "unknown shader"},
      {R"({"properties": {}})", false, "shader"},
      {R"({"shader": "Lit", "properties": {"_Color": "not-a-colour"}})", false, "_Color"},
      {R"({"shader": "Lit", "properties": {"_X": [1, "a"]}})", false, "_X"},
      {R"({"shader": "Lit", "colour": 1})", false, "colour"},
      {R"({"shader": "Lit", "renderQueue": -4})", false, "renderQueue"},
      {"[1, 2", false, "JSON"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto m = Material::FromJson(c.json, "m", &error);
    EXPECT_EQ(m != nullptr, c.ok) << c.json;
    if (!c.ok) {
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.json << " -> " << error;
    }
  }
  // A null error pointer is accepted when the caller does not want the message.
  auto m = Material::FromJson(cases[0].json, "ring", nullptr);
  ASSERT_TRUE(m);
  EXPECT_FLOAT_EQ(m->GetFloat("_Arc2"), 90.0f);
  EXPECT_EQ(m->color(), Color::red);
  // The array in the JSON has two numbers; the missing components are filled with zeros.
  EXPECT_EQ(m->GetVector("_V"), Vector4(1, 2, 0, 0));
  EXPECT_EQ(m->renderQueue(), 3100);
  EXPECT_TRUE(m->transparent());
  Material copy(*m);
  // Writing to the copy must leave the source at 90, so the two cannot share their property
  // storage.
  copy.SetFloat("_Arc2", 10.0f);
  EXPECT_FLOAT_EQ(m->GetFloat("_Arc2"), 90.0f) << "a copy is a new instance";
}

}  // namespace
}  // namespace zr::test
