#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <tuple>

#include "engine/core/Instantiate.h"
#include "engine/render/Texture2D.h"
#include "support/OffscreenFixture.h"
#include "support/TempDir.h"

namespace zr::test {
namespace {

size_t DistinctColours(const FrameImage& img) {
  std::set<std::tuple<int, int, int>> seen;
  for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
    seen.emplace(img.rgba[i] / 16, img.rgba[i + 1] / 16, img.rgba[i + 2] / 16);
  return seen.size();
}

// A full-screen interface quad drawn with the material.
void FullScreenQuad(std::shared_ptr<Material> m) {
  SetUiDrawSource([m](UiDrawList& list) {
    UiDrawBatch b;
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    Color32 white(255, 255, 255, 255);
    b.vertices = {
        {{0, 0}, {0, 0}, white}, {{w, 0}, {1, 0}, white}, {{w, h}, {1, 1}, white}, {{0, h}, {0, 1}, white}};
    b.indices = {0, 1, 2, 0, 2, 3};
    b.material = m;
    list.batches.push_back(std::move(b));
  });
}

TEST_F(OffscreenTest, DemoSceneFrameIsLitShadowedAndWritesAsPng) {
  Screen::SetRenderScale(0.5f);
  ASSERT_NE(Instantiate("Examples/Render3D"), nullptr);
  Frames(15);
  FrameImage img = Render();
  ASSERT_EQ(img.width, 80) << "frames are rendered at the render scale";
  ASSERT_EQ(img.height, 120);
  EXPECT_GT(DistinctColours(img), 12u);

  TempDir dir;
  std::string path = (dir.path() / "frame.png").string();
  std::string error;
  ASSERT_TRUE(WritePng(path, img, &error)) << error;
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  ASSERT_EQ(std::memcmp(header, "\x89PNG\r\n\x1a\n", 8), 0);
  auto be32 = [&](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  EXPECT_EQ(be32(16), 80);
  EXPECT_EQ(be32(20), 120);

  EXPECT_FALSE(WritePng((dir.path() / "no" / "such" / "dir.png").string(), img, &error));
  EXPECT_FALSE(WritePng(path, FrameImage{}, &error));
}

class ShadowTest : public OffscreenTest {
 protected:
  void ExpectShadowUnderACaster();
};

// A lit floor with a box between it and the light: the floor under the box
// is darker than the open floor, and the box's lit side is its colour, at the
// game's quality as at the checking one.
TEST_F(ShadowTest, ShadowsDarkenTheFloorBehindACaster) {
  for (const RenderQuality& quality : {RenderQuality{}, CheckingQuality()}) {
    SCOPED_TRACE(quality.shadowMapSize);
    std::string error;
    ASSERT_TRUE(StartBackend(quality, &error)) << error;
    ExpectShadowUnderACaster();
    for (SceneObject* root : scene->GetRootGameObjects()) DestroyImmediate(root);
  }
}

void ShadowTest::ExpectShadowUnderACaster() {
  Camera* cam = MakeCamera({0, 12, 0}, {90, 0, 0});
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(6);
  SceneObject* sun = SceneObject::Create("Sun");
  sun->transform().SetEulerAngles({90, 0, 0});  // straight down
  auto* light = sun->AddComponent<Light>();
  light->SetShadowStrength(1.0f);
  auto floorMat = std::make_shared<Material>("Lit");
  MakeMesh("Floor", PrimitiveType::Plane, {0, 0, 0}, floorMat);
  auto boxMat = std::make_shared<Material>("Lit");
  boxMat->SetColor(Color::red);
  MeshRenderer* box = MakeMesh("Box", PrimitiveType::Cube, {3, 2, 0}, boxMat);
  box->transform().SetLocalScale({2, 0.2f, 2});

  FrameImage lit = Render();
  // From straight above the box covers its own shadow: hide it from the
  // camera (other layer) while it still casts, and look at the floor below.
  box->sceneObject().SetLayer(Layers::Hittable);
  cam->SetCullingMask(LayerMask(LayerMask::Everything & ~(1u << Layers::Hittable)));
  FrameImage shadowed = Render();
  int cx = lit.width / 2, cy = lit.height / 2;
  int bx = cx + static_cast<int>(3.0f / 12.0f * lit.height);  // world x = 3
  Color32 boxTop = At(lit, bx, cy);
  EXPECT_GT(boxTop.r, 150);
  EXPECT_LT(boxTop.g, 60);
  Color32 open = At(shadowed, cx - 20, cy), under = At(shadowed, bx, cy);
  EXPECT_GT(open.g, under.g + 60) << "floor under the box is in shadow";
}

struct RingCase {
  float arc2;
  bool topRight, bottomLeft;
};

// The ring's "_Arc2" is the part left empty, in degrees, filled clockwise from the top.
TEST_F(OffscreenTest, RadialRingFillFollowsArc2OnInterfaceQuads) {
  MakeCamera({0, 0, -10}, {0, 0, 0})->SetBackgroundColor(Color::black);
  auto ring = std::make_shared<Material>("RadialRing");
  ring->SetColor(Color::white);
  ring->SetFloat("_InnerRadius", 0.5f);
  FullScreenQuad(ring);
  const RingCase cases[] = {
      {360, false, false}, {270, true, false}, {180, true, false}, {90, true, true}, {0, true, true}};
  for (const RingCase& c : cases) {
    SCOPED_TRACE(c.arc2);
    ring->SetFloat("_Arc2", c.arc2);
    FrameImage img = Render();
    const int w = img.width, h = img.height;
    // Points at 0.75 of the radius, at 45 degrees (top right) and 225 degrees (bottom left).
    auto ringPoint = [&](float sx, float sy) {
      return At(img, static_cast<int>(w * (0.5f + sx * 0.265f)), static_cast<int>(h * (0.5f + sy * 0.265f)));
    };
    EXPECT_EQ(ringPoint(1, 1).r > 128, c.topRight);
    EXPECT_EQ(ringPoint(-1, -1).r > 128, c.bottomLeft);
    EXPECT_LT(At(img, w / 2, h / 2).r, 30) << "the hole stays empty";
  }
}

// "_Threshold" 1 covers everything, 0 reveals everything; halfway the centre opens first.
TEST_F(OffscreenTest, TransitionCoverFollowsThreshold) {
  MakeCamera({0, 0, -10}, {0, 0, 0})->SetBackgroundColor(Color::white);
  auto cover = std::make_shared<Material>("TransitionCover");
  cover->SetColor(Color::black);
  FullScreenQuad(cover);
  struct Case {
    float threshold;
    bool centreCovered, cornerCovered;
  } cases[] = {{1.0f, true, true}, {0.5f, false, true}, {0.0f, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threshold);
    cover->SetFloat("_Threshold", c.threshold);
    FrameImage img = Render();
    EXPECT_EQ(At(img, img.width / 2, img.height / 2).r < 60, c.centreCovered);
    EXPECT_EQ(At(img, 1, 1).r < 60, c.cornerCovered);
  }
}

TEST_F(OffscreenTest, CamerasDrawIntoTheirViewportsAndTargets) {
  Camera* left = MakeCamera({0, 0, -10}, {0, 0, 0});
  left->SetRect(Rect(0, 0, 0.5f, 1));
  left->SetBackgroundColor(Color::red);
  Camera* right = MakeCamera({0, 0, -10}, {0, 0, 0}, false);
  right->SetRect(Rect(0.5f, 0, 0.5f, 1));
  right->SetBackgroundColor(Color::blue);
  // A third camera draws green into a texture, which an interface quad shows in the top left.
  Camera* offscreen = MakeCamera({0, 0, -10}, {0, 0, 0}, false);
  offscreen->SetBackgroundColor(Color::green);
  auto target = std::make_shared<Texture2D>(32, 32, "target");
  offscreen->SetTargetTexture(target);
  SetUiDrawSource([target](UiDrawList& list) {
    UiDrawBatch b;
    Color32 white(255, 255, 255, 255);
    b.vertices = {{{0, 200}, {0, 0}, white},
                  {{40, 200}, {1, 0}, white},
                  {{40, 240}, {1, 1}, white},
                  {{0, 240}, {0, 1}, white}};
    b.indices = {0, 1, 2, 0, 2, 3};
    b.texture = target;
    list.batches.push_back(std::move(b));
  });
  FrameImage img = Render();
  EXPECT_EQ(At(img, 20, 20), Color32(255, 0, 0, 255));
  EXPECT_EQ(At(img, 140, 20), Color32(0, 0, 255, 255));
  EXPECT_EQ(At(img, 20, 220), Color32(0, 255, 0, 255));
}

// Pixels edited through MutablePixels may be left the wrong length; such a
// texture draws as white rather than being read past its end.
TEST_F(OffscreenTest, TexturesWithTooFewPixelsDrawWhite) {
  MakeCamera({0, 0, -10}, {0, 0, 0})->SetBackgroundColor(Color::black);
  auto texture = std::make_shared<Texture2D>(256, 256, "cut");
  texture->Fill(Color32(255, 0, 0, 255));
  texture->MutablePixels().resize(4);
  auto unlit = std::make_shared<Material>("Unlit");
  unlit->SetMainTexture(texture);
  FullScreenQuad(unlit);
  FrameImage img = Render();
  EXPECT_EQ(At(img, img.width / 2, img.height / 2), Color32(255, 255, 255, 255));
}

}  // namespace
}  // namespace zr::test
