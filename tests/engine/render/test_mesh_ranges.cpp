#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/render/FramePlan.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"
#include "support/OffscreenFixture.h"

namespace zr::test {
namespace {

// Points lie 1 apart on the x axis: Points(6, 100) gives x = 100 to 105.
std::vector<Vector3> Points(size_t n, float x0 = 0.0f) {
  std::vector<Vector3> v;
  for (size_t i = 0; i < n; ++i) v.emplace_back(x0 + static_cast<float>(i), 0.0f, 0.0f);
  return v;
}

// A mesh of `n` vertices with normals and uv, one triangle per three vertices.
std::shared_ptr<Mesh> Filled(size_t n) {
  auto m = std::make_shared<Mesh>("m");
  m->SetVertices(Points(n));
  m->SetNormals(std::vector<Vector3>(n, Vector3::up));
  m->SetUV(std::vector<Vector2>(n, Vector2(0.5f, 0.5f)));
  std::vector<uint32_t> t;
  for (uint32_t i = 0; i + 2 < n; i += 3) t.insert(t.end(), {i, i + 1, i + 2});
  m->SetTriangles(t);
  return m;
}

TEST(MeshRanges, TailEditsReportTheirFirstElement) {
  auto m = Filled(30);
  // These stand for what a consumer last took. With no change since, the answer is the vertex
  // count, which leaves an empty range to copy.
  const uint64_t v0 = m->vertexVersion(), i0 = m->indexVersion();
  EXPECT_EQ(m->FirstVertexChangedSince(v0), 30u) << "nothing changed";

  const auto tail = Points(6, 100.0f);
  ASSERT_TRUE(m->SetVerticesFrom(24, tail));
  EXPECT_EQ(m->vertexCount(), 30);
  EXPECT_EQ(m->vertices()[23].x, 23.0f) << "the head stays";
  EXPECT_EQ(m->vertices()[24].x, 100.0f);
  EXPECT_EQ(m->normals().size(), 30u) << "present attributes follow the positions";
  EXPECT_EQ(m->FirstVertexChangedSince(v0), 24u);
  const uint64_t v1 = m->vertexVersion();

  // Growing from 12: the new normals and uv are written after the positions.
  ASSERT_TRUE(m->SetVerticesFrom(12, Points(27, 50.0f)));
  EXPECT_EQ(m->vertexCount(), 39);
  EXPECT_EQ(m->uv().size(), 39u);
  EXPECT_TRUE(m->SetNormalsFrom(12, std::vector<Vector3>(27, Vector3::forward)));
  EXPECT_EQ(m->FirstVertexChangedSince(v1), 12u);
  // Since v0 there were edits at 24 and at 12; the lower start wins, so that one range covers
  // both.
  EXPECT_EQ(m->FirstVertexChangedSince(v0), 12u);

  // Indices: an append reports where it starts; the head keeps its triangles.
  ASSERT_TRUE(m->SetTrianglesFrom(30, std::vector<uint32_t>{36, 37, 38}));
  EXPECT_EQ(m->FirstIndexChangedSince(i0), 30u);
  EXPECT_EQ(m->GetTriangles(0).size(), 33u);
  EXPECT_TRUE(m->IsSubMeshDrawable(0));

  // A consumer far behind is told to take everything.
  for (int k = 0; k < 40; ++k) m->SetUVFrom(38, std::vector<Vector2>{{0.0f, 0.0f}});
  // Forty more edits have outrun the history back to v1, so the answer is 0 and not 12: a full
  // copy that misses nothing. One version back is still known exactly.
  EXPECT_EQ(m->FirstVertexChangedSince(v1), 0u);
  EXPECT_EQ(m->FirstVertexChangedSince(m->vertexVersion() - 1), 38u);
}

TEST(MeshRanges, LaterSubmeshesCountFromTheirOffset) {
  auto m = Filled(12);
  ASSERT_TRUE(m->SetTriangles({0, 1, 2, 3, 4, 5}, 0));
  ASSERT_TRUE(m->SetTriangles({6, 7, 8}, 1));
  const uint64_t i0 = m->indexVersion();
  ASSERT_TRUE(m->SetTrianglesFrom(3, std::vector<uint32_t>{9, 10, 11}, 1));
  EXPECT_EQ(m->FirstIndexChangedSince(i0), 9u) << "6 indices of submesh 0, then 3 kept";
  EXPECT_EQ(m->indexCount(), 12u);
  // A shorter list in submesh 0 moves submesh 1 forward, so everything from 0 on has changed.
  ASSERT_TRUE(m->SetTrianglesFrom(0, std::vector<uint32_t>{0, 2, 1}, 0));
  EXPECT_EQ(m->FirstIndexChangedSince(i0), 0u);
}

TEST(MeshRanges, EditsOutsideTheLengthRulesAreRefused) {
  auto m = Filled(9);
  auto bare = std::make_shared<Mesh>("bare");
  bare->SetVertices(Points(6));
  const uint64_t before = m->vertexVersion();
  struct Case {
    const char* what;
    bool ok;
  };
  // The calls run in order on one mesh of 9 vertices while the array is built. An attribute edit
  // must end exactly at 9: the normals end at 3 + 2 = 5, the uv at 3 + 7 = 10. The colours do end
  // at 9 but would leave elements 0 to 2 unset. The negative start also adds up to 9, so only a
  // check of its sign can refuse it.
  const Case cases[] = {
      {"positions past the end", m->SetVerticesFrom(10, Points(2))},
      {"normals short of the end", m->SetNormalsFrom(3, std::vector<Vector3>(2))},
      {"uv past the end", m->SetUVFrom(3, std::vector<Vector2>(7))},
      {"absent colours from the middle", m->SetColorsFrom(3, std::vector<Color32>(6))},
      {"triangles from a non-multiple of three", m->SetTrianglesFrom(1, std::vector<uint32_t>{0, 1, 2})},
      {"triangles past their list", m->SetTrianglesFrom(12, std::vector<uint32_t>{0, 1, 2})},
      {"index past the vertices", m->SetTrianglesFrom(3, std::vector<uint32_t>{0, 1, 9})},
      {"not in threes", m->SetTrianglesFrom(3, std::vector<uint32_t>{0, 1})},
      {"negative start", m->SetNormalsFrom(-1, std::vector<Vector3>(10))},
  };
  for (const Case& c : cases) EXPECT_FALSE(c.ok) << c.what;
  EXPECT_EQ(m->vertexVersion(), before);
  EXPECT_EQ(m->triangles().size(), 9u);
  // An absent attribute can be set whole from 0.
  EXPECT_TRUE(bare->SetColorsFrom(0, std::vector<Color32>(6)));
  EXPECT_TRUE(bare->normals().empty()) << "absent attributes stay absent through a vertex edit";
  bare->SetVerticesFrom(3, Points(5));
  EXPECT_TRUE(bare->normals().empty());
  EXPECT_EQ(bare->colors().size(), 8u);
  bare->SetSubMeshCount(1 << 20);
  EXPECT_LE(bare->subMeshCount(), 256) << "no more submeshes than SetTriangles can fill";
}

TEST(MeshRanges, ShrinkingUnderASubmeshEmptiesIt) {
  auto m = Filled(9);
  ASSERT_TRUE(m->SetVerticesFrom(5, Points(1)));
  EXPECT_EQ(m->vertexCount(), 6);
  // Six vertices are left, so the triangle 6, 7, 8 points past the end. The whole submesh is
  // emptied, including the two triangles that would still fit.
  EXPECT_FALSE(m->IsSubMeshDrawable(0));
  EXPECT_TRUE(m->triangles().empty());
}

TEST(MeshRanges, UvTransformIsAppliedOnReadAndResetBySetUV) {
  auto m = Filled(3);
  m->SetUV({{0, 0}, {-1, -2}, {-3, -3}});
  // Reading gives offset + raw / divisor on each axis: raw (-1, -2) becomes (1 - 1/3, 1 - 2/4).
  m->SetUVTransform({3, 4}, {1, 1});
  ASSERT_TRUE(m->hasUVTransform());
  EXPECT_EQ(m->uv()[1].x, 1.0f - 1.0f / 3.0f);
  EXPECT_EQ(m->uv()[1].y, 0.5f);
  EXPECT_EQ(m->rawUV()[1].y, -2.0f);
  m->MutableUV()[2] = {-6, -8};
  EXPECT_EQ(m->uv()[2].x, -1.0f) << "the drawn copy follows raw edits";
  m->SetUVTransform({3, 0}, {0, 0});
  EXPECT_EQ(m->uvDivisor().y, 4.0f) << "a zero divisor is refused";
  m->SetUV({{0.25f, 0.25f}, {0.5f, 0.5f}, {1, 1}});
  EXPECT_FALSE(m->hasUVTransform());
  EXPECT_EQ(m->uv()[0].x, 0.25f);
}

// Separate quads: recalculating the tail gives exactly the whole result.
TEST(MeshRanges, TailNormalsMatchTheWholeRecalculation) {
  // The ten quads share no vertices, so a quad's normals don't depend on its neighbours. Only
  // quads from 6 on use the bend, so both strips agree in their first 24 vertices.
  auto strip = [](float bend) {
    std::vector<Vector3> v;
    std::vector<uint32_t> t;
    for (uint32_t q = 0; q < 10; ++q) {
      const float x = static_cast<float>(q);
      const uint32_t b = static_cast<uint32_t>(v.size());
      const float z = q >= 6 ? bend * x : 0.5f;
      v.insert(v.end(), {{x, 0, 0}, {x, 1, 0.1f * x}, {x + 1, 1, z}, {x + 1, 0, 0.3f}});
      t.insert(t.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    return std::make_pair(v, t);
  };
  auto [v0, t0] = strip(0.2f);
  auto [v1, t1] = strip(-0.7f);
  Mesh whole, tail;
  whole.SetVertices(v1);
  whole.SetTriangles(t1);
  whole.RecalculateNormals();
  tail.SetVertices(v0);
  tail.SetTriangles(t0);
  tail.RecalculateNormals();
  // Quads 6.. differ between the two.
  tail.SetVerticesFrom(24, std::vector<Vector3>(v1.begin() + 24, v1.end()));
  // Quad 6 starts at vertex 6 * 4 = 24 and at index 6 * 6 = 36; the two starts must name the same
  // quad.
  tail.RecalculateNormalsFrom(24, 36);
  for (size_t i = 0; i < v1.size(); ++i) {
    EXPECT_EQ(tail.normals()[i].x, whole.normals()[i].x) << i;
    EXPECT_EQ(tail.normals()[i].y, whole.normals()[i].y) << i;
    EXPECT_EQ(tail.normals()[i].z, whole.normals()[i].z) << i;
  }
}

// ------------------------------------------------------------ GL uploads

// A strip of double-sided quads across the view, quad k with raw uv -(k + 1)
// drawn through the transform 1 + raw / count: the same coordinates as a
// strip made in one go with 1 - (k + 1) / count.
struct Strip {
  // The quads split x = -4 to 4 evenly: with count 40 each is 0.2 wide. The index base k * 4 holds
  // only when quads are added in order from 0.
  static void Quad(int k, int count, std::vector<Vector3>& v, std::vector<uint32_t>& t) {
    const float w = 8.0f / static_cast<float>(count);
    const float x0 = -4.0f + w * static_cast<float>(k), x1 = x0 + w;
    const float y = 0.3f * static_cast<float>(k % 3);
    const uint32_t b = static_cast<uint32_t>(k) * 4;
    v.insert(v.end(), {{x0, y - 1, 0}, {x0, y + 1, 0}, {x1, y + 1, 0}, {x1, y - 1, 0}});
    t.insert(t.end(), {b, b + 1, b + 2, b, b + 2, b + 3, b, b + 2, b + 1, b, b + 3, b + 2});
  }
  static std::shared_ptr<Mesh> InOneGo(int count) {
    std::vector<Vector3> v;
    std::vector<uint32_t> t;
    std::vector<Vector2> uv;
    for (int k = 0; k < count; ++k) {
      Quad(k, count, v, t);
      // All four corners share one coordinate, so each quad has a single colour. Quad 9 of 40 gets
      // 1 - 10/40 = 0.75, which the grown strip reaches from raw -10 once its divisor is 40.
      const float c = 1.0f - static_cast<float>(k + 1) / static_cast<float>(count);
      uv.insert(uv.end(), 4, Vector2(c, c));
    }
    auto m = std::make_shared<Mesh>("whole");
    m->SetVertices(v);
    m->SetTriangles(t);
    m->SetUV(uv);
    return m;
  }
  // Adds quad k to a mesh holding quads 0..k-1 and retargets the transform.
  static void Append(Mesh& m, int k, int finalCount) {
    std::vector<Vector3> v;
    std::vector<uint32_t> t;
    Quad(k, finalCount, v, t);
    // Positions go first: they set the vertex count that the uv length and the triangle indices
    // are checked against.
    m.SetVerticesFrom(k * 4, v);
    const float raw = -static_cast<float>(k + 1);
    m.SetUVFrom(k * 4, std::vector<Vector2>(4, Vector2(raw, raw)));
    m.SetTrianglesFrom(k * 12, t);
    // The divisor changes with each append, so quads already uploaded get new coordinates while
    // their raw uv stays as it was. Quad 0 goes from 1 - 1/1 = 0 to 1 - 1/2 = 0.5 with the second
    // append.
    m.SetUVTransform(Vector2(static_cast<float>(k + 1), static_cast<float>(k + 1)), Vector2(1, 1));
  }
};

class MeshUploadTest : public OffscreenTest {
 protected:
  MeshUploadTest() : OffscreenTest(96, 96) {}

  void SetUp() override {
    OffscreenTest::SetUp();
    if (IsSkipped()) return;
    MakeCamera({0, 0, -10}, {0, 0, 0});
    // A gradient, so that a wrong texture coordinate shows as a wrong colour.
    auto tex = std::make_shared<Texture2D>(16, 16, "gradient");
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        tex->SetPixel(x, y, Color32(static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 128, 255));
    auto mat = std::make_shared<Material>("Unlit");
    mat->SetMainTexture(tex);
    SceneObject* strip = SceneObject::Create("Strip");
    filter = strip->AddComponent<MeshFilter>();
    strip->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
  }
  // Colours may differ by a step: the grown strip divides in the shader.
  static ::testing::AssertionResult SamePixels(const FrameImage& a, const FrameImage& b) {
    if (a.rgba.size() != b.rgba.size()) return ::testing::AssertionFailure() << "sizes differ";
    for (size_t i = 0; i < a.rgba.size(); ++i)
      if (std::abs(a.rgba[i] - b.rgba[i]) > 2)
        return ::testing::AssertionFailure() << "byte " << i << ": " << int(a.rgba[i]) << " vs " << int(b.rgba[i]);
    return ::testing::AssertionSuccess();
  }

  MeshFilter* filter = nullptr;
};

TEST_F(MeshUploadTest, AStripGrownByAppendsDrawsLikeOneMadeInOneGo) {
  constexpr int kCount = 40;
  auto grown = std::make_shared<Mesh>("grown");
  grown->MarkDynamic();
  filter->SetSharedMesh(grown);
  // A second renderer in the same context uploads the same mesh on its own schedule.
  GlRenderer other(CheckingQuality());  // drawn like the fixture's own
  std::string error;
  ASSERT_TRUE(other.Init(&error)) << error;
  for (int k = 0; k < kCount; ++k) {
    Strip::Append(*grown, k, kCount);
    Render();  // every step uploads only what changed (and grows the buffers now and then)
    if (k % 7 == 3) other.UploadMesh(*grown);
  }
  // An edit from the middle, drawn, then put back: both uploads must reach the middle.
  const std::vector<Vector3> rest(grown->vertices().begin() + 40, grown->vertices().end());
  std::vector<Vector3> moved = rest;
  for (Vector3& v : moved) v.y += 2.0f;
  grown->SetVerticesFrom(40, moved);
  Render();
  other.UploadMesh(*grown);
  grown->SetVerticesFrom(40, rest);
  FrameImage grownImage = Render();

  FramePlan plan;
  BuildFramePlan(plan);
  other.Render(plan);
  FrameImage otherImage;
  ASSERT_TRUE(other.ReadFrame(otherImage));

  filter->SetSharedMesh(Strip::InOneGo(kCount));
  FrameImage wholeImage = Render();

  size_t drawn = 0;
  for (size_t i = 0; i < wholeImage.rgba.size(); i += 4) drawn += wholeImage.rgba[i + 2] == 128 ? 1 : 0;
  ASSERT_GT(drawn, wholeImage.rgba.size() / 4 / 10) << "the strip covers part of the frame";
  EXPECT_TRUE(SamePixels(grownImage, wholeImage));
  EXPECT_TRUE(SamePixels(otherImage, wholeImage)) << "the second renderer kept its own uploads";
}

// A mesh uploaded in the middle of a pass must not disturb the line ribbons
// and particles drawn after it in that pass.
TEST_F(MeshUploadTest, AMeshUploadedMidFrameLeavesTheLinesDrawnAfterItAlone) {
  auto* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetPositions({{-4, -3, 0}, {0, -2.5f, 0}, {4, -3, 0}});
  line->SetStartWidth(0.8f);
  line->SetEndWidth(0.8f);
  filter->SetSharedMesh(Strip::InOneGo(6));
  // The first frame has to upload the mesh and the second can reuse it, so state disturbed by the
  // upload shows as a difference between them.
  FrameImage firstUpload = Render();
  FrameImage alreadyUploaded = Render();
  EXPECT_TRUE(SamePixels(firstUpload, alreadyUploaded));
}

}  // namespace
}  // namespace zr::test
