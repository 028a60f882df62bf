#include "game/util/ReferencePointsMeshBuilder.h"

#include <array>
#include <cstring>

#include "engine/math/Bounds.h"
#include "engine/render/Mesh.h"
#include "game/util/ReferencePointsRibbon.h"

namespace MardleLib {

using zr::Vector2;
using zr::Vector3;

namespace {

constexpr size_t kSegV = Ribbon::kSegmentVertices;
constexpr size_t kSegI = Ribbon::kSegmentIndices;

// Bit for bit: == would call a NaN point changed (a rebuild on every Sync)
// and -0 the same as 0.
bool SameBits(const Vector3& a, const Vector3& b) {
  return std::memcmp(&a.x, &b.x, sizeof(float)) == 0 && std::memcmp(&a.y, &b.y, sizeof(float)) == 0 &&
         std::memcmp(&a.z, &b.z, sizeof(float)) == 0;
}

}  // namespace

struct ReferencePointsMeshBuilder::State {
  Ribbon::Shape shape;
  std::vector<Vector3> points;
  // Min/max folded over the vertices of every segment that can no longer
  // change (all but the last), in vertex order: the same sequence of Min/Max
  // a full RecalculateBounds runs, so the result is identical.
  bool hasFrozen = false;
  Vector3 frozenLo, frozenHi;

  void Fold(const Vector3* v, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      if (!hasFrozen) {
        frozenLo = frozenHi = v[i];
        hasFrozen = true;
      }
      frozenLo = Vector3::Min(frozenLo, v[i]);
      frozenHi = Vector3::Max(frozenHi, v[i]);
    }
  }
};

ReferencePointsMeshBuilder::ReferencePointsMeshBuilder(const Vector3& lhs, float width, float height, float depth)
    : _state(std::make_unique<State>()), _mesh(std::make_shared<zr::Mesh>("DrawLine")) {
  _state->shape = Ribbon::Shape{lhs, width, height, depth};
  _mesh->MarkDynamic();
}

ReferencePointsMeshBuilder::~ReferencePointsMeshBuilder() = default;

int ReferencePointsMeshBuilder::pointCount() const { return static_cast<int>(_state->points.size()); }

void ReferencePointsMeshBuilder::Clear() {
  _state->points.clear();
  _state->hasFrozen = false;
  _mesh->Clear();
}

void ReferencePointsMeshBuilder::Sync(const std::vector<Vector3>& points) {
  State& st = *_state;
  const size_t built = st.points.size();
  // Only the ends of what is built are compared, which keeps a Sync per point
  // constant-time; a list edited in its middle must go through Clear.
  const bool extends = points.size() >= built &&
                       (built == 0 || (SameBits(points[0], st.points[0]) &&
                                       SameBits(points[built - 1], st.points[built - 1])));
  size_t from = built;
  if (!extends) {
    Clear();
    from = 0;
  }
  for (size_t i = from; i < points.size(); ++i) Append(points[i]);
}

void ReferencePointsMeshBuilder::Append(const Vector3& point) {
  State& st = *_state;
  st.points.push_back(point);
  const size_t n = st.points.size();
  if (n < 2) return;

  // The new segment ends at point n-1; the one before it ends at point n-2,
  // whose ring turns now that a point follows it.
  const size_t last = n - 1;
  const bool patch = n >= 3;
  const size_t firstSegment = patch ? last - 2 : last - 1;  // zero-based segment index
  const size_t firstVertex = firstSegment * kSegV;
  const size_t newVertex = (last - 1) * kSegV;

  std::array<Vector3, 2 * kSegV> tail;
  const Ribbon::Ring ringBefore = Ribbon::ComputeRing(st.points, last - 1, st.shape);
  const Ribbon::Ring ringLast = Ribbon::ComputeRing(st.points, last, st.shape);
  size_t count = 0;
  if (patch) {
    const Ribbon::Ring ringStart = Ribbon::ComputeRing(st.points, last - 2, st.shape);
    Ribbon::WriteSegment(ringStart, ringBefore, &tail[0]);
    count += kSegV;
  }
  Ribbon::WriteSegment(ringBefore, ringLast, &tail[count]);
  count += kSegV;

  zr::Mesh& m = *_mesh;
  m.SetVerticesFrom(static_cast<int>(firstVertex), std::span<const Vector3>(tail.data(), count));

  std::array<uint32_t, kSegI> indices;
  for (size_t k = 0; k < kSegI; ++k) indices[k] = static_cast<uint32_t>(newVertex) + Ribbon::kIndexTable[k];
  m.SetTrianglesFrom(static_cast<int>((last - 1) * kSegI), indices);

  // Raw coordinates never change once written: -i for the segment ending at
  // point i. The transform divides by n - 1 and adds 1, which gives exactly
  // 1 - i / (n - 1) in floats, so the v of every old vertex follows n for free.
  const float raw = -static_cast<float>(last);
  std::array<Vector2, kSegV> uv;
  uv.fill(Vector2(raw, raw));
  m.SetUVFrom(static_cast<int>(newVertex), uv);
  const float divisor = static_cast<float>(n - 1);
  m.SetUVTransform(Vector2(divisor, divisor), Vector2(1.0f, 1.0f));

  if (patch)
    m.RecalculateNormalsFrom(static_cast<int>(firstVertex), static_cast<int>(firstSegment * kSegI));
  else
    m.RecalculateNormals();

  // The patched segment is final from now on; only the new one can still turn.
  if (patch) st.Fold(&m.vertices()[firstVertex], kSegV);
  const Vector3* v = &m.vertices()[newVertex];
  Vector3 lo = st.hasFrozen ? st.frozenLo : v[0];
  Vector3 hi = st.hasFrozen ? st.frozenHi : v[0];
  for (size_t i = 0; i < kSegV; ++i) {
    lo = Vector3::Min(lo, v[i]);
    hi = Vector3::Max(hi, v[i]);
  }
  zr::Bounds b;
  b.SetMinMax(lo, hi);
  m.SetBounds(b);
}

}  // namespace MardleLib
