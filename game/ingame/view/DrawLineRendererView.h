#pragma once
// Shows a drawn line as a polyline through the engine's line renderer, in
// the player's line skin and line colour, with the blocked-stretch marker
// while the finger is over an obstacle.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/ingame/view/IDrawLineView.h"
#include "game/ingame/view/ObstacleLineMarker.h"

namespace zr {
class LineRenderer;
class Material;
class SceneObject;
}  // namespace zr

namespace App::Game::View {

class DrawLineRendererView : public zr::Component, public IDrawLineView {
  ZR_COMPONENT(DrawLineRendererView)
 public:
  bool UseMesh() const override { return false; }
  // Material := the skin's (wrapping around _Materials), as this renderer's
  // own instance, tinted with the playing state's line colour.
  void SetType(Const::kDrawLineType lineType) override;
  void SetMesh(const std::shared_ptr<zr::Mesh>&) override {}
  // A drawn line only grows: points past the ones already shown are appended
  // to the renderer when the first and the last shown point are unchanged, so
  // a point costs the same however long the line is. Anything else (a shorter
  // list, other ends) replaces the renderer's points; an edit in between
  // needs a shorter list first.
  void SetPoints(const std::vector<zr::Vector3>& points) override;
  void AddObstacleDrawPoint(const zr::Vector3& point) override;
  void DrawEnd() override;
  void Dispose() override;

  // For lines built in code (the dispatcher's plain fallback line).
  void SetLineRenderer(zr::LineRenderer* renderer);
  zr::LineRenderer* lineRenderer() const { return _lineRenderer.get(); }
  const ObstacleLineMarker& marker() const { return _marker; }

  // The tint of a line colour value (wraps around the three colours).
  static zr::Color LineColor(int lineColorType);

  // Widest line anything may ask for (world units): wider would cover the
  // stage. Line widths from content outside (0, kMaxLineWidth] are refused.
  static constexpr float kMaxLineWidth = 10.f;
  static bool IsUsableLineWidth(float width) { return width > 0.f && width <= kMaxLineWidth; }

  void Fields(zr::FieldVisitor& f) override;

 protected:
  void Awake() override;

 private:
  void LoadMaterials();

  zr::Ref<zr::LineRenderer> _lineRenderer;
  zr::ResourcePath _PrefabObstacleLineRenderer;
  zr::Ref<zr::SceneObject> _pointerObject;
  // One material per line skin. A material with a float "_LineWidth" also
  // sets the line's width.
  std::vector<zr::ResourcePath> _Materials;
  ObstacleLineMarker _marker;  // obstacle mode and the spawned marker line

  std::vector<std::shared_ptr<zr::Material>> _loaded;
  bool _materialsLoaded = false;
  bool _warnedNoMaterials = false;
  bool _warnedWidth = false;
};

}  // namespace App::Game::View
