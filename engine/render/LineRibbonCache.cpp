#include "engine/render/LineRibbonCache.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"

namespace zr {

namespace {

// Bit for bit: a NaN setting compares equal to itself, so it does not force a
// rebuild every frame.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameView(const ViewPoint& a, const ViewPoint& b) {
  return SameBits(a.position, b.position) && SameBits(a.forward, b.forward) && SameBits(a.up, b.up) &&
         a.orthographic == b.orthographic;
}

// Everything of the line's look the vertices are made from.
struct Look {
  float startWidth = 0, endWidth = 0, widthMultiplier = 0;
  std::vector<Vector2> widthCurve;
  Color startColor, endColor;
  bool worldSpace = true;
  LineTextureMode textureMode = LineTextureMode::Stretch;

  bool Matches(const LineRenderer& line) const {
    const auto& curve = line.widthCurve();
    return SameBits(startWidth, line.startWidth()) && SameBits(endWidth, line.endWidth()) &&
           SameBits(widthMultiplier, line.widthMultiplier()) && curve.size() == widthCurve.size() &&
           (curve.empty() ||
            std::memcmp(curve.data(), widthCurve.data(), curve.size() * sizeof(Vector2)) == 0) &&
           SameBits(startColor, line.startColor()) && SameBits(endColor, line.endColor()) &&
           worldSpace == line.useWorldSpace() && textureMode == line.textureMode();
  }
  void Take(const LineRenderer& line) {
    startWidth = line.startWidth();
    endWidth = line.endWidth();
    widthMultiplier = line.widthMultiplier();
    widthCurve = line.widthCurve();
    startColor = line.startColor();
    endColor = line.endColor();
    worldSpace = line.useWorldSpace();
    textureMode = line.textureMode();
  }
  // No vertex depends on the point count: the width and colour at t, and a
  // stretched u, would all move for every point when one is added.
  bool IndependentOfCount() const {
    return textureMode == LineTextureMode::Tile && SameBits(startWidth, endWidth) && widthCurve.empty() &&
           SameBits(startColor, endColor);
  }
};

}  // namespace

void RibbonPointVertices(const LineRenderer& line, const ViewPoint& view, const Vector3& before,
                         const Vector3& point, const Vector3& after, float t, float distance, Vector3& side,
                         DrawVertex out[2]) {
  const Vector3 tangent = after - before;
  const Vector3 toViewer = view.ToViewer(point);
  Vector3 s = Vector3::Cross(tangent, toViewer);
  // A segment pointing at the viewer has no side of its own: keep the last one.
  if (s.sqrMagnitude() < 1e-12f)
    s = side;
  else
    s = s.normalized();
  side = s;
  const float half = line.WidthAt(t) * 0.5f;
  const Color32 c = Color::Lerp(line.startColor(), line.endColor(), t);
  float u = t;
  if (line.textureMode() == LineTextureMode::Tile) {
    // Tiling uses the start width: a tapering line keeps an even rhythm.
    const float tileWidth = line.startWidth() * line.widthMultiplier();
    u = tileWidth > 1e-6f ? distance / tileWidth : 0.0f;
  }
  out[0] = {point - s * half, toViewer, {u, 0.0f}, c};
  out[1] = {point + s * half, toViewer, {u, 1.0f}, c};
}

struct LineRibbonCache::Entry {
  ViewPoint view;
  Look look;
  Matrix4x4 localToWorld;
  uint64_t positionsVersion = 0;  // 0: nothing built yet
  size_t built = 0;               // points the mesh was made from
  // What redoing the last point needs from the one before it (its side and
  // the length of the line up to it), when a point is added.
  Vector3 sideBeforeLast;
  float distanceBeforeLast = 0;
  uint64_t lastUse = 0;
  Mesh mesh{"LineRibbon"};

  Entry() { mesh.MarkDynamic(); }

