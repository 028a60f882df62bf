#pragma once
// Shows a drawn line as a polyline. A plain first version: skins, the
// obstacle stretch and the pointer come with the line views later.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ingame/view/IDrawLineView.h"

namespace zr {
class LineRenderer;
}

namespace App::Game::View {

class DrawLineRendererView : public zr::Component, public IDrawLineView {
  ZR_COMPONENT(DrawLineRendererView)
 public:
  void SetType(Const::kDrawLineType lineType) override { _type = lineType; }
  void SetPoints(const std::vector<zr::Vector3>& points) override;
  void DrawEnd() override {}
  void Dispose() override;

  void SetLineRenderer(zr::LineRenderer* renderer);
  void Fields(zr::FieldVisitor& f) override;

 private:
  zr::Ref<zr::LineRenderer> _lineRenderer;
  Const::kDrawLineType _type = Const::kDrawLineType::Line1;
};

}  // namespace App::Game::View
