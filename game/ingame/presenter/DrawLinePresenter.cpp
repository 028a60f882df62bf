#include "game/ingame/presenter/DrawLinePresenter.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace App::Game::Presenter {

DrawLinePresenter::DrawLinePresenter(zr::Ref<View::IDrawLineView> view, const zr::Vector2& size)
    : _size(size), _view(std::move(view)) {}

void DrawLinePresenter::AddStartPoint(const zr::Vector3& point) {
  _points.clear();
  _points.push_back(point);
}

bool DrawLinePresenter::DetectHitPoint(const zr::Vector3& touchPos, zr::Vector3& hitPoint, bool& isObstacle) const {
  isObstacle = false;
  zr::Camera* camera = zr::Camera::main();
  if (!camera) return false;
  const zr::Ray ray = camera->ScreenPointToRay(touchPos);
  zr::RaycastHit hit;
  // Obstacles block the finger whatever their layer.
  if (zr::Physics::Raycast(ray, hit, kRayDistance)) {
    if (auto* object = hit.sceneObject(); object && object->tag() == "Obstacle") {
      isObstacle = true;
      return false;
    }
  }
  if (!zr::Physics::Raycast(ray, hit, kRayDistance, zr::LayerMask::GetMask({"Touchable"}))) return false;
  hitPoint = hit.point;
  return true;
}

void DrawLinePresenter::AddPoint(const zr::Vector3& point) {
  if (!_points.empty() && (point - _points.back()).magnitude() < kMinSpacing) return;
  _points.push_back(point);
  if (auto* view = _view.get()) view->SetPoints(_points);
  _onAddPointSuject.OnNext();
}

bool DrawLinePresenter::TouchStart(const zr::Vector3& touchPos) {
  zr::Vector3 point;
  bool isObstacle = false;
  // The touch only has to land on a touchable surface; points come as the
  // finger moves.
  if (!DetectHitPoint(touchPos, point, isObstacle)) return false;
  _isObstacle = false;
  return true;
}

void DrawLinePresenter::TouchMove(const zr::Vector3& touchPos) {
  zr::Vector3 point;
  // The line stays frozen while the finger is over an obstacle and picks up
  // again where the finger leaves it.
  if (!DetectHitPoint(touchPos, point, _isObstacle)) return;
  AddPoint(point);
}

void DrawLinePresenter::TouchEnd(const zr::Vector3& touchPos) {
  TouchMove(touchPos);
  // The start point plus at least one drawn point make a ride.
  if (_points.size() < 2) {
    Dispose();
    return;
  }
  if (auto* view = _view.get()) view->DrawEnd();
  _onDoneSubject.OnNext();
}

void DrawLinePresenter::Dispose() {
  if (auto* view = _view.get()) view->Dispose();
  _view = nullptr;
}

}  // namespace App::Game::Presenter
