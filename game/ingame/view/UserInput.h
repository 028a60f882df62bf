#pragma once
// Turns the pointer into the game's touch streams, once per frame: began,
// moved (every frame while the finger is down, moved or not), ended, and a
// flick when the release lands more than a pixel from where the touch began.
//
// On every player the engine's first touch is the pointer (the mouse stands
// in for finger 0 on desktop); in the macOS editor the left mouse button is.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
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
  zr::Observable<App::Game::Const::FlickData> OnFlick() const override {
    return _mFlickSubject.AsObservable();
  }

  kTouchStatus touchStatus() const { return _mTouchStatus; }

 protected:
  void Update() override;

 private:
  void UpdateTouch();
  void UpdateEditorMouse();
  void Began(bool onInterface);
  void Moved(bool onInterface);
  void Ended(bool onInterface);
  bool IsTouching() const {
    return _mTouchStatus == kTouchStatus::Began || _mTouchStatus == kTouchStatus::Moved;
  }

  zr::Subject<App::Game::Const::TouchData> _mTouchBeganSubject;
  zr::Subject<App::Game::Const::TouchData> _mTouchMovedSubject;
  zr::Subject<App::Game::Const::TouchData> _mTouchEndSubject;
  zr::Subject<App::Game::Const::FlickData> _mFlickSubject;
  kTouchStatus _mTouchStatus = kTouchStatus::None;
  zr::Vector3 _mPosTouchBegan;
  zr::Vector3 _mPosTouchCurrent;
};

}  // namespace MardleLib::View
