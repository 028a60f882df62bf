#pragma once
// One drawn line, fed by the in-game controller with the touches of one finger.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace App::Game::Presenter {

class IDrawLinePresenter {
 public:
  virtual ~IDrawLinePresenter() = default;
  // Fires once per finished line, from inside TouchEnd.
  virtual zr::Observable<zr::Unit> ObservableDone() const = 0;
  // Fires after every accepted point.
  virtual zr::Observable<zr::Unit> ObservableAddPoint() const = 0;
  // A copy of the points, start point first.
  virtual std::vector<zr::Vector3> GetPath() const = 0;
  // Clears the points, then adds `point`.
  virtual void AddStartPoint(const zr::Vector3& point) = 0;
  // Whether this touch starts a line.
  virtual bool TouchStart(const zr::Vector3& touchPos) = 0;
  virtual void TouchMove(const zr::Vector3& touchPos) = 0;
  virtual void TouchEnd(const zr::Vector3& touchPos) = 0;
  // Removes the line.
  virtual void Dispose() = 0;
};

}  // namespace App::Game::Presenter
