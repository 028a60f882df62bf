/*
 * Turns small JSON recipes into textures and checks the pixels, the settings and the refusals that
 * come out. The plain tests hand recipe text straight to FromJson and read single pixels back. The
 * fixture tests go through files: they point the resources root at a scratch folder, write recipes
 * and materials there, then load them by path while a log capture records complaints. A last test
 * leaves recipes aside and checks the texture coordinates a line ribbon gives its vertices, which
 * decide how a tile runs along a line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Resources.h"
#include "engine/render/DrawGeometry.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureResources.h"
#include "support/LogCapture.h"
#include "support/RenderFixture.h"
#include "support/TempDir.h"

namespace zr::test {
namespace {

constexpr Color32 kFg(255, 255, 255, 255);
constexpr Color32 kBg(0, 0, 0, 0);

// Alpha counts too: the background is transparent black, and opaque black must not pass for it.
bool Same(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Recipe files in a scratch resources root, restored afterwards.
class TextureRecipeTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The old root has to be read before SetRoot replaces it, or TearDown would have nothing to go
    // back to.
    oldRoot = Resources::Root();
    Resources::SetRoot(dir.str());
  }
  void TearDown() override {
    // gtest destroys the fixture's members after TearDown, so the root stops pointing at the
    // scratch folder before dir goes away.
    Resources::SetRoot(oldRoot);
    RenderTest::TearDown();
  }
  void Write(const std::string& rel, const std::string& text) {
    auto path = dir.path() / rel;
    // An ofstream does not create folders, so "Textures/Dots.json" needs its "Textures" made
    // first. The unnamed stream closes at the end of its statement, which leaves the text on disk
    // for the next Load.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }

  TempDir dir;
  std::string oldRoot;
};

// Where each pattern puts foreground and background inside its tile; the
// line skins rely on these shapes reading along the line (x) and across it (y).
TEST(TextureRecipe, PatternsDrawTheirShapesInOneTile) {
  struct Case {
    const char* pattern;
    int w, h, x, y;
    bool foreground;
  };
  // The probes sit well inside or outside a shape, or just within its rim. In the 64 x 64 disc,
  // (32, 1) is 31 from the centre and covered, while (2, 2) is about 42 away and clear. The 128 x
  // 32 pill has its left cap centred near (16, 16) with radius 16: (16, 1) and (1, 16) are 15 away
  // and covered, (1, 1) is about 21 away and clear.
  const Case cases[] = {
      {"solid", 4, 4, 3, 0, true},
      {"dashes", 32, 8, 2, 4, true},
      {"dashes", 32, 8, 28, 4, false},
      {"checker", 16, 16, 1, 1, true},
      {"checker", 16, 16, 12, 1, false},
      {"checker", 16, 16, 12, 12, true},
      {"dots", 32, 32, 16, 16, true},
      {"dots", 32, 32, 0, 0, false},
      {"rails", 32, 32, 20, 4, true},
      {"rails", 32, 32, 20, 16, false},
      {"rails", 32, 32, 2, 16, true},
      {"edges", 4, 32, 0, 1, true},
      {"edges", 4, 32, 0, 16, false},
      {"zigzag", 32, 32, 0, 6, true},
      {"zigzag", 32, 32, 0, 26, false},
      // Interface shapes: the middle covered, the corners clear, round ends on a pill.
      {"disc", 64, 64, 32, 32, true},
      {"disc", 64, 64, 2, 2, false},
      {"disc", 64, 64, 32, 1, true},
      {"pill", 128, 32, 64, 16, true},
      {"pill", 128, 32, 1, 1, false},
      {"pill", 128, 32, 16, 1, true},
      {"pill", 128, 32, 1, 16, true},
      {"rounded", 96, 96, 48, 48, true},
      {"rounded", 96, 96, 0, 0, false},
      {"rounded", 96, 96, 48, 0, true},
      {"rounded", 96, 96, 0, 48, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    std::string error;
    // The colours are fixed as white and transparent black, so the foreground flag alone picks kFg
    // or kBg below.
    auto t = TextureResources::FromJson("{\"size\": [" + std::to_string(c.w) + ", " + std::to_string(c.h) +
                                            "], \"pattern\": \"" + c.pattern +
                                            "\", \"colors\": [\"#FFFFFF\", \"#00000000\"]}",
                                        "T", &error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->width(), c.w);
    EXPECT_EQ(t->height(), c.h);
    EXPECT_TRUE(Same(t->GetPixel(c.x, c.y), c.foreground ? kFg : kBg));
  }
}

TEST(TextureRecipe, GradientRunsAcrossAndWrapAndFilterAreApplied) {
  std::string error;
  auto t = TextureResources::FromJson(
      R"({"size": [2, 8], "pattern": "gradient", "colors": ["#FFFFFF", "#000000"], "wrap": "clamp", "filter": "point"})",
      "G", &error);
  ASSERT_NE(t, nullptr) << error;
  // White is listed first yet red rises with y, so the first colour belongs to the high rows and
  // the second to row 0. The comparison is strict: two equal neighbouring rows would fail.
  for (int y = 1; y < 8; ++y) EXPECT_GT(t->GetPixel(0, y).r, t->GetPixel(0, y - 1).r);
  // The blend runs along y alone; both columns of a row match.
  EXPECT_EQ(t->GetPixel(0, 3).r, t->GetPixel(1, 3).r);
  EXPECT_EQ(t->wrapMode(), TextureWrapMode::Clamp);
  EXPECT_EQ(t->filterMode(), FilterMode::Point);

  // Tiles repeat by default: they are meant to run along lines.
  auto tile = TextureResources::FromJson(R"({"pattern": "solid"})", "S", &error);
  ASSERT_NE(tile, nullptr) << error;
  EXPECT_EQ(tile->wrapMode(), TextureWrapMode::Repeat);
}

TEST(TextureRecipe, BadRecipesAreRefusedWithTheReason) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // The second word is the part of the recipe the message must name. The last two large sizes are
  // out of range but would both become 8 if cut to 32 bits: -4294967288 + 2^32 = 8. An unknown key
  // such as "sizes" is refused rather than ignored, so a misspelling cannot quietly fall back to a
  // default.
  const Case cases[] = {
      {"[1, 2]", "object"},
      {"{\"size\": [0, 4]}", "size"},
      {"{\"size\": [100000, 4]}", "size"},
      {"{\"size\": [4294967304, 8]}", "size"},  // 2^32 + 8: must not wrap to 8
      {"{\"size\": [-4294967288, 8]}", "size"},
      {"{\"size\": [4]}", "size"},
      {"{\"pattern\": \"plaid\"}", "pattern"},
      {"{\"colors\": [\"#GGGGGG\"]}", "colors"},
      {"{\"colors\": []}", "colors"},
      {"{\"wrap\": \"mirror\"}", "wrap"},
      {"{\"filter\": 3}", "filter"},
      {"{\"sizes\": [4, 4]}", "sizes"},
      {"{ not json", "object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(TextureResources::FromJson(c.text, "Bad", &error), nullptr);
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST_F(TextureRecipeTest, LoadSharesOneCopyAndLogsMissingOrBrokenFiles) {
  Write("Textures/Dots.json", R"({"size": [8, 8], "pattern": "dots"})");
  Write("Textures/Broken.json", R"({"size": "big"})");
  LogCapture log(true);
  auto a = TextureResources::Load("Textures/Dots");
  ASSERT_NE(a, nullptr);
  // This compares pointers, so a second texture with the same pixels would fail.
  EXPECT_EQ(TextureResources::Load("Textures/Dots"), a);
  EXPECT_EQ(TextureResources::Load("Textures/Dots.json"), a) << "the same file is the same texture";
  // Checked before the failing loads, so that the messages searched for below can be put down to
  // them.
  EXPECT_TRUE(log.lines.empty()) << log.Text();

  EXPECT_EQ(TextureResources::Load("Textures/Nothing"), nullptr);
  EXPECT_EQ(TextureResources::Load("Textures/Broken"), nullptr);
  const std::string text = log.Text();
  EXPECT_NE(text.find("Textures/Nothing"), std::string::npos) << text;
  EXPECT_NE(text.find("Textures/Broken"), std::string::npos) << text;
}

TEST_F(TextureRecipeTest, MaterialNamesATextureProperty) {
  Write("Textures/Stripes.json", R"({"size": [8, 8], "pattern": "stripes"})");
  Write(
      "Materials/Striped.json",
      R"({"shader": "Unlit", "properties": {"_MainTex": {"texture": "Textures/Stripes"}, "_Color": "#FF0000"}})");
  Write("Materials/Lost.json",
        R"({"shader": "Unlit", "properties": {"_MainTex": {"texture": "Textures/Gone"}}})");
  Write("Materials/Wrong.json", R"({"shader": "Unlit", "properties": {"_MainTex": {"texture": 7}}})");
  LogCapture log(true);

  auto striped = Material::Load("Materials/Striped");
  ASSERT_NE(striped, nullptr);
  // Holds because Load hands out one shared copy per file; the material and this call must arrive
  // at the same texture.
  EXPECT_EQ(striped->mainTexture(), TextureResources::Load("Textures/Stripes"));
  EXPECT_EQ(striped->color(), Color(1, 0, 0, 1));
  EXPECT_TRUE(log.lines.empty()) << log.Text();

  // A missing texture costs the picture, not the material.
  auto lost = Material::Load("Materials/Lost");
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(lost->mainTexture(), nullptr);
  EXPECT_NE(log.Text().find("Textures/Gone"), std::string::npos) << log.Text();

  // A number where a path belongs is a malformed material, so the whole load fails. That differs
  // from the well-formed path above whose file is absent.
  EXPECT_EQ(Material::Load("Materials/Wrong"), nullptr);
  EXPECT_NE(log.Text().find("_MainTex"), std::string::npos) << log.Text();
}

// u along an L-shaped line of lengths 1 and 2, width 0.25 x 2: stretched over
// the point indices, or tiled by distance / width.
TEST_F(RenderTest, LineTextureModeSetsUAlongTheLine) {
  auto* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}});
  line->SetWidth(0.25f);
  line->SetWidthMultiplier(2.0f);
  ViewPoint view{{0, 0, -10}, {0, 0, 1}, {0, 1, 0}, false};
  struct Case {
    LineTextureMode mode;
    float u[3];
  };
  // Stretch divides the point index by the last index: 0/2, 1/2, 2/2, whatever the segment
  // lengths. Tile divides the distance covered by the width, 0.25 * 2 = 0.5: distances 0, 1 and 3
  // give 0, 2 and 6.
  for (const Case& c :
       {Case{LineTextureMode::Stretch, {0.0f, 0.5f, 1.0f}}, Case{LineTextureMode::Tile, {0, 2, 6}}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    line->SetTextureMode(c.mode);
    DynamicGeometry g;
    line->BuildRibbon(view, g);
    // Two vertices per point, stored as neighbours: point i owns 2i with v = 0 and 2i + 1 with v =
    // 1, and both share the same u.
    ASSERT_EQ(g.vertices.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(g.vertices[2 * i].uv.x, c.u[i], 1e-5f);
      EXPECT_FLOAT_EQ(g.vertices[2 * i + 1].uv.x, g.vertices[2 * i].uv.x);
      EXPECT_FLOAT_EQ(g.vertices[2 * i].uv.y, 0.0f);
      EXPECT_FLOAT_EQ(g.vertices[2 * i + 1].uv.y, 1.0f);
    }
  }
}

}  // namespace
}  // namespace zr::test
