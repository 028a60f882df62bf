/*
 * Builds the ribbon mesh in one pass: each point yields a ring, and each ring after the first is
 * joined to the previous one as a closed segment. The Ribbon helpers supply the ring, index table
 * and texture value.
 */
#include "game/util/GenerateMeshFromReferencePointsService.h"

#include "engine/render/Mesh.h"
#include "game/util/ReferencePointsRibbon.h"

namespace MardleLib {

std::shared_ptr<zr::Mesh> GenerateMeshFromReferencePointsService::Generate(const std::vector<zr::Vector3>& points,
                                                                           const zr::Vector3& lhs, float width,
                                                                           float height, float depth) {
  const Ribbon::Shape shape{lhs, width, height, depth};
  const size_t n = points.size();
  // The size is unsigned, so n - 1 on an empty list would wrap to a huge count.
  const size_t segments = n > 1 ? n - 1 : 0;
  // Sized now, not just reserved, because WriteSegment fills the vertices in place through a
  // pointer.
  std::vector<zr::Vector3> vertices(segments * Ribbon::kSegmentVertices);
  std::vector<uint32_t> triangles;
  triangles.reserve(segments * Ribbon::kSegmentIndices);
  std::vector<zr::Vector2> uv;
  uv.reserve(vertices.size());

  Ribbon::Ring previous{};
  for (size_t i = 0; i < n; ++i) {
    const Ribbon::Ring ring = Ribbon::ComputeRing(points, i, shape);
    if (i > 0) {
      // The table's indices count from the segment's own first vertex, so the segment ending at
      // point 2 adds a base of 24.
      const size_t base = (i - 1) * Ribbon::kSegmentVertices;
      Ribbon::WriteSegment(previous, ring, &vertices[base]);
      for (uint32_t k : Ribbon::kIndexTable) triangles.push_back(static_cast<uint32_t>(base) + k);
      const float v = Ribbon::SegmentV(i, n);
      uv.insert(uv.end(), Ribbon::kSegmentVertices, zr::Vector2(v, v));
    }
    previous = ring;
  }

  auto mesh = std::make_shared<zr::Mesh>("DrawLine");
  mesh->Clear();
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(triangles));
  mesh->SetUV(std::move(uv));
  // Normals and bounds are derived from the geometry, so both follow the vertex and triangle
  // calls.
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace MardleLib
