#pragma once
// Builds the drawn rail's ribbon: one closed box between every two
// consecutive points, four vertices of its own per face (flat-shaded once
// normals are recalculated). n points give 24 (n - 1) vertices and
// 36 (n - 1) indices; fewer than two points give an empty mesh.
//
// `lhs` crossed with the path direction gives the sideways direction (not
// normalised, so a stretch running along `lhs` has no width); the ribbon is
// `width` wide and offset by (0, height, depth) in world axes for its
// thickness. Every segment's texture coordinates are (v, v) with
// v = 1 - i / (n - 1), i the index of the segment's end point.
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"

namespace zr {
class Mesh;
}

namespace MardleLib {

class GenerateMeshFromReferencePointsService {
 public:
  static std::shared_ptr<zr::Mesh> Generate(const std::vector<zr::Vector3>& points, const zr::Vector3& lhs,
                                            float width, float height, float depth);
};

}  // namespace MardleLib
