// Broken glTF files are refused with a message naming the file and the
// problem, and never read out of bounds; each case breaks one thing in the
// tiny valid model of tests/support/GltfFixture.h.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/model/Model.h"
#include "engine/render/Mesh.h"
#include "support/GltfFixture.h"
#include "support/RepoResources.h"
#include "support/TempDir.h"

namespace zr {
namespace {

using nlohmann::json;

// Every test works on the glTF JSON of the tiny model, changed in memory or written to a temporary
// directory, and reads the outcome from the returned pointer and the error text. The components
// are registered before each test, since the template check in the last one builds on them.
class GltfRefusalTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterEngineComponents(ComponentRegistry::Instance()); }
  // This runs even when a test stops at a failed ASSERT. The last test moves the resource root to
  // its own directory and loads models from there, so without these two calls later tests would
  // look in the wrong place or could meet its cached models.
  void TearDown() override {
    Model::ClearCache();
    Resources::SetRoot(test::RepoResources());
  }

  // The JSON is dumped to text first, so a changed model goes through the same text parsing as a
  // file would. The name given here is the one the refusals are expected to quote.
  static std::shared_ptr<const ModelData> Parse(const json& j, std::string* error) {
    return Model::Parse(j.dump(), "Tiny.gltf", "", error);
  }
};

// This is the control for the cases below: the unchanged model has to load, or a refusal there
// would prove nothing about the one thing that was broken. It also fixes the sizes those cases
// count on, 3 vertices and 1 joint.
TEST_F(GltfRefusalTest, TheTinyModelLoads) {
  std::string error;
  auto model = Parse(test::TinyGltf(), &error);
  ASSERT_TRUE(model) << error;
  ASSERT_EQ(model->meshes.size(), 1u);
  EXPECT_EQ(model->meshes[0]->vertexCount(), 3);
  EXPECT_EQ(model->meshes[0]->bindposes().size(), 1u);
  EXPECT_EQ(model->boneCount, 1);
  ASSERT_EQ(model->clips.size(), 1u);
  EXPECT_EQ(model->clips[0]->name, "Move");
  ASSERT_EQ(model->clips[0]->transforms.size(), 1u);
  EXPECT_EQ(model->clips[0]->transforms[0].path, "Bone");
}

// A case changes the JSON, the binary buffer, or both; the buffer goes in first and breakIt then
// edits the finished JSON.
struct Broken {
  const char* what;
  std::function<void(json&)> breakIt;
  std::vector<uint8_t> buffer;  // empty: the valid buffer
  const char* message;          // part of the refusal
};

