#pragma once
// Turns the engine's first touch into began / moved / ended streams.
// A simple first version; the flick detection and the editor mouse path come
// with the full touch input later.
#include "engine/core/Component.h"
#include "engine/rx/Subject.h"
#include "game/ingame/view/IUserInput.h"

namespace MardleLib::View {

class UserInput : public zr::Component, public App::Game::View::IUserInput {
  ZR_COMPONENT(UserInput)
 public:
  enum class kTouchStatus { None = 0, Began = 1, Moved = 2, End = 3 };

  zr::Observable<App::Game::Const::TouchData> OnTouchBegan() const override {
    return _mTouchBeganSubject.AsObservable();
  }
  zr::Observable<App::Game::Const::TouchData> OnTouchMoved() const override {
    return _mTouchMovedSubject.AsObservable();
  }
  zr::Observable<App::Game::Const::TouchData> OnTouchEnd() const override {
    return _mTouchEndSubject.AsObservable();
  }

  kTouchStatus touchStatus() const { return _mTouchStatus; }

 protected:
  void Update() override;

 private:
  zr::Subject<App::Game::Const::TouchData> _mTouchBeganSubject;
  zr::Subject<App::Game::Const::TouchData> _mTouchMovedSubject;
  zr::Subject<App::Game::Const::TouchData> _mTouchEndSubject;
  kTouchStatus _mTouchStatus = kTouchStatus::None;
  zr::Vector3 _mPosTouchBegan;
  zr::Vector3 _mPosTouchCurrent;
};

}  // namespace MardleLib::View
