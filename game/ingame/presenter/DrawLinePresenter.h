#pragma once
// One drawn line. Each touch is cast from the main camera onto the
// "Touchable" surfaces; accepted hits become the line's points and its view
// follows (a ribbon mesh or a polyline, as the view asks). The line refuses
// to pass through anything tagged "Obstacle": once the finger crosses one the
// line freezes, the view marks the blocked stretch, and drawing resumes only
// when the finger comes back clear near where it went in.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/rx/Subject.h"
#include "game/ingame/model/DrawLineModel.h"
#include "game/ingame/model/DrawPointHolder.h"
#include "game/ingame/presenter/IDrawLinePresenter.h"
#include "game/ingame/view/IDrawLineView.h"

namespace MardleLib {
class ReferencePointsMeshBuilder;
}

namespace App::Game::Presenter {

class DrawLinePresenter : public IDrawLinePresenter {
 public:
  // `size`: the line's cross-section, x = width, y = depth.
  DrawLinePresenter(zr::Ref<View::IDrawLineView> drawLineView, const zr::Vector2& size);
  ~DrawLinePresenter() override;

  zr::Observable<zr::Unit> ObservableDone() const override { return _onDoneSubject.AsObservable(); }
  zr::Observable<zr::Unit> ObservableAddPoint() const override { return _onAddPointSuject.AsObservable(); }
  std::vector<zr::Vector3> GetPath() const override { return _drawPointHolder.GetPoints(); }
  void AddStartPoint(const zr::Vector3& point) override;
  bool TouchStart(const zr::Vector3& touchPos) override;
  void TouchMove(const zr::Vector3& touchPos) override;
  void TouchEnd(const zr::Vector3& touchPos) override;
  void Dispose() override;

  bool isObstacle() const { return _isObstacle; }

  // How far the touch ray reaches into the stage (world units).
  static constexpr float kRayDistance = 30.f;
  // Coming back clear within this squared distance of where the finger
  // entered an obstacle resumes the line (about 0.316 units).
  static constexpr float kReenterSqrDistance = 0.1f;

 private:
  void AddPoint(const zr::Vector3& point);

  zr::Subject<zr::Unit> _onDoneSubject;
  zr::Subject<zr::Unit> _onAddPointSuject;
  zr::Vector2 _size;
  Model::DrawLineModel _model;
  zr::Ref<View::IDrawLineView> _view;
  Model::DrawPointHolder _drawPointHolder;
  bool _isObstacle = false;
  zr::Vector3 _enterObstaclePoint;
  // Grows the ribbon one segment per point instead of rebuilding it; made
  // the first time a mesh view needs it.
  std::unique_ptr<MardleLib::ReferencePointsMeshBuilder> _meshBuilder;
};

}  // namespace App::Game::Presenter
