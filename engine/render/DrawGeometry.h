#pragma once
// Vertex data built on the CPU (particle billboards each frame, line ribbons
// through LineRenderer::BuildRibbon) and the interleaved layout the GL
// backend uploads meshes in.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace zr {

struct DrawVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
  Color32 color;
};

struct DynamicGeometry {
  std::vector<DrawVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle, into vertices
  void Clear() {
    vertices.clear();
    indices.clear();
  }
  // Two triangles a-b-c, a-c-d.
  void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    indices.insert(indices.end(), {a, b, c, a, c, d});
  }
};

// Where the camera looks from, for things built to face it.
struct ViewPoint {
  Vector3 position;
  Vector3 forward = Vector3::forward;
  Vector3 up = Vector3::up;
  bool orthographic = false;
  // Unit vector from a world point towards the viewer.
  Vector3 ToViewer(const Vector3& p) const {
    if (orthographic) return -forward;
    Vector3 d = position - p;
    return d.sqrMagnitude() > 1e-12f ? d.normalized() : -forward;
  }
};

}  // namespace zr
