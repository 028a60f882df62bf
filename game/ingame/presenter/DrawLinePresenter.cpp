#include "game/ingame/presenter/DrawLinePresenter.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "game/ingame/const/TagsAndLayers.h"
#include "game/util/ReferencePointsMeshBuilder.h"

namespace App::Game::Presenter {

DrawLinePresenter::DrawLinePresenter(zr::Ref<View::IDrawLineView> drawLineView, const zr::Vector2& size)
    : _size(size),
      _model(zr::Ref<zr::Camera>(zr::Camera::main()), kRayDistance,
             static_cast<int>(Const::InspectorData::Layer::BitTouchable()),
             std::string(Const::InspectorData::Tag::Obstacle)),
      _view(std::move(drawLineView)) {
  // Without it no touch reaches the stage: the line can never start.
  if (!_model.camera()) zr::Log::Warning("DrawLinePresenter: no main camera; touches cannot reach the stage");
}

DrawLinePresenter::~DrawLinePresenter() = default;

void DrawLinePresenter::AddStartPoint(const zr::Vector3& point) {
  // The holder only: the view shows nothing until the first drawn point.
  _drawPointHolder.Clear();
  _drawPointHolder.AddPoint(point);
}

void DrawLinePresenter::AddPoint(const zr::Vector3& point) {
  if (!_drawPointHolder.AddPoint(point)) return;
  if (View::IDrawLineView* view = _view.get()) {
    if (view->UseMesh()) {
      if (!_meshBuilder)
        _meshBuilder = std::make_unique<MardleLib::ReferencePointsMeshBuilder>(zr::Vector3(0.f, 0.f, 1.f),
                                                                               _size.x, 0.f, _size.y);
      _meshBuilder->Sync(_drawPointHolder.points());
      view->SetMesh(_meshBuilder->mesh());
    } else {
      view->SetPoints(_drawPointHolder.points());
    }
  }
  _onAddPointSuject.OnNext();
}

bool DrawLinePresenter::TouchStart(const zr::Vector3& touchPos) {
  zr::Vector3 hitPoint;
  std::string tag;
  bool isObstacle = false;
  if (!_model.DetectHitPoint(touchPos, hitPoint, tag, isObstacle) || isObstacle) return false;
  // A start on the start point itself still starts the line; the point is
  // just not added twice.
  AddPoint(hitPoint);
  return true;
}

void DrawLinePresenter::TouchMove(const zr::Vector3& touchPos) {
  zr::Vector3 hitPoint;
  std::string tag;
  bool isObstacle = false;
  // Off every touchable surface: wait for the next move that lands on one.
  if (!_model.DetectHitPoint(touchPos, hitPoint, tag, isObstacle)) return;

  View::IDrawLineView* view = _view.get();
  if (!_isObstacle) {
    if (isObstacle) {
      _isObstacle = true;
      _enterObstaclePoint = hitPoint;
      if (view) view->AddObstacleDrawPoint(hitPoint);
    } else {
      AddPoint(hitPoint);
    }
    return;
  }
  // Frozen: only a clear touch close to the entry resumes the line, so it
  // cannot jump across the obstacle.
  if (!isObstacle && (hitPoint - _enterObstaclePoint).sqrMagnitude() <= kReenterSqrDistance) {
    _isObstacle = false;
    AddPoint(hitPoint);
    return;
  }
  if (view) view->AddObstacleDrawPoint(hitPoint);
}

void DrawLinePresenter::TouchEnd(const zr::Vector3& /*touchPos*/) {
  // The release point itself is not part of the line: it may lie inside an
  // obstacle or off the surface.
  if (_drawPointHolder.points().size() < 2) {
    if (View::IDrawLineView* view = _view.get()) view->Dispose();
    return;
  }
  if (View::IDrawLineView* view = _view.get()) view->DrawEnd();
  _onDoneSubject.OnNext();
}

void DrawLinePresenter::Dispose() {
  if (View::IDrawLineView* view = _view.get()) view->Dispose();
}

}  // namespace App::Game::Presenter
