/*
 * Holds a line's points and look, and turns them into a viewer-facing ribbon and a bounding box.
 * The box and the cached ribbon both grow incrementally, judged by the positions version and the
 * point count. Replacing or editing points raises the version and discards earlier work;
 * AddPositions leaves it alone, so an equal version with a larger count means only the tail is
 * new. Width and colour setters do not touch the version.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/DrawGeometry.h"
#include "engine/render/LineRibbonCache.h"
#include "engine/render/Mesh.h"

namespace zr {

namespace {
// Nobody draws a line of a million points on purpose; a bad count from
// content must not allocate without bound.
constexpr int kMaxPositions = 1 << 16;
}  // namespace

LineRenderer::LineRenderer() {
  // Lines are flat: no shadows by default.
  SetCastShadows(false);
  SetReceiveShadows(false);
}

// Defaulted here because the unique_ptr needs the complete LineRibbonCache to delete it, and the
// header only forward-declares that class.
LineRenderer::~LineRenderer() = default;

void LineRenderer::SetPositionCount(int count) {
  _positions.resize(static_cast<size_t>(std::clamp(count, 0, kMaxPositions)));
  // The count alone would not do: shrinking from 10 points to 5 and appending 5 others restores
  // the old count with different points.
  ++_positionsVersion;
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index < 0 || index >= positionCount()) {
    Log::Warning("LineRenderer '" + sceneObject().name() + "': SetPosition(" + std::to_string(index) +
                 ") outside 0.." + std::to_string(positionCount() - 1));
    return;
  }
  _positions[static_cast<size_t>(index)] = position;
  ++_positionsVersion;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3::zero;
  return _positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::vector<Vector3> positions) {
  if (positions.size() > static_cast<size_t>(kMaxPositions)) positions.resize(kMaxPositions);
  _positions = std::move(positions);
  ++_positionsVersion;
}

void LineRenderer::AddPositions(std::span<const Vector3> positions) {
  // The other writers cap the size too, so this cannot wrap. With 65530 points held and 10 given,
  // room is 6 and the last four are dropped.
  const size_t room = static_cast<size_t>(kMaxPositions) - _positions.size();
  _positions.insert(_positions.end(), positions.begin(),
                    positions.begin() + static_cast<std::ptrdiff_t>(std::min(room, positions.size())));
}

// Curve keys must ascend in x; outside them the nearest key's multiplier holds. With keys (0, 1)
// and (0.5, 3), t = 0.25 gives k = 0.5 and doubles the tapered width, while t = 0.8 triples it.
float LineRenderer::WidthAt(float t) const {
  float w = (_startWidth + (_endWidth - _startWidth) * std::clamp(t, 0.0f, 1.0f)) * _widthMultiplier;
  if (_widthCurve.empty()) return w;
  if (t <= _widthCurve.front().x) return w * _widthCurve.front().y;
  for (size_t i = 1; i < _widthCurve.size(); ++i) {
    const Vector2 &a = _widthCurve[i - 1], &b = _widthCurve[i];
    if (t <= b.x) {
      float span = b.x - a.x;
      float k = span > 1e-6f ? (t - a.x) / span : 1.0f;
      return w * (a.y + (b.y - a.y) * k);
    }
  }
  return w * _widthCurve.back().y;
}

Vector3 LineRenderer::WorldPoint(int i) const {
  const Vector3& p = _positions[static_cast<size_t>(i)];
  return _useWorldSpace ? p : transform().TransformPoint(p);
}

void LineRenderer::BuildRibbon(const ViewPoint& view, DynamicGeometry& out) const {
  const int n = positionCount();
  if (n < 2) return;
  const uint32_t base = static_cast<uint32_t>(out.vertices.size());
  std::vector<Vector3> world(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) world[static_cast<size_t>(i)] = WorldPoint(i);
  // Seeds the sideways direction in case the first segment points straight at the viewer and has
  // none of its own.
  Vector3 side = view.up;
  float distance = 0.0f;
  for (int i = 0; i < n; ++i) {
    const Vector3& p = world[static_cast<size_t>(i)];
    if (i > 0) distance += (p - world[static_cast<size_t>(i - 1)]).magnitude();
    DrawVertex pair[2];
    RibbonPointVertices(*this, view, world[static_cast<size_t>(std::max(i - 1, 0))], p,
                        world[static_cast<size_t>(std::min(i + 1, n - 1))],
                        static_cast<float>(i) / static_cast<float>(n - 1), distance, side, pair);
    out.vertices.push_back(pair[0]);
    out.vertices.push_back(pair[1]);
  }
  for (int i = 0; i + 1 < n; ++i) {
    // Point i owns vertices base + 2i and base + 2i + 1. With base 10 and i = 1 the corners go
    // round as 12, 13, 15, 14.
    uint32_t a = base + 2 * static_cast<uint32_t>(i);
    out.AddQuad(a, a + 1, a + 3, a + 2);
  }
}

Mesh* LineRenderer::RibbonMesh(const ViewPoint& view) const {
  if (!_ribbons) _ribbons = std::make_unique<LineRibbonCache>();
  return _ribbons->Get(*this, view);
}

Bounds LineRenderer::bounds() const {
  if (_positions.empty()) return Bounds(transform().position(), Vector3::zero);
  // Grown point by point from where the last call stopped: the same steps a
  // walk over every point takes, so the box is the same.
  PointBounds& pb = _pointBounds;
  const Matrix4x4& toWorld = _useWorldSpace ? Matrix4x4::identity : transform().localToWorldMatrix();
  // The matrix counts as well, since a local line moves with its object; a world-space line
  // compares identity and ignores such moves.
  const bool reuse = pb.version == _positionsVersion && pb.count > 0 && pb.count <= _positions.size() &&
                     pb.worldSpace == _useWorldSpace &&
                     std::memcmp(&pb.localToWorld, &toWorld, sizeof(Matrix4x4)) == 0;
  if (!reuse) {
    pb.version = _positionsVersion;
    pb.worldSpace = _useWorldSpace;
    pb.localToWorld = toWorld;
    pb.box = Bounds(WorldPoint(0), Vector3::zero);
    pb.count = 0;
  }
  for (size_t i = pb.count; i < _positions.size(); ++i) pb.box.Encapsulate(WorldPoint(static_cast<int>(i)));
  pb.count = _positions.size();
  // Widen a copy: expanding the cached box would add the width again on each call, and width
  // changes need no reset this way.
  Bounds b = pb.box;
  float maxWidth = 0.0f;
  for (float t : {0.0f, 1.0f}) maxWidth = std::max(maxWidth, WidthAt(t));
  for (auto& k : _widthCurve) maxWidth = std::max(maxWidth, WidthAt(k.x));
  b.Expand(maxWidth);
  return b;
}

void LineRenderer::Fields(FieldVisitor& f) {
  Renderer::Fields(f);
  f("positions", _positions);
  if (_positions.size() > static_cast<size_t>(kMaxPositions)) _positions.resize(kMaxPositions);
  // The visitor gets _positions directly, bypassing the setters, so the points are taken as
  // changed.
  ++_positionsVersion;
  f("startWidth", _startWidth);
  f("endWidth", _endWidth);
  f("widthMultiplier", _widthMultiplier);
  f("widthCurve", _widthCurve);
  f("startColor", _startColor);
  f("endColor", _endColor);
  f("useWorldSpace", _useWorldSpace);
  f("textureMode", _textureMode);
}

}  // namespace zr
