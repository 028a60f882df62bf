/*
 * Checks mesh geometry on the CPU, without drawing anything. The parameterised suite loads each
 * built-in shape by path and tests its size, normals and triangle winding, while the tests after
 * it build or copy small meshes and edit them. Those edits cover recalculated normals, refused
 * input, vertex lists that shrink under existing triangles, and the version counters. Tests that
 * modify a primitive take their own from CreatePrimitive, because GetPrimitive hands out a shared
 * mesh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "engine/render/Mesh.h"
#include "support/LogCapture.h"

namespace zr::test {
namespace {

struct PrimitiveCase {
  const char* path;
  PrimitiveType type;
  Vector3 size;
  bool closed;  // a solid around its centre (every face looks away from it)
};

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, SizeNormalsAndOutwardWinding) {
  const PrimitiveCase& c = GetParam();
  std::shared_ptr<Mesh> m = Mesh::Load(c.path);
  ASSERT_TRUE(m);
  EXPECT_EQ(m, Mesh::GetPrimitive(c.type)) << "paths give the shared primitive";
  EXPECT_LT((m->bounds().size() - c.size).magnitude(), 1e-4f);
  EXPECT_LT(m->bounds().center.magnitude(), 1e-4f);
  // Fatal, because the loop below indexes the normals with vertex indices and would read past a
  // shorter list.
  ASSERT_EQ(m->normals().size(), m->vertices().size());
  ASSERT_EQ(m->uv().size(), m->vertices().size());

  const auto tris = m->triangles();
  ASSERT_FALSE(tris.empty());
  ASSERT_EQ(tris.size() % 3, 0u);
  int inward = 0, disagreeing = 0;
  for (size_t i = 0; i < tris.size(); i += 3) {
    const Vector3 a = m->vertices()[tris[i]], b = m->vertices()[tris[i + 1]], d = m->vertices()[tris[i + 2]];
    Vector3 face = Vector3::Cross(b - a, d - a);
    // A triangle with almost no area has no usable direction; its dot products would be about zero
    // and count as failures below.
    if (face.sqrMagnitude() < 1e-12f) continue;
    Vector3 centroid = (a + b + d) / 3.0f;
    // Left as a sum, since only the sign of the dot product matters.
    Vector3 normal = m->normals()[tris[i]] + m->normals()[tris[i + 1]] + m->normals()[tris[i + 2]];
    if (Vector3::Dot(face, normal) <= 0.0f) ++disagreeing;
    // Comparing with the centroid works because the solids are centred on the origin. The flat
    // shapes pass through the origin, so their dot product would be zero even when wound
    // correctly.
    if (c.closed && Vector3::Dot(face, centroid) <= 0.0f) ++inward;
  }
  EXPECT_EQ(disagreeing, 0) << "faces wind clockwise seen from the side their normals point to";
  EXPECT_EQ(inward, 0) << "faces of a solid look outwards";
  for (const Vector3& n : m->normals()) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
}

// The name generator drops the 11 characters of "Primitives/", as a slash is not allowed in a test
// name.
INSTANTIATE_TEST_SUITE_P(
    All, Primitives,
    ::testing::Values(PrimitiveCase{"Primitives/Cube", PrimitiveType::Cube, {1, 1, 1}, true},
                      PrimitiveCase{"Primitives/Sphere", PrimitiveType::Sphere, {1, 1, 1}, true},
                      PrimitiveCase{"Primitives/Capsule", PrimitiveType::Capsule, {1, 2, 1}, true},
                      PrimitiveCase{"Primitives/Cylinder", PrimitiveType::Cylinder, {1, 2, 1}, true},
                      PrimitiveCase{"Primitives/Plane", PrimitiveType::Plane, {10, 0, 10}, false},
                      PrimitiveCase{"Primitives/Quad", PrimitiveType::Quad, {1, 1, 0}, false}),
    [](const auto& info) { return std::string(info.param.path).substr(11); });

TEST(Mesh, PlaneFacesUpAndQuadFacesBack) {
  for (const Vector3& n : Mesh::GetPrimitive(PrimitiveType::Plane)->normals()) EXPECT_EQ(n, Vector3::up);
  for (const Vector3& n : Mesh::GetPrimitive(PrimitiveType::Quad)->normals()) EXPECT_EQ(n, Vector3::back);
}

// Two triangles folded along a shared edge like a roof: the ridge vertices
// average both faces, the eaves keep their own face's normal.
TEST(Mesh, RecalculateNormalsOnAFoldedPair) {
  Mesh m("roof");
  m.SetVertices({{0, 1, 0}, {0, 1, 1}, {-1, 0, 0}, {1, 0, 0}});
  // Left slope faces (-1, 1, 0)/sqrt2, right slope (1, 1, 0)/sqrt2, both wound clockwise from outside.
  ASSERT_TRUE(m.SetTriangles({0, 2, 1, 0, 1, 3}));
  m.RecalculateNormals();
  const float s = std::sqrt(0.5f);
  EXPECT_EQ(m.normals()[2], Vector3(-s, s, 0));
  EXPECT_EQ(m.normals()[3], Vector3(s, s, 0));
  // The ridge is shared: (-1, 1, 0) + (1, 1, 0) = (0, 2, 0), which normalises to straight up. Both
  // faces have the same area, so weighting by area would give the same result.
  EXPECT_EQ(m.normals()[0], Vector3(0, 1, 0));
  EXPECT_EQ(m.normals()[1], Vector3(0, 1, 0));
}

TEST(Mesh, BadInputIsRefusedAndKeepsTheOldData) {
  LogCapture log(true);
  Mesh m("bad");
  m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  ASSERT_TRUE(m.SetTriangles({0, 2, 1}));
  struct Case {
    const char* what;
    std::vector<uint32_t> tris;
  } cases[] = {{"index past the vertices", {0, 1, 3}}, {"not whole triangles", {0, 1}}};
  for (auto& c : cases) {
    // Counted afresh for each case, so a line logged by the previous one cannot satisfy the check.
    size_t before = log.lines.size();
    EXPECT_FALSE(m.SetTriangles(c.tris)) << c.what;
    EXPECT_EQ(m.GetTriangles(0), (std::vector<uint32_t>{0, 2, 1})) << c.what;
    EXPECT_GT(log.lines.size(), before) << c.what << " is logged";
  }
  // One normal for three vertices; none were set before, so the list must still be empty.
  m.SetNormals({{0, 0, 1}});  // wrong length
  EXPECT_TRUE(m.normals().empty());
  EXPECT_EQ(Mesh::Load("Primitives/Teapot"), nullptr);
  EXPECT_NE(log.Text().find("Primitives/Teapot"), std::string::npos);
}

// Fewer vertices under the old triangles (a dynamic mesh rebuilt smaller):
// nothing may read or write past the vertex list afterwards.
TEST(Mesh, ShrinkingTheVerticesLeavesNoIndexPastThem) {
  LogCapture log(true);
  const struct {
    const char* how;
    void (*shrink)(Mesh&);
  } cases[] = {
      {"SetVertices", [](Mesh& m) { m.SetVertices({{0, 0, 0}, {1, 0, 0}}); }},
      {"MutableVertices", [](Mesh& m) { m.MutableVertices().resize(2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    auto m = Mesh::CreatePrimitive(PrimitiveType::Cube);
    c.shrink(*m);
    m->RecalculateNormals();
    EXPECT_EQ(m->normals().size(), 2u);
    // Only SetVertices sees the new length during the call. MutableVertices returns before the
    // resize happens, so that case asks only for normals that match the two remaining vertices.
    if (std::string_view(c.how) == "SetVertices") {
      for (uint32_t i : m->triangles()) EXPECT_LT(i, 2u);
    }
  }
}

// Dynamic meshes: in-place edits bump only the vertex version, index edits
// only the index version, so the backend re-uploads just what changed.
TEST(Mesh, VersionsTrackWhatChanged) {
  auto m = Mesh::CreatePrimitive(PrimitiveType::Quad);
  m->MarkDynamic();
  const uint64_t v0 = m->vertexVersion(), i0 = m->indexVersion();
  m->MutableVertices()[0].y -= 1.0f;
  EXPECT_GT(m->vertexVersion(), v0);
  EXPECT_EQ(m->indexVersion(), i0);
  // Read again after the vertex edit, so the equality below isolates the effect of SetTriangles.
  const uint64_t v1 = m->vertexVersion();
  m->SetTriangles({0, 2, 1});
  EXPECT_GT(m->indexVersion(), i0);
  EXPECT_EQ(m->vertexVersion(), v1);
  EXPECT_NE(m, Mesh::GetPrimitive(PrimitiveType::Quad)) << "created primitives are private copies";
}

}  // namespace
}  // namespace zr::test
