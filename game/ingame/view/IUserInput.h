#pragma once
// The touch streams the in-game controller and the stage flow listen to.
#include "engine/rx/Observable.h"
#include "game/ingame/const/FlickData.h"
#include "game/ingame/const/TouchData.h"

namespace App::Game::View {

class IUserInput {
 public:
  virtual ~IUserInput() = default;
  virtual zr::Observable<Const::TouchData> OnTouchBegan() const = 0;
  virtual zr::Observable<Const::TouchData> OnTouchMoved() const = 0;
  virtual zr::Observable<Const::TouchData> OnTouchEnd() const = 0;
  virtual zr::Observable<Const::FlickData> OnFlick() const = 0;
};

}  // namespace App::Game::View