TEST_F(GltfRefusalTest, BrokenFilesAreRefusedWithTheReason) {
  // The expected numbers follow from the tiny model: a position takes 12 bytes, so 4 of them need
  // 48 where the view holds 3 * 12 = 36. The bad vertex index and joint index are values inside
  // the binary data, so those two cases pass a buffer and no function. The three values past 32
  // bits are 2^32 plus 4, 3 and 2; cut to 32 bits they would become small, plausible numbers, so
  // the message must show the full value.
  const std::vector<Broken> cases = {
      {"accessor past its view",
       [](json& j) { j["accessors"][0]["count"] = 4; },
       {},
       "need 48 bytes; buffer view 0 has 36"},
      {"accessor offset past its view",
       [](json& j) { j["accessors"][2]["byteOffset"] = 40; },
       {},
       "buffer view 2 has 48"},
      {"view past its buffer",
       [](json& j) { j["bufferViews"][5]["byteLength"] = 4000; },
       {},
       "runs past buffer 0"},
      {"stride smaller than an element",
       [](json& j) { j["bufferViews"][0]["byteStride"] = 8; },
       {},
       "byte stride 8"},
      {"accessor that does not exist",
       [](json& j) { j["meshes"][0]["primitives"][0]["indices"] = 17; },
       {},
       "indices accessor"},
      {"view of a missing buffer",
       [](json& j) { j["bufferViews"][1]["buffer"] = 3; },
       {},
       "buffer 3 is missing"},
      {"buffer in a missing file", [](json& j) { j["buffers"][0]["uri"] = "Tiny.bin"; }, {}, "Tiny.bin"},
      {"index past the vertex count", nullptr, test::TinyGltfBuffer(0, 7),
       "index 7 past the primitive's 3 vertices"},
      {"joint index past the skin", nullptr, test::TinyGltfBuffer(4, 2),
       "uses joint 4, past the skin's 1 joints"},
      {"wrong element type",
       [](json& j) { j["accessors"][0]["type"] = "VEC2"; },
       {},
       "expected VEC3 elements"},
      {"sparse accessor",
       [](json& j) {
         // nlohmann::json turns a braced list into an object when each element is a pair starting
         // with a string, hence the doubled braces even around a single member.
         j["accessors"][0]["sparse"] = {{"count", 1},
                                        {"indices", {{"bufferView", 3}, {"componentType", 5123}}},
                                        {"values", {{"bufferView", 0}}}};
       },
       {},
       "sparse accessors are not supported"},
      {"required extension",
       [](json& j) {
         // A braced list with one plain string becomes a one-element array, which is the form glTF
         // wants here. The format also wants a required extension to be listed as used, so both
         // lists are set.
         j["extensionsUsed"] = {"KHR_draco_mesh_compression"};
         j["extensionsRequired"] = {"KHR_draco_mesh_compression"};
       },
       {},
       "KHR_draco_mesh_compression"},
      {"mesh that does not exist", [](json& j) { j["nodes"][1]["mesh"] = 2; }, {}, "mesh 2 does not exist"},
      {"skin joint that is no node", [](json& j) { j["skins"][0]["joints"] = {9}; }, {}, "joint node 9"},
      {"scene root under another node",
       [](json& j) { j["nodes"][2]["children"] = {0}; },
       {},
       "is a child of another node"},
      {"node with two parents",
       [](json& j) { j["nodes"][2]["children"] = {1}; },
       {},
       "node 1 has more than one parent"},
      {"key times that do not rise",
       [](json& j) { j["accessors"][4]["bufferView"] = 5; },
       {},
       "key times must rise"},
      {"fewer values than keys",
       [](json& j) { j["accessors"][5]["count"] = 1; },
       {},
       "1 output values for 2 keys"},
      {"lines instead of triangles",
       [](json& j) { j["meshes"][0]["primitives"][0]["mode"] = 1; },
       {},
       "triangles only"},
      // Numbers the reader would wrap round into its 32-bit fields (size_t on 32-bit ARM, int
      // everywhere): on ARM the first would read as byte 4 and load.
      {"byte offset past 32 bits",
       [](json& j) { j["accessors"][2]["byteOffset"] = uint64_t{4294967300}; },
       {},
       "accessors[2].byteOffset is 4294967300"},
      {"element count past 32 bits",
       [](json& j) { j["accessors"][0]["count"] = uint64_t{4294967299}; },
       {},
       "accessors[0].count is 4294967299"},
      {"accessor index past 32 bits",
       [](json& j) { j["meshes"][0]["primitives"][0]["indices"] = uint64_t{4294967298}; },
       {},
       "meshes[0].primitives[0].indices is 4294967298"},
      {"not glTF at all",
       [](json& j) {
         // This is valid JSON with an array at the top, so parsing the text succeeds and the
         // refusal has to come from looking at its structure.
         j = json::array({1, 2, 3});
       },
       {},
       "Tiny.gltf"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh model, so one case's damage never reaches the next.
    json j = c.buffer.empty() ? test::TinyGltf() : test::TinyGltf(c.buffer);
    // A std::function made from nullptr is empty, and calling it would throw.
    if (c.breakIt) c.breakIt(j);
    // A new string for each case keeps an earlier message from satisfying the checks below.
    std::string error;
    EXPECT_FALSE(Parse(j, &error));
    EXPECT_NE(error.find("Tiny.gltf"), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST_F(GltfRefusalTest, MoreBonesThanSupportedAreRefused) {
  json j = test::TinyGltf();
  json joints = json::array();
  // The bound is inclusive: i runs from 0 to 64 and gives 65 joints, one more than the limit.
  for (int i = 0; i <= 64; ++i) {
    j["nodes"].push_back({{"name", "Extra" + std::to_string(i)}});
    // The tiny model's own nodes are 0 to 2, so the new ones get the indices 3 to 67. Hanging each
    // under node 0 gives it exactly one parent.
    j["nodes"][0]["children"].push_back(3 + i);
    joints.push_back(3 + i);
  }
  // The list replaces the skin's single joint instead of extending it, so the count stays at 65.
  j["skins"][0]["joints"] = joints;
  std::string error;
  EXPECT_FALSE(Parse(j, &error));
  EXPECT_NE(error.find("65 bones, more than the 64 supported"), std::string::npos) << error;
}

TEST_F(GltfRefusalTest, ExternalBuffersAreReadOnlyFromBesideTheModelInsideResources) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "Models");
  const auto bytes = test::TinyGltfBuffer();
  for (const char* name : {"Models/Tiny.bin", "Outside.bin"}) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before a model is loaded.
    std::ofstream(dir.path() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  auto write = [&](const char* name, const std::string& uri) {
    std::ofstream(dir.path() / "Models" / name) << test::TinyGltf(bytes, uri).dump();
  };
  write("Tiny.gltf", "Tiny.bin");
  write("Escape.gltf", "../../Outside.bin");
  write("Lost.gltf", "Lost.bin");
  Resources::SetRoot(dir.str());

  std::string error;
  // Load takes a path relative to the resource root and without the extension; the refusals below
  // name the file with it.
  auto tiny = Model::Load("Models/Tiny", &error);
  ASSERT_TRUE(tiny) << error;
  EXPECT_EQ(tiny->meshes[0]->vertexCount(), 3);
  // As a template too: the model's path is a template path.
  EXPECT_TRUE(Resources::Exists("Models/Tiny"));
  EXPECT_TRUE(Resources::LoadTemplate("Models/Tiny"));

  EXPECT_FALSE(Model::Load("Models/Escape", &error));
  EXPECT_NE(error.find("Models/Escape.gltf"), std::string::npos) << error;
  // The error string is reused, but the text left by the previous refusal does not name Lost.bin,
  // so a stale message would fail the check.
  EXPECT_FALSE(Model::Load("Models/Lost", &error));
  EXPECT_NE(error.find("Lost.bin"), std::string::npos) << error;
  TemplateError terr;
  // The template route reports through its own error type, which must still carry the model's file
  // name.
  EXPECT_FALSE(Resources::LoadTemplate("Models/Lost", &terr));
  EXPECT_NE(terr.ToString().find("Models/Lost.gltf"), std::string::npos) << terr.ToString();
}

}  // namespace
}  // namespace zr
