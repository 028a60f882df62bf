#pragma once
// A first, simple line presenter: points where the touch ray meets a
// "Touchable" surface, a minimum spacing, and a freeze while the finger is
// over an "Obstacle". The real one (ray model, mesh, obstacle stretch) comes
// with the touch input and line mesh later.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/rx/Subject.h"
#include "game/ingame/presenter/IDrawLinePresenter.h"
#include "game/ingame/view/IDrawLineView.h"

namespace App::Game::Presenter {

class DrawLinePresenter : public IDrawLinePresenter {
 public:
  DrawLinePresenter(zr::Ref<View::IDrawLineView> view, const zr::Vector2& size);
  ~DrawLinePresenter() override = default;

  zr::Observable<zr::Unit> ObservableDone() const override { return _onDoneSubject.AsObservable(); }
  zr::Observable<zr::Unit> ObservableAddPoint() const override { return _onAddPointSuject.AsObservable(); }
  std::vector<zr::Vector3> GetPath() const override { return _points; }
  void AddStartPoint(const zr::Vector3& point) override;
  bool TouchStart(const zr::Vector3& touchPos) override;
  void TouchMove(const zr::Vector3& touchPos) override;
  void TouchEnd(const zr::Vector3& touchPos) override;
  void Dispose() override;

  // Closer points than this (world units) are not added.
  static constexpr float kMinSpacing = 0.1f;
  static constexpr float kRayDistance = 100.f;

 private:
  // Where the touch ray meets a touchable surface; false when it meets
  // nothing or an obstacle.
  bool DetectHitPoint(const zr::Vector3& touchPos, zr::Vector3& hitPoint, bool& isObstacle) const;
  void AddPoint(const zr::Vector3& point);

  zr::Subject<zr::Unit> _onDoneSubject;
  zr::Subject<zr::Unit> _onAddPointSuject;
  zr::Vector2 _size;
  zr::Ref<View::IDrawLineView> _view;
  std::vector<zr::Vector3> _points;
  bool _isObstacle = false;
};

}  // namespace App::Game::Presenter
