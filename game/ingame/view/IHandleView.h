#pragma once
// What the player presenter needs of the handle the rider hangs from: start
// riding a path, glide back, and the two happenings that make the rider let
// go (the end of the line, an impossible route).
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace App::Game::View {

class IHandleView {
 public:
  virtual ~IHandleView() = default;
  virtual zr::Observable<zr::Unit> ObservableOnImpossibleRoute() const = 0;
  virtual zr::Observable<zr::Unit> ObservableOnReached() const = 0;
  virtual void PlayStart(const std::vector<zr::Vector3>& path) = 0;
  virtual void Rewind(float duration) = 0;
  // World velocity the handle rides at now (zero when it does not ride).
  virtual zr::Vector3 RideVelocity() const = 0;
};

}  // namespace App::Game::View
