#pragma once
// Triangle meshes: positions with optional normals, texture coordinates and
// colours, and one index list per submesh (one submesh per material slot of
// the renderer that draws it). Front faces wind clockwise seen from outside,
// the engine's convention.
//
// Every change bumps a version counter (vertex data and indices separately)
// and notes the first vertex (index) it touched, so a renderer uploads only
// the changed tail; MarkDynamic tells it to expect frequent in-place updates
// (its buffers then grow geometrically).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace zr {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

// Up to four bones move a vertex: bone i of the skin with weight i. Weights
// sum to 1; unused slots have weight 0.
struct BoneWeight4 {
  std::array<uint16_t, 4> bones{};
  std::array<float, 4> weights{1.0f, 0.0f, 0.0f, 0.0f};
};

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
  // The texture coordinates as drawn: the raw ones through the uv transform
  // (below). Without a transform this is the raw list itself; with one it is
  // worked out on the first call after a change and kept until the next.
  const std::vector<Vector2>& uv() const;
  // What SetUV / SetUVFrom / MutableUV stored, before the transform.
  const std::vector<Vector2>& rawUV() const { return _uv; }
  const std::vector<Color32>& colors() const { return _colors; }
  int vertexCount() const { return static_cast<int>(_vertices.size()); }

  // Optional attributes must be empty or match the vertex count; a list of
  // another length is refused with a log line (the old one stays). Fewer
  // vertices than a submesh's triangles use empty that submesh.
  void SetVertices(std::vector<Vector3> vertices);
  void SetNormals(std::vector<Vector3> normals);
  void SetUV(std::vector<Vector2> uv);
  void SetColors(std::vector<Color32> colors);
  // In-place edits of existing data (dynamic meshes): each marks the vertex
  // data changed, all of it. MutableUV edits the raw coordinates.
  std::vector<Vector3>& MutableVertices();
  std::vector<Vector3>& MutableNormals();
  std::vector<Vector2>& MutableUV();
  std::vector<Color32>& MutableColors();

  // Range edits for meshes that change at the tail. SetVerticesFrom replaces
  // the positions from `first` on (first <= vertexCount) and resizes every
  // present optional attribute along (entries before `first` stay, new ones
  // are zero until set); it leaves the bounds alone, so the edit stays as
  // cheap as the tail (RecalculateBounds or SetBounds afterwards). The
  // attribute versions replace an attribute from `first` on and must end at
  // the vertex count (an absent attribute can only be set from 0). Out of
  // rule calls are refused with a log line, like the setters.
  bool SetVerticesFrom(int first, std::span<const Vector3> vertices);
  bool SetNormalsFrom(int first, std::span<const Vector3> normals);
  bool SetUVFrom(int first, std::span<const Vector2> uv);
  bool SetColorsFrom(int first, std::span<const Color32> colors);
  // Replaces a submesh's indices from `first` on (a multiple of three, at
  // most its index count) with `triangles`, checked as SetTriangles does.
  bool SetTrianglesFrom(int first, std::span<const uint32_t> triangles, int submesh = 0);
  // Recalculates the normals of the vertices from `firstVertex` on from the
  // submesh's triangles from `firstIndex` on, for meshes whose tail vertices
  // no earlier triangle uses (a strip of separate segments): the result is
  // exactly what RecalculateNormals gives. Without normals for every vertex
  // this falls back to RecalculateNormals.
  void RecalculateNormalsFrom(int firstVertex, int firstIndex, int submesh = 0);

  // Drawn uv = raw uv / divisor + offset, applied by the renderer, so every
  // coordinate of a mesh can move at once without rewriting (or uploading)
  // them. Identity: divisor (1, 1), offset (0, 0). A zero divisor is refused
  // with a log line. SetUV and Clear go back to identity.
  void SetUVTransform(Vector2 divisor, Vector2 offset);
  Vector2 uvDivisor() const { return _uvDivisor; }
  Vector2 uvOffset() const { return _uvOffset; }
  bool hasUVTransform() const;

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

  // Skinning. Bone weights must be empty or match the vertex count, and
  // name bones below bindposes().size(); a bind pose is the inverse of its
  // bone's mesh-space matrix at binding (what takes a vertex into the bone's
  // space). Refused with a log line otherwise.
  bool SetBoneWeights(std::vector<BoneWeight4> weights);
  const std::vector<BoneWeight4>& boneWeights() const { return _boneWeights; }
  void SetBindPoses(std::vector<Matrix4x4> bindposes);
  const std::vector<Matrix4x4>& bindposes() const { return _bindposes; }
  bool isSkinned() const {
    return !_vertices.empty() && _boneWeights.size() == _vertices.size() && !_bindposes.empty();
  }
  // Per bone, the box in the bone's bind space around the vertices it moves
  // (empty extents and `boneHasVertices` false for a bone that moves none):
  // transformed by the bone's current skin matrix, the union of these boxes
  // holds the skinned mesh. Worked out on first use after a change.
  const std::vector<Bounds>& boneBounds() const;
  const std::vector<bool>& boneHasVertices() const;

  // Meshes made elsewhere (a model file's meshes) under a resource path, so
  // templates name them like primitives. Replaces what the path held. The
  // registered mesh is the original, kept for the process; Load hands each
  // run its own shared copy, as it does primitives.
  static void Register(std::string path, std::shared_ptr<Mesh> mesh);

  // A new mesh with this one's data (attributes, submeshes, bounds, skin, uv
  // transform), free to edit.
  std::shared_ptr<Mesh> Copy() const;

  void MarkDynamic() { _dynamic = true; }
  bool isDynamic() const { return _dynamic; }
  void Clear();

  uint64_t vertexVersion() const { return _vertexVersion; }
  uint64_t indexVersion() const { return _indexVersion; }
  // For a consumer holding what it copied at `version`: the first vertex
  // whose data changed since (vertexCount() when nothing did, 0 when the
  // change log does not reach back that far, so a stale consumer copies all).
  size_t FirstVertexChangedSince(uint64_t version) const;
  // The same for indices, counted in all submeshes' indices in submesh order.
  size_t FirstIndexChangedSince(uint64_t version) const;
  size_t indexCount() const;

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

  // Backend-owned upload states, one per renderer that drew the mesh,
  // opaque to everyone else.
  struct GpuState;
  using GpuStatePtr = std::unique_ptr<GpuState, void (*)(GpuState*)>;
  std::vector<GpuStatePtr>& gpuStates() { return _gpu; }

 private:
  // The last few changes: (version it produced, first element it touched).
  // Every version step is noted, so the entries are consecutive versions.
  struct ChangeLog {
    static constexpr size_t kSize = 16;
    std::array<std::pair<uint64_t, size_t>, kSize> entries{};
    size_t count = 0;
    void Note(uint64_t version, size_t first);
    size_t FirstSince(uint64_t since, uint64_t current, size_t end) const;
  };

  bool CheckLength(size_t n, const char* what) const;
  void TouchVertices(size_t first = 0);
  void TouchIndices(size_t first = 0);
  size_t IndexOffset(size_t submesh) const;
  template <typename T>
  bool SetAttributeFrom(std::vector<T>& attribute, int first, std::span<const T> values, const char* what);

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
  ChangeLog _vertexLog;
  ChangeLog _indexLog;
  std::vector<BoneWeight4> _boneWeights;
  std::vector<Matrix4x4> _bindposes;
  mutable std::vector<Bounds> _boneBounds;
  mutable std::vector<bool> _boneUsed;
  mutable uint64_t _boneBoundsVersion = 0;
  Vector2 _uvDivisor{1.0f, 1.0f};
  Vector2 _uvOffset{0.0f, 0.0f};
  uint64_t _uvTransformVersion = 0;
  // uv() with the transform applied, and the versions it was made from.
  mutable std::vector<Vector2> _uvDrawn;
  mutable uint64_t _uvDrawnVertexVersion = 0;
  mutable uint64_t _uvDrawnTransformVersion = 0;
  std::vector<GpuStatePtr> _gpu;
};

}  // namespace zr
