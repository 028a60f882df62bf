#include "game/ingame/view/DrawLineRendererView.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/LineRenderer.h"

namespace App::Game::View {

void DrawLineRendererView::SetPoints(const std::vector<zr::Vector3>& points) {
  if (auto* renderer = _lineRenderer.get()) renderer->SetPositions(points);
}

void DrawLineRendererView::Dispose() { zr::Destroy(&sceneObject()); }

void DrawLineRendererView::SetLineRenderer(zr::LineRenderer* renderer) { _lineRenderer = zr::Ref<zr::LineRenderer>(renderer); }

void DrawLineRendererView::Fields(zr::FieldVisitor& f) { f("_lineRenderer", _lineRenderer); }

}  // namespace App::Game::View
