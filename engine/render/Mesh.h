#pragma once
// Triangle meshes: positions with optional normals, texture coordinates and
// colours, and one index list per submesh (one submesh per material slot of
// the renderer that draws it). Front faces wind clockwise seen from outside,
// the engine's convention.
//
// Every change bumps a version counter (vertex data and indices separately),
// so the renderer uploads only what changed; MarkDynamic tells it to expect
// frequent in-place updates.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace zr {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

class Mesh {
 public:
  explicit Mesh(std::string name = {});
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  const std::vector<Vector3>& vertices() const { return _vertices; }
  const std::vector<Vector3>& normals() const { return _normals; }
  const std::vector<Vector2>& uv() const { return _uv; }
  const std::vector<Color32>& colors() const { return _colors; }
  int vertexCount() const { return static_cast<int>(_vertices.size()); }

  // Optional attributes must be empty or match the vertex count; a list of
  // another length is refused with a log line (the old one stays). Fewer
  // vertices than a submesh's triangles use empty that submesh.
  void SetVertices(std::vector<Vector3> vertices);
  void SetNormals(std::vector<Vector3> normals);
  void SetUV(std::vector<Vector2> uv);
  void SetColors(std::vector<Color32> colors);
  // In-place edits of existing data (dynamic meshes): each marks the vertex data changed.
  std::vector<Vector3>& MutableVertices();
  std::vector<Vector3>& MutableNormals();
  std::vector<Vector2>& MutableUV();
  std::vector<Color32>& MutableColors();

  int subMeshCount() const { return static_cast<int>(_submeshes.size()); }
  // Grows with empty submeshes or drops the last ones.
  void SetSubMeshCount(int count);
  // Three indices per triangle. Indices past the vertex list, or a count that
  // is not a multiple of three, are refused with a log line.
  bool SetTriangles(std::vector<uint32_t> triangles, int submesh = 0);
  const std::vector<uint32_t>& GetTriangles(int submesh) const;
  // Every submesh's triangles, in submesh order.
  std::vector<uint32_t> triangles() const;
  // Has triangles, all of them on existing vertices (in-place vertex edits
  // may leave a submesh pointing past the end until its triangles are set again).
  bool IsSubMeshDrawable(int submesh) const;

  // Smooth normals: each vertex gets the normalised sum of the (area-weighted)
  // normals of the faces that use it. Vertices no face uses get up.
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return _bounds; }
  void SetBounds(const Bounds& b) { _bounds = b; }

  void MarkDynamic() { _dynamic = true; }
  bool isDynamic() const { return _dynamic; }
  void Clear();

  uint64_t vertexVersion() const { return _vertexVersion; }
  uint64_t indexVersion() const { return _indexVersion; }

  // Shared, built once: cube (1 unit), sphere (diameter 1), capsule (height 2,
  // radius 0.5, along y), cylinder (height 2, radius 0.5), plane (10 x 10 on
  // x/z facing +y), quad (1 x 1 on x/y facing -z).
  static std::shared_ptr<Mesh> GetPrimitive(PrimitiveType type);
  // A new mesh with the primitive's data, free to edit.
  static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);
  // Meshes by resource path: "Primitives/Cube", ..., "Primitives/Quad".
  // Null (with a log line) for an unknown path.
  static std::shared_ptr<Mesh> Load(std::string_view path);
  // Tells the resource table that the primitive paths exist (templates check them).
  static void RegisterPrimitivePaths();

  // Backend-owned upload state, opaque to everyone else.
  struct GpuState;
  GpuState* gpu() const { return _gpu.get(); }
  void SetGpu(std::unique_ptr<GpuState, void (*)(GpuState*)> state);

 private:
  bool CheckLength(size_t n, const char* what) const;
  void TouchVertices() { ++_vertexVersion; }

  std::string _name;
  std::vector<Vector3> _vertices;
  std::vector<Vector3> _normals;
  std::vector<Vector2> _uv;
  std::vector<Color32> _colors;
  std::vector<std::vector<uint32_t>> _submeshes{1};
  std::vector<uint32_t> _indexEnd{0};  // per submesh: highest index + 1 (0 when empty)
  Bounds _bounds;
  bool _dynamic = false;
  uint64_t _vertexVersion = 1;
  uint64_t _indexVersion = 1;
  std::unique_ptr<GpuState, void (*)(GpuState*)> _gpu{nullptr, nullptr};
};

}  // namespace zr
