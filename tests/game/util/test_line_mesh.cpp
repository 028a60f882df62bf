/*
 * Checks the three stages behind a drawn line: a resampler that spreads points along a curve, a
 * generator that turns points into a chain of boxes, and a builder that grows such a mesh point by
 * point. The generator is first pinned to literal vertices and then serves as the reference for
 * the builder, whose mesh must equal a full rebuild exactly after each step. A change to the
 * generator's arithmetic therefore has to be matched by the builder down to the last bit.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/Mesh.h"
#include "game/util/GenerateMeshFromReferencePointsService.h"
#include "game/util/InterpolateReferencePointsService.h"
#include "game/util/ReferencePointsMeshBuilder.h"

namespace {

using MardleLib::GenerateMeshFromReferencePointsService;
using MardleLib::InterpolateReferencePointsService;
using MardleLib::ReferencePointsMeshBuilder;
using zr::Mesh;
using zr::Vector2;
using zr::Vector3;

// Vector3's == is approximate; these are exact.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// NaN is unequal to itself, so neither overload ever accepts a NaN coordinate, not even against
// another NaN.
bool Same(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }

::testing::AssertionResult Near(const Vector3& got, const Vector3& want, float tol = 1e-6f) {
  // Written with <= so that a NaN difference fails the test instead of slipping through.
  if (std::fabs(got.x - want.x) <= tol && std::fabs(got.y - want.y) <= tol && std::fabs(got.z - want.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") != (" << want.x
                                       << ", " << want.y << ", " << want.z << ")";
}

// Here lhs comes last, unlike in the service, because it is the argument the tests leave alone.
// The defaults give a half-width of 1, no shift in height and a thickness of 1 along z.
std::shared_ptr<Mesh> Generate(const std::vector<Vector3>& p, float width = 2.0f, float height = 0.0f,
                               float depth = 1.0f, Vector3 lhs = Vector3(0, 0, 1)) {
  return GenerateMeshFromReferencePointsService::Generate(p, lhs, width, height, depth);
}

// ------------------------------------------------------------ generator

TEST(LineMeshGenerate, TwoPointsGiveOneBoxWithEveryVertexIndexAndCoordinateInPlace) {
  // Width 2 (half-width 1 along +y), thickness offset k = (0, 0.5, 0.25).
  auto m = Generate({{0, 0, 0}, {1, 0, 0}}, 2.0f, 0.5f, 0.25f);
  // Six faces with four vertices each; every corner appears three times so that each face can have
  // its own normal. The corners are the point plus or minus the half-width h, with k taken off on
  // the far side: the first is -1 - 0.5 = -1.5 in y and 0 - 0.25 = -0.25 in z.
  const std::array<Vector3, 24> want = {{
      {0, -1.5f, -0.25f}, {0, 0.5f, -0.25f}, {0, 1, 0}, {0, -1, 0},           // start cap
      {1, -1, 0}, {1, 1, 0}, {1, 0.5f, -0.25f}, {1, -1.5f, -0.25f},           // end cap
      {1, -1, 0}, {0, -1, 0}, {0, 1, 0}, {1, 1, 0},                           // through the points
      {1, 0.5f, -0.25f}, {0, 0.5f, -0.25f}, {0, -1.5f, -0.25f}, {1, -1.5f, -0.25f},  // offset face
      {1, 1, 0}, {0, 1, 0}, {0, 0.5f, -0.25f}, {1, 0.5f, -0.25f},             // +h side
      {0, -1.5f, -0.25f}, {0, -1, 0}, {1, -1, 0}, {1, -1.5f, -0.25f},         // -h side
  }};
  ASSERT_EQ(m->vertexCount(), 24);
  for (size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(Same(m->vertices()[i], want[i])) << "vertex " << i;

  // Each face is two triangles. Five faces use the pattern (0, 2, 1), (0, 3, 2) shifted by their
  // first vertex; the end cap is split from its second vertex instead, as (5, 4, 7), (5, 7, 6).
  const std::vector<uint32_t> indices = {0,  2,  1,  0,  3,  2,  5,  4,  7,  5,  7,  6,  8,  10, 9,  8,  11, 10,
                                         12, 14, 13, 12, 15, 14, 16, 18, 17, 16, 19, 18, 20, 22, 21, 20, 23, 22};
  EXPECT_EQ(m->triangles(), indices);
  ASSERT_EQ(m->uv().size(), 24u);
  // With a single segment the coordinate is 1 - 1 / 1 = 0 throughout.
  for (const Vector2& uv : m->uv()) EXPECT_TRUE(Same(uv, Vector2(0, 0)));

  // Flat faces: the four normals of a face agree, pointing out of the box.
  const std::array<Vector3, 6> faceNormals = {{{-1, 0, 0},
                                               {1, 0, 0},
                                               {0, 0, 1},
                                               {0, 0, -1},
                                               {0, 0.4472136f, -0.8944272f},
                                               {0, -0.4472136f, 0.8944272f}}};
  ASSERT_EQ(m->normals().size(), 24u);
  // Dividing by four picks the face. The side faces lean because k has a y part: across x and (0,
  // 0.5, 0.25) the normal runs along (0, 0.25, -0.5), which has length 0.559 and scales to (0,
  // 0.447, -0.894).
  for (size_t v = 0; v < 24; ++v) EXPECT_TRUE(Near(m->normals()[v], faceNormals[v / 4])) << "vertex " << v;

  EXPECT_TRUE(Same(m->bounds().min(), Vector3(0, -1.5f, -0.25f)));
  EXPECT_TRUE(Same(m->bounds().max(), Vector3(1, 1, 0)));
}

TEST(LineMeshGenerate, ThreePointsTurnTheMiddleRingAlongBothNeighbours) {
  // A right-angle turn at (1, 0, 0): the middle ring lies across (1, 1, 0) / sqrt 2.
  auto m = Generate({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 2.0f, 0.0f, 1.0f);
  ASSERT_EQ(m->vertexCount(), 48);
  ASSERT_EQ(m->triangles().size(), 72u);
  const auto& v = m->vertices();
  // The middle direction is the sum of both differences, (1, 0, 0) + (0, 1, 0) = (1, 1, 0).
  // Crossing lhs with it gives the sideways step (-r, r, 0), so the two edges lie at (1 + r, -r)
  // and (1 - r, r).
  const float r = 0.70710677f;  // 1 / sqrt 2
  // Ring of each point as (c0, c1, c2, c3), read from the segments' caps.
  struct RingCase {
    size_t c0, c1, c2, c3;
    std::array<Vector3, 4> want;
  };
  // A start cap stores its ring as c1, c3, c2, c0 and an end cap as c0, c2, c3, c1, hence the
  // index orders 3, 0, 2, 1 and 4, 7, 5, 6. The middle ring is stored twice, once per segment, and
  // both copies must agree or the line would show a gap at the bend.
  const RingCase rings[] = {
      {3, 0, 2, 1, {{{0, -1, 0}, {0, -1, -1}, {0, 1, 0}, {0, 1, -1}}}},                           // start
      {4, 7, 5, 6, {{{1 + r, -r, 0}, {1 + r, -r, -1}, {1 - r, r, 0}, {1 - r, r, -1}}}},           // middle, seg 0 end
      {24 + 3, 24 + 0, 24 + 2, 24 + 1, {{{1 + r, -r, 0}, {1 + r, -r, -1}, {1 - r, r, 0}, {1 - r, r, -1}}}},  // seg 1 start
      {24 + 4, 24 + 7, 24 + 5, 24 + 6, {{{2, 1, 0}, {2, 1, -1}, {0, 1, 0}, {0, 1, -1}}}},        // end
  };
  for (const RingCase& c : rings) {
    EXPECT_TRUE(Near(v[c.c0], c.want[0])) << c.c0;
    EXPECT_TRUE(Near(v[c.c1], c.want[1])) << c.c1;
    EXPECT_TRUE(Near(v[c.c2], c.want[2])) << c.c2;
    EXPECT_TRUE(Near(v[c.c3], c.want[3])) << c.c3;
  }
  const auto t = m->triangles();
  // The second segment repeats the index pattern of the first with 24 added: (0, 2, 1) becomes
  // (24, 26, 25), and the closing (20, 23, 22) becomes (44, 47, 46).
  EXPECT_EQ(std::vector<uint32_t>(t.begin() + 36, t.begin() + 42), (std::vector<uint32_t>{24, 26, 25, 24, 27, 26}));
  EXPECT_EQ(std::vector<uint32_t>(t.end() - 3, t.end()), (std::vector<uint32_t>{44, 47, 46}));
  // One value per segment: 1 - 1 / 2 = 0.5 for the first 24 vertices and 1 - 2 / 2 = 0 for the
  // rest.
  for (size_t i = 0; i < 48; ++i) EXPECT_EQ(m->uv()[i].x, i < 24 ? 0.5f : 0.0f) << i;
}

TEST(LineMeshGenerate, CollapsedRingsHaveNoWidth) {
  struct Case {
    const char* what;
    std::vector<Vector3> points;
    // At least 1, because the ring is read from the segment that ends at this point; the start
    // point has no such segment.
    size_t ringPoint;  // index of the point whose ring is checked
    bool collapsed;
  };
  const Case cases[] = {
      // Identical neighbours inside the list: the other neighbours still give a direction.
      {"duplicate inside, first copy", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1, false},
      {"duplicate inside, second copy", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 2, false},
      // A reversal sums the differences to zero.
      {"reversal", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, 1, true},
      // Nothing but two copies of one point.
      {"two copies only", {{3, 0, 0}, {3, 0, 0}}, 1, true},
      // Running along lhs: the cross product is zero.
      {"along lhs", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, 1, true},
  };
  for (const Case& c : cases) {
    auto m = Generate(c.points, 2.0f, 0.0f, 1.0f);
    ASSERT_EQ(m->vertexCount(), static_cast<int>(24 * (c.points.size() - 1))) << c.what;
    // The ring is the end cap of the segment ending at the point: c0, c2, c3, c1.
    const size_t cap = (c.ringPoint - 1) * 24 + 4;
    const Vector3 p = c.points[c.ringPoint];
    const Vector3 c0 = m->vertices()[cap], c2 = m->vertices()[cap + 1];
    const Vector3 c3 = m->vertices()[cap + 2], c1 = m->vertices()[cap + 3];
    if (c.collapsed) {
      // With no sideways step both edges fall onto the point itself. The thickness is still
      // applied, so the other two corners lie one unit behind it.
      EXPECT_TRUE(Same(c0, p) && Same(c2, p)) << c.what;
      EXPECT_TRUE(Same(c1, p - Vector3(0, 0, 1)) && Same(c3, p - Vector3(0, 0, 1))) << c.what;
    } else {
      EXPECT_TRUE(Same(c0, p - Vector3(0, 1, 0)) && Same(c2, p + Vector3(0, 1, 0))) << c.what;
    }
    // A collapsed ring can leave faces without area, whose normal has no length; dividing by that
    // length must not leave NaN in the mesh.
    for (const Vector3& n : m->normals()) EXPECT_FALSE(std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z));
  }
}

TEST(LineMeshGenerate, CountsAndCoordinatesFollowThePointCount) {
  for (size_t n : {0u, 1u, 2u, 5u}) {
    std::vector<Vector3> p;
    // The height alternates between 0 and 0.5, so neighbouring segments are never parallel.
    for (size_t i = 0; i < n; ++i) p.emplace_back(static_cast<float>(i), 0.5f * static_cast<float>(i % 2), 0);
    auto m = Generate(p);
    // Without the test for n the unsigned subtraction would wrap to a huge number for an empty
    // list.
    const size_t segments = n > 1 ? n - 1 : 0;
    EXPECT_EQ(m->vertexCount(), static_cast<int>(24 * segments)) << n;
    EXPECT_EQ(m->triangles().size(), 36 * segments) << n;
    if (n == 5) {
      // v = 1 - i / 4 for the segment ending at point i.
      const float v[] = {0.75f, 0.5f, 0.25f, 0.0f};
      // Vertex 7 is the last one of a segment's end cap; both coordinates carry the same value.
      for (size_t s = 0; s < 4; ++s) EXPECT_TRUE(Same(m->uv()[s * 24 + 7], Vector2(v[s], v[s])));
    }
  }
}

// ------------------------------------------------------------ resampler

TEST(LineMeshInterpolate, CountsAndEnds) {
  const std::vector<Vector3> p = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  struct Case {
    int divided;
    size_t count;
  };
  // The wanted total is shared among the three segments, rounded down, with at least one sample
  // each: 10 gives 3 per segment and 9 in all, 0 and -5 fall back to 1 per segment and 3 in all.
  for (Case c : {Case{10, 9}, Case{0, 3}, Case{3, 3}, Case{-5, 3}, Case{12, 12}}) {
    auto out = InterpolateReferencePointsService::Interpolate(p, c.divided);
    ASSERT_EQ(out.size(), c.count) << c.divided;
    EXPECT_TRUE(Same(out.front(), p.front())) << c.divided;
    EXPECT_TRUE(Same(out.back(), p.back())) << c.divided;
  }
  // One per segment: each segment's start, the last replaced by the end point.
  auto starts = InterpolateReferencePointsService::Interpolate(p, 0);
  EXPECT_TRUE(Same(starts[1], p[1]));
  // Halfway along the middle segment.
  auto halves = InterpolateReferencePointsService::Interpolate(p, 6);
  // Two samples per segment, so index 2 is the start of the middle segment and index 3 its halfway
  // point.
  ASSERT_EQ(halves.size(), 6u);
  EXPECT_TRUE(Near(halves[3], Vector3(1.125f, 0.5f, 0)));
}

TEST(LineMeshInterpolate, FormulasAtHandPickedPoints) {
  // At t = 0.5 the inner formula comes to (-a + 9b + 9c - d) / 16, which is 18 / 16 = 1.125 in x
  // and (9 - 1) / 16 = 0.5 in y.
  const Vector3 a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 0);
  EXPECT_TRUE(Near(InterpolateReferencePointsService::CatmullRom(0.5f, a, b, c, d), Vector3(1.125f, 0.5f, 0)));
  // First: 0.5 (2a + (4b - 3a - c) t + (a - 2b + c) t^2) at t = 0.5.
  EXPECT_TRUE(Near(InterpolateReferencePointsService::CatmullRomFirst(0.5f, a, b, c), Vector3(0.625f, -0.125f, 0)));
  // Last: 0.5 (2b + (c - a) t + (a - 2b + c) t^2) at t = 0.5.
  EXPECT_TRUE(Near(InterpolateReferencePointsService::CatmullRomLast(0.5f, a, b, c), Vector3(1.125f, 0.375f, 0)));
}

TEST(LineMeshInterpolate, TwoPointsGiveTheStraightLine) {
  auto out = InterpolateReferencePointsService::Interpolate({{0, 0, 0}, {2, 4, 0}}, 4);
  ASSERT_EQ(out.size(), 4u);
  // The samples lie at t = 0, 0.25, 0.5 and 0.75. The last would be (1.5, 3) but is replaced by
  // the end point, so the final step is twice as long as the others.
  const Vector3 want[] = {{0, 0, 0}, {0.5f, 1, 0}, {1, 2, 0}, {2, 4, 0}};
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(Near(out[i], want[i])) << i;
}

// Without a segment there is nothing to sample, and the requested count of 10 has no effect.
TEST(LineMeshInterpolate, FewerThanTwoPointsComeBackUnchanged) {
  EXPECT_TRUE(InterpolateReferencePointsService::Interpolate({}, 10).empty());
  auto one = InterpolateReferencePointsService::Interpolate({{1, 2, 3}}, 10);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_TRUE(Same(one[0], Vector3(1, 2, 3)));
}

// ------------------------------------------------------------ incremental builder

::testing::AssertionResult SameMesh(const Mesh& got, const Mesh& want) {
  // The counts are compared before the loop, which indexes both meshes by the size of the wanted
  // one. No tolerance is used anywhere, so the builder has to take the same floating-point steps
  // as the generator.
  if (got.vertexCount() != want.vertexCount())
    return ::testing::AssertionFailure() << got.vertexCount() << " vertices, want " << want.vertexCount();
  if (got.triangles() != want.triangles()) return ::testing::AssertionFailure() << "triangles differ";
  if (got.uv().size() != want.uv().size() || got.normals().size() != want.normals().size())
    return ::testing::AssertionFailure() << "attribute sizes differ";
  for (size_t i = 0; i < want.vertices().size(); ++i) {
    if (!Same(got.vertices()[i], want.vertices()[i])) return ::testing::AssertionFailure() << "vertex " << i;
    if (!Same(got.normals()[i], want.normals()[i])) return ::testing::AssertionFailure() << "normal " << i;
    if (!Same(got.uv()[i], want.uv()[i]))
      return ::testing::AssertionFailure() << "uv " << i << ": " << got.uv()[i].x << " want " << want.uv()[i].x;
  }
  if (!Same(got.bounds().center, want.bounds().center) || !Same(got.bounds().extents, want.bounds().extents))
    return ::testing::AssertionFailure() << "bounds differ";
  return ::testing::AssertionSuccess();
}

// A wandering path with repeated points and sharp reversals.
std::vector<Vector3> Walk(size_t n) {
  std::vector<Vector3> p;
  // A fixed seed and wrapping unsigned arithmetic give the same path on each run, so a failure at
  // a certain point count can be repeated.
  uint32_t seed = 12345;
  Vector3 at(0.3f, -0.2f, 0.0f);
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after few steps, so they are thrown away.
    const uint32_t r = seed >> 8;
    if (i % 17 == 5 && !p.empty()) {
      p.push_back(p.back());  // duplicate
      continue;
    }
    if (i % 23 == 11 && p.size() > 2) {
      p.push_back(p[p.size() - 2]);  // straight back
      continue;
    }
    // One number feeds both axes: its remainder by 200 moves x and the next such digit moves y,
    // each by -0.1 to 0.099. Now and then z rises by 0.05, which takes the path out of its plane.
    at += Vector3(static_cast<float>(r % 200) / 1000.0f - 0.1f, static_cast<float>((r / 200) % 200) / 1000.0f - 0.1f,
                  i % 31 == 0 ? 0.05f : 0.0f);
    p.push_back(at);
  }
  return p;
}

TEST(LineMeshBuilder, EqualsTheFullRebuildAfterEveryPoint) {
  const Vector3 lhs(0, 0, 1);
  ReferencePointsMeshBuilder builder(lhs, 0.1f, 0.0f, 0.01f);
  const auto& mesh = builder.mesh();
  EXPECT_TRUE(mesh->isDynamic());
  const auto path = Walk(300);
  std::vector<Vector3> drawn;
  for (const Vector3& p : path) {
    // Read before Sync, so that only what this one step writes is counted.
    const uint64_t before = mesh->vertexVersion();
    drawn.push_back(p);
    builder.Sync(drawn);
    ASSERT_EQ(builder.pointCount(), static_cast<int>(drawn.size()));
    ASSERT_TRUE(SameMesh(*mesh, *GenerateMeshFromReferencePointsService::Generate(drawn, lhs, 0.1f, 0.0f, 0.01f)))
        << "after " << drawn.size() << " points";
    // Only the previous segment and the new one were written.
    if (drawn.size() >= 3) {
      // A new point also turns the ring at the previous end, so the segment before it is
      // rewritten. With 5 points there are 4 segments and the first written vertex is 24 * (5 - 3)
      // = 48. The texture coordinates of earlier segments shift as well, the first going from 0.5
      // at three points to 2 / 3 at four, but they must not count as changed vertices here.
      EXPECT_EQ(mesh->FirstVertexChangedSince(before), 24 * (drawn.size() - 3));
    }
  }
  EXPECT_EQ(mesh, builder.mesh()) << "one mesh object for the builder's life";
}

// A stray NaN point (a touch ray parallel to the drawing plane) must not turn
// every later point into a rebuild of the whole line.
TEST(LineMeshBuilder, ALineWithANanPointStillGrowsAtItsTail) {
  ReferencePointsMeshBuilder builder(Vector3(0, 0, 1), 0.1f, 0.0f, 0.01f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN is unequal to itself, so a plain comparison of the old points with the new list would see
  // a difference on each Sync and start again from vertex 0.
  std::vector<Vector3> drawn = {{0, 0, 0}, {1, 0, 0}, {nan, 0, 0}};
  builder.Sync(drawn);
  for (float x : {2.0f, 3.0f}) {
    const uint64_t before = builder.mesh()->vertexVersion();
    drawn.emplace_back(x, 0.0f, 0.0f);
    builder.Sync(drawn);
    // Four points expect 24 and five expect 48. A SameMesh check could not be used in this test,
    // because NaN coordinates never compare equal.
    EXPECT_EQ(builder.mesh()->FirstVertexChangedSince(before), 24 * (drawn.size() - 3)) << x;
  }
  // Five points still make four segments; the NaN point is kept and not dropped.
  EXPECT_EQ(builder.mesh()->vertexCount(), 24 * 4);
}

TEST(LineMeshBuilder, ShorterOrDifferentListsRebuildAndClearEmpties) {
  const Vector3 lhs(0, 0, 1);
  ReferencePointsMeshBuilder builder(lhs, 0.2f, 0.0f, 0.05f);
  const auto path = Walk(40);
  auto gen = [&](const std::vector<Vector3>& p) {
    return GenerateMeshFromReferencePointsService::Generate(p, lhs, 0.2f, 0.0f, 0.05f);
  };
  builder.Sync(path);
  EXPECT_TRUE(SameMesh(*builder.mesh(), *gen(path)));

  // The first 12 points are unchanged, so only the length tells Sync that segments have to go.
  const std::vector<Vector3> shorter(path.begin(), path.begin() + 12);
  builder.Sync(shorter);
  EXPECT_TRUE(SameMesh(*builder.mesh(), *gen(shorter)));

  std::vector<Vector3> moved = path;
  // Same length with a different first point: the change lies far from the tail, where appending
  // would never touch it.
  moved[0] += Vector3(0.5f, 0, 0);
  builder.Sync(moved);
  EXPECT_TRUE(SameMesh(*builder.mesh(), *gen(moved)));

  // The same length with a different last point is no extension either.
  std::vector<Vector3> bent = moved;
  bent.back() += Vector3(0, 0.3f, 0);
  builder.Sync(bent);
  EXPECT_TRUE(SameMesh(*builder.mesh(), *gen(bent)));

  // Clear empties the mesh but leaves the builder ready for use, which the two Append calls then
  // rely on.
  builder.Clear();
  EXPECT_EQ(builder.pointCount(), 0);
  EXPECT_EQ(builder.mesh()->vertexCount(), 0);
  EXPECT_TRUE(builder.mesh()->triangles().empty());
  builder.Append(path[0]);
  EXPECT_EQ(builder.mesh()->vertexCount(), 0) << "one point has no segment";
  builder.Append(path[1]);
  // Nothing of the earlier, longer line may remain: two points after a Clear have to give the same
  // single box as a fresh generation.
  EXPECT_TRUE(SameMesh(*builder.mesh(), *gen({path[0], path[1]})));
}

}  // namespace
