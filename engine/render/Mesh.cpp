/*
 * Stores triangle meshes as flat lists that callers replace whole, rewrite from some element on,
 * or edit in place, with primitive shapes and lookup by path built on top. Edits to vertex data
 * and triangles go through TouchVertices and TouchIndices, which step a version and log the first
 * element affected, so a consumer can ask for the changed tail; uv() and boneBounds() compare the
 * vertex version to tell when their caches are stale. Vertices must be set before the attributes,
 * triangles and bone weights checked against them, and bind poses before bone weights. Registered
 * originals are process-wide, while Load and GetPrimitive hand out objects held in the current
 * StateContext.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/state/StateContext.h"

namespace zr {

namespace {

constexpr int kMaxSubMeshes = 256;

// One face's contribution to the normals of its corners. Shared by the whole
// and the tail recalculation so both give the same floats.
Vector3 FaceNormal(const std::vector<Vector3>& v, uint32_t a, uint32_t b, uint32_t c) {
  // Unnormalised: larger faces weigh more.
  return Vector3::Cross(v[b] - v[a], v[c] - v[a]);
}

// Falls back to up when the sum is shorter than about 1e-10, as for a vertex no face uses or one
// whose faces cancel out; normalising such a sum would divide by almost nothing.
Vector3 FinishNormal(const Vector3& sum) { return sum.sqrMagnitude() > 1e-20f ? sum.normalized() : Vector3::up; }

}  // namespace

// A ring: count keeps growing and its remainder picks the slot, so the seventeenth note overwrites
// the first.
void Mesh::ChangeLog::Note(uint64_t version, size_t first) {
  entries[count % kSize] = {version, first};
  ++count;
}

// Walks the ring from the newest entry back to `since` and takes the smallest first element. With
// current 20 and since 17 it reads versions 20, 19 and 18 and stops at 17. A consumer more than 16
// versions behind gets 0.
size_t Mesh::ChangeLog::FirstSince(uint64_t since, uint64_t current, size_t end) const {
  if (since >= current) return end;
  const size_t kept = std::min(count, kSize);
  // The oldest noted version must be the one right after `since`, or changes
  // in between went unseen.
  if (kept == 0 || current - since > kept) return 0;
  // Starting at the present size also caps the answer when a logged position lies past a list that
  // has since become shorter.
  size_t first = end;
  for (size_t k = 0; k < kept; ++k) {
    const auto& [version, at] = entries[(count - 1 - k) % kSize];
    if (version <= since) break;
    first = std::min(first, at);
  }
  return first;
}

// One step and one note always go together; FirstSince counts on consecutive versions in the log.
// The step also makes the caches of uv() and boneBounds() stale.
void Mesh::TouchVertices(size_t first) {
  ++_vertexVersion;
  _vertexLog.Note(_vertexVersion, first);
}

void Mesh::TouchIndices(size_t first) {
  ++_indexVersion;
  _indexLog.Note(_indexVersion, first);
}

size_t Mesh::FirstVertexChangedSince(uint64_t version) const {
  return _vertexLog.FirstSince(version, _vertexVersion, _vertices.size());
}

size_t Mesh::FirstIndexChangedSince(uint64_t version) const {
  return _indexLog.FirstSince(version, _indexVersion, indexCount());
}

// Position of a submesh's first index when the lists are laid end to end, which is how the index
// log counts. With submeshes of 6 and 9 indices, submesh 2 starts at 15.
size_t Mesh::IndexOffset(size_t submesh) const {
  size_t at = 0;
  for (size_t s = 0; s < submesh && s < _submeshes.size(); ++s) at += _submeshes[s].size();
  return at;
}

size_t Mesh::indexCount() const { return IndexOffset(_submeshes.size()); }

Mesh::Mesh(std::string name) : _name(std::move(name)) {}
Mesh::~Mesh() = default;

// Zero entries pass for any vertex count, so handing a setter an empty list is the way to remove
// that attribute.
bool Mesh::CheckLength(size_t n, const char* what) const {
  if (n == 0 || n == _vertices.size()) return true;
  Log::Warning("Mesh '" + _name + "': " + what + " has " + std::to_string(n) + " entries for " +
               std::to_string(_vertices.size()) + " vertices; ignored");
  return false;
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  _vertices = std::move(vertices);
  // Triangles on vertices that are gone would read past the new list. Rebuilding
  // a mesh smaller (new vertices, then new triangles) passes through here, so
  // this is no error worth a log line.
  for (size_t s = 0; s < _submeshes.size(); ++s) {
    // _indexEnd is the highest index plus one, so one comparison covers the submesh's triangles:
    // an end of 8 still fits 8 vertices but not 7. An empty submesh has end 0 and passes.
    if (_indexEnd[s] <= _vertices.size()) continue;
    _submeshes[s].clear();
    _indexEnd[s] = 0;
    // The clear comes first, but the offset counts only the submeshes before s. Those have already
    // been handled by this ascending loop, so the logged position belongs to the new layout.
    TouchIndices(IndexOffset(s));
  }
  // Attributes of another length no longer belong to these vertices.
  if (_normals.size() != _vertices.size()) _normals.clear();
  if (_uv.size() != _vertices.size()) _uv.clear();
  if (_colors.size() != _vertices.size()) _colors.clear();
  TouchVertices();
  RecalculateBounds();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
  if (!CheckLength(normals.size(), "normals")) return;
  _normals = std::move(normals);
  TouchVertices();
}

void Mesh::SetUV(std::vector<Vector2> uv) {
  if (!CheckLength(uv.size(), "uv")) return;
  _uv = std::move(uv);
  // New coordinates are taken as final, so a transform meant for the previous ones must not carry
  // over to them.
  _uvDivisor = Vector2(1.0f, 1.0f);
  _uvOffset = Vector2(0.0f, 0.0f);
  ++_uvTransformVersion;
  TouchVertices();
}

void Mesh::SetColors(std::vector<Color32> colors) {
  if (!CheckLength(colors.size(), "colors")) return;
  _colors = std::move(colors);
  TouchVertices();
}

// The version steps when the reference is handed out, not when something is written through it.
// Fetch the reference again for a later round of edits, or consumers that have synced in between
// will not notice them. Bounds are not updated, and changing the length leaves the other lists as
// they were.
std::vector<Vector3>& Mesh::MutableVertices() {
  TouchVertices();
  return _vertices;
}
std::vector<Vector3>& Mesh::MutableNormals() {
  TouchVertices();
  return _normals;
}
std::vector<Vector2>& Mesh::MutableUV() {
  TouchVertices();
  return _uv;
}
std::vector<Color32>& Mesh::MutableColors() {
  TouchVertices();
  return _colors;
}

void Mesh::SetSubMeshCount(int count) {
  // The same bound SetTriangles keeps: a wild count must not allocate millions of lists.
  if (count > kMaxSubMeshes) {
    Log::Warning("Mesh '" + _name + "': " + std::to_string(count) + " submeshes, at most " +
                 std::to_string(kMaxSubMeshes) + " kept");
    count = kMaxSubMeshes;
  }
  // A count of zero or less still leaves one submesh. _indexEnd is resized along because the two
  // lists are indexed in parallel.
  _submeshes.resize(static_cast<size_t>(std::max(1, count)));
  _indexEnd.resize(_submeshes.size(), 0);
  TouchIndices();
}

// Replaces one submesh's list, creating empty submeshes up to it if needed. The checks all run
// before the first write, so a refused call leaves the mesh as it was; an empty list is accepted
// and empties the submesh.
bool Mesh::SetTriangles(std::vector<uint32_t> triangles, int submesh) {
  if (submesh < 0 || submesh >= kMaxSubMeshes) {
    Log::Warning("Mesh '" + _name + "': submesh " + std::to_string(submesh) + " out of range");
    return false;
  }
  if (triangles.size() % 3 != 0) {
    Log::Warning("Mesh '" + _name + "': " + std::to_string(triangles.size()) +
                 " triangle indices is not a multiple of three; ignored");
    return false;
  }
  uint32_t end = 0;
  for (uint32_t i : triangles) {
    // For the largest uint32_t the addition wraps to 0, but the check below then refuses the whole
    // list, so the wrapped value is not stored.
    end = std::max(end, i + 1);
    if (i >= _vertices.size()) {
      Log::Warning("Mesh '" + _name + "': triangle index " + std::to_string(i) + " past " +
                   std::to_string(_vertices.size()) + " vertices; ignored");
      return false;
    }
  }
  if (static_cast<size_t>(submesh) >= _submeshes.size()) {
    _submeshes.resize(static_cast<size_t>(submesh) + 1);
    _indexEnd.resize(_submeshes.size(), 0);
  }
  _submeshes[static_cast<size_t>(submesh)] = std::move(triangles);
  _indexEnd[static_cast<size_t>(submesh)] = end;
  TouchIndices(IndexOffset(static_cast<size_t>(submesh)));
  return true;
}

// Cuts the list at `first` and appends, so the mesh can grow or shrink: 2 positions from 4 on a
// mesh of 10 vertices leave 6. `first` equal to the vertex count is a pure append. The span must
// not point into this mesh's own vertices, because the resize may move them before they are
// copied.
bool Mesh::SetVerticesFrom(int first, std::span<const Vector3> vertices) {
  if (first < 0 || static_cast<size_t>(first) > _vertices.size()) {
    Log::Warning("Mesh '" + _name + "': vertex edit from " + std::to_string(first) + " past " +
                 std::to_string(_vertices.size()) + " vertices; ignored");
    return false;
  }
  const size_t f = static_cast<size_t>(first);
  const size_t n = f + vertices.size();
  _vertices.resize(n);
  std::copy(vertices.begin(), vertices.end(), _vertices.begin() + static_cast<std::ptrdiff_t>(f));
  // Absent attributes stay absent. Present ones must keep the vertex count, and their entries
  // between `first` and the old end hold the old values until the matching attribute call replaces
  // them.
  if (!_normals.empty()) _normals.resize(n);
  if (!_uv.empty()) _uv.resize(n);
  if (!_colors.empty()) _colors.resize(n);
  for (size_t s = 0; s < _submeshes.size(); ++s) {
    if (_indexEnd[s] <= n) continue;
    _submeshes[s].clear();
    _indexEnd[s] = 0;
    TouchIndices(IndexOffset(s));
  }
  TouchVertices(f);
  return true;
}

// Run after SetVerticesFrom, since the new end is measured against the vertex count at the time of
// the call. If 4 positions from 8 made 12 vertices, 4 normals from 8 fit (8 + 4 = 12) and 3 do
// not.
template <typename T>
bool Mesh::SetAttributeFrom(std::vector<T>& attribute, int first, std::span<const T> values, const char* what) {
  const bool fits = first >= 0 && static_cast<size_t>(first) <= attribute.size() &&
                    static_cast<size_t>(first) + values.size() == _vertices.size();
  if (!fits) {
    Log::Warning("Mesh '" + _name + "': " + what + " edit of " + std::to_string(values.size()) + " from " +
                 std::to_string(first) + " does not end at " + std::to_string(_vertices.size()) +
                 " vertices (has " + std::to_string(attribute.size()) + "); ignored");
    return false;
  }
  const size_t f = static_cast<size_t>(first);
  attribute.resize(f);
  attribute.insert(attribute.end(), values.begin(), values.end());
  TouchVertices(f);
  return true;
}

bool Mesh::SetNormalsFrom(int first, std::span<const Vector3> normals) {
  return SetAttributeFrom(_normals, first, normals, "normals");
}
// Unlike SetUV this keeps the uv transform, so new tail coordinates must be given in the same raw
// space as the ones before them.
bool Mesh::SetUVFrom(int first, std::span<const Vector2> uv) { return SetAttributeFrom(_uv, first, uv, "uv"); }
bool Mesh::SetColorsFrom(int first, std::span<const Color32> colors) {
  return SetAttributeFrom(_colors, first, colors, "colors");
}

bool Mesh::SetTrianglesFrom(int first, std::span<const uint32_t> triangles, int submesh) {
  if (submesh < 0 || submesh >= kMaxSubMeshes) {
    Log::Warning("Mesh '" + _name + "': submesh " + std::to_string(submesh) + " out of range");
    return false;
  }
  const size_t s = static_cast<size_t>(submesh);
  // A submesh that does not exist yet counts as having no indices, so it can only be started from
  // 0.
  const size_t have = s < _submeshes.size() ? _submeshes[s].size() : 0;
  if (first < 0 || static_cast<size_t>(first) > have || first % 3 != 0 || triangles.size() % 3 != 0) {
    Log::Warning("Mesh '" + _name + "': " + std::to_string(triangles.size()) + " triangle indices from " +
                 std::to_string(first) + " do not fit " + std::to_string(have) + " indices in threes; ignored");
    return false;
  }
  uint32_t end = 0;
  for (uint32_t i : triangles) {
    if (i >= _vertices.size()) {
      Log::Warning("Mesh '" + _name + "': triangle index " + std::to_string(i) + " past " +
                   std::to_string(_vertices.size()) + " vertices; ignored");
      return false;
    }
    end = std::max(end, i + 1);
  }
  if (s >= _submeshes.size()) {
    _submeshes.resize(s + 1);
    _indexEnd.resize(_submeshes.size(), 0);
  }
  // From here on the edit cannot be refused; the checks above ran first so that a bad index leaves
  // both lists untouched.
  auto& list = _submeshes[s];
  const size_t f = static_cast<size_t>(first);
  if (f == list.size()) {
    end = std::max(end, _indexEnd[s]);  // a pure append keeps the old highest index
  } else if (f > 0) {
    // The highest index may have been in the tail about to be cut, so the kept part is scanned
    // again. Keeping 0, 1, 2 and adding triangles up to index 5 gives end 6, even if the old tail
    // reached 9. Replacing from 0 keeps nothing and needs no scan.
    for (size_t k = 0; k < f; ++k) end = std::max(end, list[k] + 1);
  }
  list.resize(f);
  list.insert(list.end(), triangles.begin(), triangles.end());
  _indexEnd[s] = end;
  // The log counts across submeshes: with 6 indices in submesh 0, an edit of submesh 1 from 3 is
  // noted at 9.
  TouchIndices(IndexOffset(s) + f);
  return true;
}

const std::vector<uint32_t>& Mesh::GetTriangles(int submesh) const {
  // Gives an out-of-range submesh something to refer to that outlives the call.
  static const std::vector<uint32_t> kEmpty;
  if (submesh < 0 || static_cast<size_t>(submesh) >= _submeshes.size()) return kEmpty;
  return _submeshes[static_cast<size_t>(submesh)];
}

std::vector<uint32_t> Mesh::triangles() const {
  std::vector<uint32_t> all;
  for (auto& s : _submeshes) all.insert(all.end(), s.begin(), s.end());
  return all;
}

// Costs the same for a submesh of any size, because it compares the stored _indexEnd instead of
// reading the indices. It has to be asked again after in-place vertex edits, which do not update
// the submeshes.
bool Mesh::IsSubMeshDrawable(int submesh) const {
  if (submesh < 0 || static_cast<size_t>(submesh) >= _submeshes.size()) return false;
  const auto s = static_cast<size_t>(submesh);
  return !_submeshes[s].empty() && _indexEnd[s] <= _vertices.size();
}

// Adds each face's normal to its three corners over the drawable submeshes, then normalises once
// at the end. Vertices shared between submeshes are smoothed across them, while duplicated
// vertices at the same position stay separate.
void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(_vertices.size(), Vector3::zero);
  for (size_t k = 0; k < _submeshes.size(); ++k) {
    if (!IsSubMeshDrawable(static_cast<int>(k))) continue;  // vertices shrunk under it
    const auto& s = _submeshes[k];
    for (size_t i = 0; i + 2 < s.size(); i += 3) {
      Vector3 f = FaceNormal(_vertices, s[i], s[i + 1], s[i + 2]);
      n[s[i]] += f;
      n[s[i + 1]] += f;
      n[s[i + 2]] += f;
    }
  }
  for (auto& v : n) v = FinishNormal(v);
  _normals = std::move(n);
  TouchVertices();
}

void Mesh::RecalculateNormalsFrom(int firstVertex, int firstIndex, int submesh) {
  // The tail path keeps the normals before firstVertex, so they must already be there for the
  // whole mesh; the ranges are checked here too, since they become unsigned positions below.
  if (_normals.size() != _vertices.size() || firstVertex < 0 || firstIndex < 0 || firstIndex % 3 != 0 ||
      static_cast<size_t>(firstVertex) > _vertices.size()) {
    RecalculateNormals();
    return;
  }
  const size_t fv = static_cast<size_t>(firstVertex);
  // The tail must start from zero because the face normals are added onto whatever is stored.
  for (size_t v = fv; v < _normals.size(); ++v) _normals[v] = Vector3::zero;
  if (IsSubMeshDrawable(submesh)) {
    const auto& s = _submeshes[static_cast<size_t>(submesh)];
    for (size_t i = static_cast<size_t>(firstIndex); i + 2 < s.size(); i += 3) {
      Vector3 f = FaceNormal(_vertices, s[i], s[i + 1], s[i + 2]);
      // Corners before fv already hold finished unit normals; adding a raw face normal would bend
      // them, and the loop below does not normalise them again.
      for (size_t c = 0; c < 3; ++c)
        if (s[i + c] >= fv) _normals[s[i + c]] += f;
    }
  }
  for (size_t v = fv; v < _normals.size(); ++v) _normals[v] = FinishNormal(_normals[v]);
  TouchVertices(fv);
}

bool Mesh::hasUVTransform() const {
  return _uvDivisor.x != 1.0f || _uvDivisor.y != 1.0f || _uvOffset.x != 0.0f || _uvOffset.y != 0.0f;
}

// Only the transform version moves, not the vertex version, so consumers of the vertex data see no
// change. Raw (1, 2) with divisor (2, 4) and offset (0.5, 0) is drawn at (1, 0.5).
void Mesh::SetUVTransform(Vector2 divisor, Vector2 offset) {
  if (divisor.x == 0.0f || divisor.y == 0.0f) {
    Log::Warning("Mesh '" + _name + "': uv divisor with a zero component; ignored");
    return;
  }
  _uvDivisor = divisor;
  _uvOffset = offset;
  ++_uvTransformVersion;
}

const std::vector<Vector2>& Mesh::uv() const {
  if (!hasUVTransform()) return _uv;
  // Either version moving makes the cached list stale: the vertex version for new raw coordinates,
  // the other for a new transform. The rebuild writes mutable members although the method is
  // const, so simultaneous calls on one mesh need outside locking.
  if (_uvDrawnVertexVersion != _vertexVersion || _uvDrawnTransformVersion != _uvTransformVersion ||
      _uvDrawn.size() != _uv.size()) {
    _uvDrawn.resize(_uv.size());
    for (size_t i = 0; i < _uv.size(); ++i) _uvDrawn[i] = _uv[i] / _uvDivisor + _uvOffset;
    _uvDrawnVertexVersion = _vertexVersion;
    _uvDrawnTransformVersion = _uvTransformVersion;
  }
  return _uvDrawn;
}

void Mesh::RecalculateBounds() {
  if (_vertices.empty()) {
    _bounds = Bounds();
    return;
  }
  // Starts from a real vertex rather than zero, which would pull the origin into the box of a mesh
  // that lies away from it.
  Vector3 lo = _vertices[0], hi = _vertices[0];
  for (auto& v : _vertices) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  _bounds.SetMinMax(lo, hi);
}

// Versions step forward instead of starting over, so a consumer holding an older version sees the
// change. The name, the dynamic flag and the upload states are kept.
void Mesh::Clear() {
  _vertices.clear();
  _normals.clear();
  _uv.clear();
  _colors.clear();
  _submeshes.assign(1, {});
  _indexEnd.assign(1, 0);
  _bounds = Bounds();
  _boneWeights.clear();
  _bindposes.clear();
  _uvDivisor = Vector2(1.0f, 1.0f);
  _uvOffset = Vector2(0.0f, 0.0f);
  ++_uvTransformVersion;
  TouchVertices();
  TouchIndices();
}

// ------------------------------------------------------------ primitives

namespace {

// Collects the lists for one shape. v, n and uv grow together in Add, so an index it returns is
// good for all three. Make moves the lists out, so a Builder serves one mesh.
struct Builder {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> t;

  uint32_t Add(Vector3 p, Vector3 normal, Vector2 st) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(st);
    return static_cast<uint32_t>(v.size() - 1);
  }
  // Winds the triangle so that it faces along the vertex normals (clockwise
  // seen from that side), whichever order the generator produced.
  void Tri(uint32_t a, uint32_t b, uint32_t c) {
    Vector3 f = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
    Vector3 want = n[a] + n[b] + n[c];
    // The Quad below shows the swap: corners 0, 1, 2 give a cross product along +z, its normals
    // point to -z, the dot product is negative, and the triangle is stored as 0, 2, 1.
    if (Vector3::Dot(f, want) < 0.0f) std::swap(b, c);
    t.insert(t.end(), {a, b, c});
  }
  // The corners must go round the quad in order, in either direction, since it is split along the
  // diagonal from a to c.
  void QuadIdx(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  std::shared_ptr<Mesh> Make(std::string name) {
    auto m = std::make_shared<Mesh>(std::move(name));
    // Vertices go first: the calls after it check their lengths and indices against the vertex
    // count and would refuse everything on an empty mesh.
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUV(std::move(uv));
    m->SetTriangles(std::move(t));
    return m;
  }
};

// Gives each face four vertices of its own, 24 in all, because corners shared between faces could
// not hold a separate flat normal and texture corner per face.
void BuildCube(Builder& b) {
  const Vector3 normals[6] = {Vector3::right, Vector3::left,    Vector3::up,
                              Vector3::down,  Vector3::forward, Vector3::back};
  for (const Vector3& n : normals) {
    // Two axes spanning the face.
    Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::right : Vector3::up;
    // On the top and bottom faces up would be parallel to n and this product would be zero, hence
    // the other choice of u there.
    Vector3 w = Vector3::Cross(n, u);
    Vector3 c = n * 0.5f;
    uint32_t i0 = b.Add(c - u * 0.5f - w * 0.5f, n, {0, 0});
    uint32_t i1 = b.Add(c + u * 0.5f - w * 0.5f, n, {1, 0});
    uint32_t i2 = b.Add(c + u * 0.5f + w * 0.5f, n, {1, 1});
    uint32_t i3 = b.Add(c - u * 0.5f + w * 0.5f, n, {0, 1});
    b.QuadIdx(i0, i1, i2, i3);
  }
}

// Latitude rings of a sphere of radius r. A capsule (halfStretch > 0) gets
// its equator ring twice, one copy lifted by halfStretch and one lowered, and
// every ring above the equator lifted, every ring below lowered.
void BuildSphereLike(Builder& b, float r, float halfStretch, int segments, int rings) {
  // Indices are relative to what the builder already holds, so a shape can be added after another.
  const uint32_t base = static_cast<uint32_t>(b.v.size());
  const bool capsule = halfStretch > 0.0f;
  // The last column repeats the first at the same place, because the seam needs u = 0 on one side
  // and u = 1 on the other.
  const int cols = segments + 1;
  // A capsule needs an even ring count: only then does some j satisfy 2 * j == rings and supply
  // the extra row counted here. With 16 rings that is j = 8, making 18 rows.
  const int rowCount = rings + 1 + (capsule ? 1 : 0);
  int row = 0;
  for (int j = 0; j <= rings; ++j) {
    float theta = Mathf::PI * j / rings;
    int copies = (capsule && 2 * j == rings) ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy, ++row) {
      float lift = 0.0f;
      if (capsule) lift = (2 * j < rings || (copies == 2 && copy == 0)) ? halfStretch : -halfStretch;
      // Uses the row, not j, so the two equator copies get different values: rows 8 and 9 of 18
      // give about 0.53 and 0.47, and the straight side between them is not textured with a single
      // line.
      float vcoord = 1.0f - static_cast<float>(row) / static_cast<float>(rowCount - 1);
      for (int i = 0; i <= segments; ++i) {
        float phi = 2.0f * Mathf::PI * i / segments;
        Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        b.Add(n * r + Vector3(0, lift, 0), n, {static_cast<float>(i) / segments, vcoord});
      }
    }
  }
  // Joins each row to the next. For a capsule the band between the two equator copies becomes the
  // straight side without special handling.
  for (int k = 0; k + 1 < rowCount; ++k) {
    for (int i = 0; i < segments; ++i) {
      uint32_t a = base + k * cols + i, c = base + (k + 1) * cols + i;
      // The first and last bands touch a pole: one of their two triangles is degenerate.
      if (k != 0) b.Tri(a, a + 1, c + 1);
      if (k + 2 != rowCount) b.Tri(a, c + 1, c);
    }
  }
}

void BuildCylinder(Builder& b, int segments) {
  // h is half the height, as the sides run from -h to h.
  const float r = 0.5f, h = 1.0f;
  uint32_t base = static_cast<uint32_t>(b.v.size());
  for (int i = 0; i <= segments; ++i) {
    float phi = 2.0f * Mathf::PI * i / segments;
    Vector3 n(std::cos(phi), 0, std::sin(phi));
    float u = static_cast<float>(i) / segments;
    b.Add(n * r + Vector3(0, -h, 0), n, {u, 0});
    b.Add(n * r + Vector3(0, h, 0), n, {u, 1});
  }
  for (int i = 0; i < segments; ++i) {
    // Vertices were added in bottom and top pairs, so column i starts at 2 * i. For i = 2 the
    // corners 4, 5, 7, 6 go round the quad.
    uint32_t a = base + 2 * i;
    b.QuadIdx(a, a + 1, a + 3, a + 2);
  }
  // The caps get their own rim vertices, since those of the side have normals pointing outwards.
  // Both use the same index order; Tri turns the triangles of whichever cap needs it.
  for (float side : {1.0f, -1.0f}) {
    Vector3 n(0, side, 0);
    uint32_t centre = b.Add(Vector3(0, side * h, 0), n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int i = 0; i <= segments; ++i) {
      float phi = 2.0f * Mathf::PI * i / segments;
      b.Add(Vector3(std::cos(phi) * r, side * h, std::sin(phi) * r), n,
            {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
    }
    for (int i = 0; i < segments; ++i) b.Tri(centre, first + i, first + i + 1);
  }
}

void BuildGrid(Builder& b, int cells, float size) {
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      float u = static_cast<float>(i) / cells, w = static_cast<float>(j) / cells;
      b.Add(Vector3((u - 0.5f) * size, 0, (w - 0.5f) * size), Vector3::up, {u, w});
    }
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      // A row holds cells + 1 vertices. With 10 cells the first cell uses 0, 1, 12 and 11.
      uint32_t a = j * (cells + 1) + i;
      b.QuadIdx(a, a + 1, a + cells + 2, a + cells + 1);
    }
}

std::shared_ptr<Mesh> Build(PrimitiveType type) {
  Builder b;
  switch (type) {
    case PrimitiveType::Cube:
      BuildCube(b);
      return b.Make("Cube");
    case PrimitiveType::Sphere:
      BuildSphereLike(b, 0.5f, 0.0f, 32, 16);
      return b.Make("Sphere");
    case PrimitiveType::Capsule:
      BuildSphereLike(b, 0.5f, 0.5f, 32, 16);
      return b.Make("Capsule");
    case PrimitiveType::Cylinder:
      BuildCylinder(b, 32);
      return b.Make("Cylinder");
    case PrimitiveType::Plane:
      BuildGrid(b, 10, 10.0f);
      return b.Make("Plane");
    case PrimitiveType::Quad: {
      Vector3 n = Vector3::back;
      uint32_t i0 = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
      uint32_t i1 = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
      uint32_t i2 = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
      uint32_t i3 = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
      b.QuadIdx(i0, i1, i2, i3);
      return b.Make("Quad");
    }
  }
  // Reached only by a value outside the enumerators; Make then gets empty lists and returns a mesh
  // without vertices.
  return b.Make("Empty");
}

// Load and RegisterPrimitivePaths both read this table, so the announced paths are the ones that
// can be loaded.
constexpr std::array<std::pair<std::string_view, PrimitiveType>, 6> kPrimitivePaths{{
    {"Primitives/Cube", PrimitiveType::Cube},
    {"Primitives/Sphere", PrimitiveType::Sphere},
    {"Primitives/Capsule", PrimitiveType::Capsule},
    {"Primitives/Cylinder", PrimitiveType::Cylinder},
    {"Primitives/Plane", PrimitiveType::Plane},
    {"Primitives/Quad", PrimitiveType::Quad},
}};

}  // namespace

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) { return Build(type); }

std::shared_ptr<Mesh> Mesh::GetPrimitive(PrimitiveType type) {
  // Shared and changeable, so each run builds its own.
  struct Primitives {
    // Indexed by the enum's value, so the size must grow with PrimitiveType.
    std::array<std::shared_ptr<Mesh>, 6> meshes;
  };
  auto& slot = StateContext::Current().Get<Primitives>().meshes[static_cast<size_t>(type)];
  // Built on first request, then shared: an edit shows for whoever holds this primitive in the
  // same context. CreatePrimitive is the way to a private one.
  if (!slot) slot = Build(type);
  return slot;
}

namespace {
// Created on first use, so Register also works while other files' statics are still being
// initialised. std::less<> lets Load search with a string_view without building a string.
std::map<std::string, std::shared_ptr<Mesh>, std::less<>>& Registered() {
  static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes;
  return meshes;
}
}  // namespace

// The path is announced before it is moved into the map key, after which it is no longer usable. A
// context that already loaded this path keeps the copy it has; the replacement reaches only later
// first loads.
void Mesh::Register(std::string path, std::shared_ptr<Mesh> mesh) {
  Resources::RegisterBuiltin(path);
  Registered()[std::move(path)] = std::move(mesh);
}

// Primitive paths are tried first, so a mesh registered under one of those names is not returned.
// A registered mesh is copied on a context's first request, and later requests get that same copy,
// which keeps edits away from the original.
std::shared_ptr<Mesh> Mesh::Load(std::string_view path) {
  for (auto& [name, type] : kPrimitivePaths)
    if (name == path) return GetPrimitive(type);
  if (auto it = Registered().find(path); it != Registered().end()) {
    struct RunCopies {
      std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes;
    };
    auto& copies = StateContext::Current().Get<RunCopies>().meshes;
    if (auto c = copies.find(path); c != copies.end()) return c->second;
    // A null registration is remembered as null too, and comes back without the log line for
    // unknown paths.
    auto copy = it->second ? it->second->Copy() : nullptr;
    copies.emplace(std::string(path), copy);
    return copy;
  }
  Log::Warning("Mesh: no mesh resource '" + std::string(path) +
               "' (known: Primitives/Cube, Sphere, Capsule, "
               "Cylinder, Plane, Quad)");
  return nullptr;
}

void Mesh::RegisterPrimitivePaths() {
  for (auto& [name, type] : kPrimitivePaths) Resources::RegisterBuiltin(std::string(name));
}

}  // namespace zr

namespace zr {

// Versions, change logs, caches and upload states are left out, so the copy starts its own history
// and its versions cannot be compared with the source's. Its caches start at version 0 against a
// vertex version of 1, so they are rebuilt on first need.
std::shared_ptr<Mesh> Mesh::Copy() const {
  auto m = std::make_shared<Mesh>(_name);
  m->_vertices = _vertices;
  m->_normals = _normals;
  m->_uv = _uv;
  m->_colors = _colors;
  m->_submeshes = _submeshes;
  m->_indexEnd = _indexEnd;
  m->_bounds = _bounds;
  m->_dynamic = _dynamic;
  m->_boneWeights = _boneWeights;
  m->_bindposes = _bindposes;
  m->_uvDivisor = _uvDivisor;
  m->_uvOffset = _uvOffset;
  return m;
}

bool Mesh::SetBoneWeights(std::vector<BoneWeight4> weights) {
  if (!weights.empty() && weights.size() != _vertices.size()) {
    Log::Warning("Mesh '" + _name + "': " + std::to_string(weights.size()) + " bone weights for " +
                 std::to_string(_vertices.size()) + " vertices; refused");
    return false;
  }
  for (const BoneWeight4& w : weights)
    for (int k = 0; k < 4; ++k)
      if (w.weights[k] != 0.0f && w.bones[k] >= _bindposes.size()) {
        Log::Warning("Mesh '" + _name + "': bone " + std::to_string(w.bones[k]) + " past its " +
                     std::to_string(_bindposes.size()) + " bind poses; refused");
        return false;
      }
  _boneWeights = std::move(weights);
  TouchVertices();
  return true;
}

// Weights set earlier are not checked against the new list; boneBounds passes over bones beyond
// it.
void Mesh::SetBindPoses(std::vector<Matrix4x4> bindposes) {
  _bindposes = std::move(bindposes);
  TouchVertices();
}

const std::vector<Bounds>& Mesh::boneBounds() const {
  if (_boneBoundsVersion == _vertexVersion && _boneBounds.size() == _bindposes.size()) return _boneBounds;
  const size_t n = _bindposes.size();
  _boneBounds.assign(n, Bounds());
  _boneUsed.assign(n, false);
  const size_t count = std::min(_vertices.size(), _boneWeights.size());
  for (size_t v = 0; v < count; ++v) {
    const BoneWeight4& w = _boneWeights[v];
    for (int k = 0; k < 4; ++k) {
      const size_t b = w.bones[k];
      // Any positive weight counts the vertex in full: one weighted 0.7 and 0.3 widens the boxes
      // of both bones. A blend of the two moved points lies between them, so a box around both
      // holds it.
      if (w.weights[k] <= 0.0f || b >= n) continue;
      const Vector3 p = _bindposes[b].MultiplyPoint3x4(_vertices[v]);
      if (!_boneUsed[b]) {
        // The first point starts the box with zero size; growing the default box instead would
        // also include wherever that box lies.
        _boneBounds[b] = Bounds(p, Vector3::zero);
        _boneUsed[b] = true;
      } else {
        _boneBounds[b].Encapsulate(p);
      }
    }
  }
  _boneBoundsVersion = _vertexVersion;
  return _boneBounds;
}

const std::vector<bool>& Mesh::boneHasVertices() const {
  // Called only to bring _boneUsed up to date, as it is filled in the same pass.
  boneBounds();
  return _boneUsed;
}

}  // namespace zr