  // Writes the pairs of points [from, n) and the segments from `from` on
  // (n >= 2), with `side` and `distance` as they came out of point from - 1.
  void Write(const LineRenderer& line, size_t from, Vector3 side, float distance) {
    const size_t n = static_cast<size_t>(line.positionCount());
    const size_t count = n - from;
    std::vector<Vector3> positions(2 * count), normals(2 * count);
    std::vector<Vector2> uv(2 * count);
    std::vector<Color32> colors(2 * count);
    const int last = static_cast<int>(n) - 1;
    Vector3 previous = line.WorldPoint(static_cast<int>(from > 0 ? from - 1 : 0));
    Vector3 point = line.WorldPoint(static_cast<int>(from));
    for (size_t i = from; i < n; ++i) {
      const int at = static_cast<int>(i);
      const Vector3 next = line.WorldPoint(std::min(at + 1, last));
      if (i > 0) distance += (point - previous).magnitude();
      DrawVertex pair[2];
      const float t = static_cast<float>(at) / static_cast<float>(last);
      RibbonPointVertices(line, view, i > 0 ? previous : point, point, next, t, distance, side, pair);
      if (i + 2 == n) {
        sideBeforeLast = side;
        distanceBeforeLast = distance;
      }
      for (size_t k = 0; k < 2; ++k) {
        const size_t v = 2 * (i - from) + k;
        positions[v] = pair[k].position;
        normals[v] = pair[k].normal;
        uv[v] = pair[k].uv;
        colors[v] = pair[k].color;
      }
      previous = point;
      point = next;
    }

    const int first = static_cast<int>(2 * from);
    mesh.SetVerticesFrom(first, positions);
    mesh.SetNormalsFrom(first, normals);
    mesh.SetUVFrom(first, uv);
    mesh.SetColorsFrom(first, colors);
    const size_t firstSegment = from;
    std::vector<uint32_t> indices;
    indices.reserve(6 * (n - 1 - std::min(firstSegment, n - 1)));
    for (size_t i = firstSegment; i + 1 < n; ++i) {
      const uint32_t a = 2 * static_cast<uint32_t>(i);
      indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    mesh.SetTrianglesFrom(static_cast<int>(6 * firstSegment), indices);
  }
};

LineRibbonCache::LineRibbonCache() = default;
LineRibbonCache::~LineRibbonCache() = default;

LineRibbonCache::Entry& LineRibbonCache::EntryFor(const ViewPoint& view) {
  for (auto& e : _entries)
    if (SameView(e->view, view)) return *e;
  if (_entries.size() < kMaxViews) {
    _entries.push_back(std::make_unique<Entry>());
  } else {
    auto oldest = std::min_element(_entries.begin(), _entries.end(),
                                   [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
    std::rotate(oldest, oldest + 1, _entries.end());
    _entries.back()->positionsVersion = 0;
  }
  Entry& e = *_entries.back();
  e.view = view;
  return e;
}

Mesh* LineRibbonCache::Get(const LineRenderer& line, const ViewPoint& view) {
  Entry& e = EntryFor(view);
  e.lastUse = ++_clock;
  const size_t n = static_cast<size_t>(line.positionCount());
  const bool local = !line.useWorldSpace();
  const Matrix4x4& toWorld = local ? line.transform().localToWorldMatrix() : Matrix4x4::identity;
  const bool same = e.positionsVersion == line.positionsVersion() && e.look.Matches(line) &&
                    (!local || SameBits(e.localToWorld, toWorld));
  if (!same || n != e.built) {
    if (same && n > e.built && e.built >= 2 && e.look.IndependentOfCount()) {
      // The last built point gets a neighbour: its pair turns, the rest stays.
      e.Write(line, e.built - 1, e.sideBeforeLast, e.distanceBeforeLast);
    } else if (n >= 2) {
      e.look.Take(line);
      e.Write(line, 0, view.up, 0.0f);
    } else {
      e.look.Take(line);
      e.mesh.Clear();
      e.mesh.MarkDynamic();
    }
    e.positionsVersion = line.positionsVersion();
    e.localToWorld = toWorld;
    e.built = n;
  }
  return n >= 2 ? &e.mesh : nullptr;
}

}  // namespace zr
