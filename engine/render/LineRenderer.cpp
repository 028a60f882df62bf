#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/log/Log.h"
#include "engine/render/DrawGeometry.h"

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

void LineRenderer::SetPositionCount(int count) {
  _positions.resize(static_cast<size_t>(std::clamp(count, 0, kMaxPositions)));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index < 0 || index >= positionCount()) {
    Log::Warning("LineRenderer '" + sceneObject().name() + "': SetPosition(" + std::to_string(index) +
                 ") outside 0.." + std::to_string(positionCount() - 1));
    return;
  }
  _positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3::zero;
  return _positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::vector<Vector3> positions) {
  if (positions.size() > static_cast<size_t>(kMaxPositions)) positions.resize(kMaxPositions);
  _positions = std::move(positions);
}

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
  Vector3 lastSide = view.up;
  // Tiling uses the start width: a tapering line keeps an even rhythm.
  const float tileWidth = _startWidth * _widthMultiplier;
  float distance = 0.0f;
  for (int i = 0; i < n; ++i) {
    const Vector3& p = world[static_cast<size_t>(i)];
    Vector3 tangent =
        world[static_cast<size_t>(std::min(i + 1, n - 1))] - world[static_cast<size_t>(std::max(i - 1, 0))];
    Vector3 toViewer = view.ToViewer(p);
    Vector3 side = Vector3::Cross(tangent, toViewer);
    // A segment pointing at the viewer has no side of its own: keep the last one.
    if (side.sqrMagnitude() < 1e-12f)
      side = lastSide;
    else
      side = side.normalized();
    lastSide = side;
    float t = static_cast<float>(i) / static_cast<float>(n - 1);
    float half = WidthAt(t) * 0.5f;
    Color32 c = Color::Lerp(_startColor, _endColor, t);
    if (i > 0) distance += (p - world[static_cast<size_t>(i - 1)]).magnitude();
    float u = t;
    if (_textureMode == LineTextureMode::Tile) u = tileWidth > 1e-6f ? distance / tileWidth : 0.0f;
    out.vertices.push_back({p - side * half, toViewer, {u, 0.0f}, c});
    out.vertices.push_back({p + side * half, toViewer, {u, 1.0f}, c});
  }
  for (int i = 0; i + 1 < n; ++i) {
    uint32_t a = base + 2 * static_cast<uint32_t>(i);
    out.AddQuad(a, a + 1, a + 3, a + 2);
  }
}

Bounds LineRenderer::bounds() const {
  if (_positions.empty()) return Bounds(transform().position(), Vector3::zero);
  Bounds b(WorldPoint(0), Vector3::zero);
  float maxWidth = 0.0f;
  for (int i = 0; i < positionCount(); ++i) b.Encapsulate(WorldPoint(i));
  for (float t : {0.0f, 1.0f}) maxWidth = std::max(maxWidth, WidthAt(t));
  for (auto& k : _widthCurve) maxWidth = std::max(maxWidth, WidthAt(k.x));
  b.Expand(maxWidth);
  return b;
}

void LineRenderer::Fields(FieldVisitor& f) {
  Renderer::Fields(f);
  f("positions", _positions);
  if (_positions.size() > static_cast<size_t>(kMaxPositions)) _positions.resize(kMaxPositions);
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
