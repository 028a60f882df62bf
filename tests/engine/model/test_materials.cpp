// What a glTF material and vertex colours become: the base colour factor
// (linear in the file) as the material's display colour, the base colour
// texture's pixels as its main texture, COLOR_0 as the mesh's colours, and
// one material slot per primitive.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/model/Model.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "support/EngineFixture.h"
#include "support/GltfFixture.h"
#include "support/TempDir.h"

namespace zr {
namespace {

using nlohmann::json;

class GltfMaterialTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterEngineComponents(ComponentRegistry::Instance());
  }
};

// A 2x1 PNG: red then green.
std::vector<uint8_t> TinyPng() {
  test::TempDir dir;
  FrameImage img;
  img.width = 2;
  img.height = 1;
  img.rgba = {255, 0, 0, 255, 0, 255, 0, 255};
  const std::string file = (dir.path() / "t.png").string();
  std::string error;
  EXPECT_TRUE(WritePng(file, img, &error)) << error;
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(GltfMaterialTest, ColoursTexturesAndVertexColoursReachTheLitMaterialAndMesh) {
  json j = test::TinyGltf();
  j["materials"][0]["pbrMetallicRoughness"]["baseColorFactor"] = {0.5, 1.0, 0.0, 0.25};
  j["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
  j["materials"][0]["alphaMode"] = "BLEND";
  j["textures"] = json::array({{{"source", 0}}});
  j["images"] = json::array({{{"uri", "data:image/png;base64," + test::Base64(TinyPng())}}});
  // The weights' accessor (1, 0, 0, 0 for every vertex) doubles as colours: red.
  j["meshes"][0]["primitives"][0]["attributes"]["COLOR_0"] = 2;
  // A second primitive on the same vertices, without a material.
  json second = j["meshes"][0]["primitives"][0];
  second.erase("material");
  j["meshes"][0]["primitives"].push_back(second);

  std::string error;
  auto model = Model::Parse(j.dump(), "Tiny.gltf", "", &error);
  ASSERT_TRUE(model) << error;
  ASSERT_EQ(model->materials.size(), 1u);
  const Material& m = *model->materials[0];
  EXPECT_EQ(m.shaderName(), "Lit");
  EXPECT_NEAR(m.color().r, 0.735f, 0.002f);  // linear 0.5 on screen
  EXPECT_FLOAT_EQ(m.color().g, 1.0f);
  EXPECT_FLOAT_EQ(m.color().a, 0.25f);
  EXPECT_TRUE(m.transparent());
  ASSERT_TRUE(m.mainTexture());
  EXPECT_EQ(m.mainTexture()->width(), 2);
  EXPECT_EQ(m.mainTexture()->pixels()[4 + 1], 255);  // the second pixel is green

  const Mesh& mesh = *model->meshes[0];
  ASSERT_EQ(mesh.subMeshCount(), 2);
  ASSERT_EQ(mesh.vertexCount(), 6);
  ASSERT_EQ(mesh.colors().size(), 6u);
  for (const Color32& c : mesh.colors()) {
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.a, 0);  // its alpha is the fourth weight
  }

  SceneObject* root = Instantiate(*model->prefab);
  ASSERT_TRUE(root);
  auto* skin = root->transform().Find("Skin")->sceneObject().GetComponent<SkinnedMeshRenderer>();
  ASSERT_TRUE(skin);
  ASSERT_EQ(skin->sharedMaterials().size(), 2u);
  // The run's own copy of the model's material, shared by every renderer naming it.
  EXPECT_EQ(skin->sharedMaterials()[0], Material::Load(model->materialPaths[0]));
  EXPECT_NE(skin->sharedMaterials()[0], model->materials[0]);
  EXPECT_EQ(skin->sharedMaterials()[0]->color(), m.color());
  EXPECT_FALSE(skin->sharedMaterials()[1]);  // drawn with the default lit material
}

TEST_F(GltfMaterialTest, AnImageThatIsNoPictureRefusesTheFile) {
  json j = test::TinyGltf();
  j["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
  j["textures"] = json::array({{{"source", 0}}});
  j["images"] = json::array({{{"uri", "data:image/png;base64," + test::Base64({1, 2, 3, 4, 5, 6})}}});
  std::string error;
  EXPECT_FALSE(Model::Parse(j.dump(), "Tiny.gltf", "", &error));
  EXPECT_NE(error.find("Tiny.gltf"), std::string::npos) << error;
  EXPECT_NE(error.find("image 0"), std::string::npos) << error;
}

}  // namespace
}  // namespace zr
