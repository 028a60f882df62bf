#pragma once
// A polyline drawn as a flat ribbon that turns to face the camera, built on
// the CPU: width and colour run from start to end along the line. The ribbon
// is kept between frames (one per view that draws it): a frame in which
// nothing changed rebuilds nothing, and points added at the end only extend it.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace zr {

struct DynamicGeometry;
struct ViewPoint;
class LineRibbonCache;
class Mesh;

// How the texture's u runs along the line: Stretch maps the whole line to
// 0..1; Tile repeats it, u = distance along the line / the line's width, so
// a square tile keeps its shape whatever the line's length.
ZR_ENUM(LineTextureMode, int, Stretch, Tile)

class LineRenderer : public Renderer {
  ZR_COMPONENT(LineRenderer)

  LineRenderer();
  ~LineRenderer() override;

  int positionCount() const { return static_cast<int>(_positions.size()); }
  // New points start at the origin; a negative count is taken as 0.
  void SetPositionCount(int count);
  // Out of range is ignored (with a log line).
  void SetPosition(int index, const Vector3& position);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> positions);
  // Appends points at the end (past the position limit they are dropped):
  // a growing line costs only its new points, in its ribbon and its bounds.
  void AddPositions(std::span<const Vector3> positions);
  const std::vector<Vector3>& positions() const { return _positions; }

  float startWidth() const { return _startWidth; }
  void SetStartWidth(float w) { _startWidth = w; }
  float endWidth() const { return _endWidth; }
  void SetEndWidth(float w) { _endWidth = w; }
  void SetWidth(float w) { _startWidth = _endWidth = w; }
  float widthMultiplier() const { return _widthMultiplier; }
  void SetWidthMultiplier(float m) { _widthMultiplier = m; }
  // Optional keys (t along the line 0..1, multiplier), linear between keys;
  // empty means 1 everywhere.
  const std::vector<Vector2>& widthCurve() const { return _widthCurve; }
  void SetWidthCurve(std::vector<Vector2> keys) { _widthCurve = std::move(keys); }
  const Color& startColor() const { return _startColor; }
  void SetStartColor(const Color& c) { _startColor = c; }
  const Color& endColor() const { return _endColor; }
  void SetEndColor(const Color& c) { _endColor = c; }
  void SetColors(const Color& start, const Color& end) { _startColor = start, _endColor = end; }
  // Positions are world coordinates (true) or local to this object (false).
  bool useWorldSpace() const { return _useWorldSpace; }
  void SetUseWorldSpace(bool on) { _useWorldSpace = on; }
  LineTextureMode textureMode() const { return _textureMode; }
  void SetTextureMode(LineTextureMode mode) { _textureMode = mode; }

  // Width at t along the line (0..1).
  float WidthAt(float t) const;
  // Appends the ribbon in world space: two vertices per point, both offset
  // sideways from the point across the direction to the viewer, with normals
  // towards the viewer.
  void BuildRibbon(const ViewPoint& view, DynamicGeometry& out) const;
  // The same ribbon as a dynamic mesh (world space, one quad per segment),
  // kept up to date for this view: only what changed since the view's last
  // call is rewritten, so renderers upload only that. Null below two points.
  Mesh* RibbonMesh(const ViewPoint& view) const;

  // Bumped by every change of the points other than an append.
  uint64_t positionsVersion() const { return _positionsVersion; }
  Vector3 WorldPoint(int i) const;

  Bounds bounds() const override;
  void Fields(FieldVisitor& f) override;

 private:
  // The box around the points (before the width is added), as of `count`
  // points of `version` (and, for a local line, that transform).
  struct PointBounds {
    uint64_t version = 0;
    size_t count = 0;
    bool worldSpace = true;
    Matrix4x4 localToWorld;
    Bounds box;
  };

  std::vector<Vector3> _positions;
  uint64_t _positionsVersion = 1;
  mutable PointBounds _pointBounds;
  mutable std::unique_ptr<LineRibbonCache> _ribbons;
  float _startWidth = 0.1f;
  float _endWidth = 0.1f;
  float _widthMultiplier = 1.0f;
  std::vector<Vector2> _widthCurve;
  Color _startColor = Color::white;
  Color _endColor = Color::white;
  bool _useWorldSpace = true;
  LineTextureMode _textureMode = LineTextureMode::Stretch;
};

}  // namespace zr
