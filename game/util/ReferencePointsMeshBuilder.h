#pragma once
// The drawn rail's ribbon grown one point at a time. After every Sync the
// mesh holds exactly what GenerateMeshFromReferencePointsService::Generate
// gives for the same points (vertices, indices, texture coordinates,
// normals and bounds), but an added point costs the same however long the
// line already is: the new segment is appended and only the previous
// segment's end ring is patched. The mesh is one dynamic object, kept for
// the builder's life, so renderers upload just what changed.
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"

namespace zr {
class Mesh;
}

namespace MardleLib {

class ReferencePointsMeshBuilder {
 public:
  ReferencePointsMeshBuilder(const zr::Vector3& lhs, float width, float height, float depth);
  ~ReferencePointsMeshBuilder();
  ReferencePointsMeshBuilder(const ReferencePointsMeshBuilder&) = delete;
  ReferencePointsMeshBuilder& operator=(const ReferencePointsMeshBuilder&) = delete;

  // Brings the mesh to `points`. Points past the ones already built are
  // appended; a shorter list, or one whose first or last built point differs,
  // rebuilds from the start. Points in between are taken as unchanged (a drawn
  // line only grows), so an edit there needs Clear first.
  void Sync(const std::vector<zr::Vector3>& points);
  // Appends one point.
  void Append(const zr::Vector3& point);
  // Back to no points (the mesh is emptied, the same object stays).
  void Clear();

  int pointCount() const;
  const std::shared_ptr<zr::Mesh>& mesh() const { return _mesh; }

 private:
  struct State;
  std::unique_ptr<State> _state;
  std::shared_ptr<zr::Mesh> _mesh;
};

}  // namespace MardleLib
