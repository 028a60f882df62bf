/*
 * Polls the first touch once per frame and turns its phase into began, moved and end events
 * carrying the position and whether the finger is over the interface. The status remembered
 * between frames ties them together: moved and end are sent only after a began was seen.
 */
#include "game/util/UserInput.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace MardleLib::View {

using App::Game::Const::TouchData;

void UserInput::Update() {
  // No finger down: forget the touch without an end event.
  if (zr::Input::touchCount() <= 0) {
    _mTouchStatus = kTouchStatus::None;
    return;
  }
  const zr::Touch touch = zr::Input::GetTouch(0);
  const bool onInterface = zr::EventSystem::IsPointerOverGameObject(touch.fingerId);
  _mPosTouchCurrent = zr::Vector3(touch.position.x, touch.position.y, 0.f);
  const TouchData data(_mPosTouchCurrent, onInterface);

  if (touch.phase == zr::TouchPhase::Began) {
    _mTouchStatus = kTouchStatus::Began;
    _mPosTouchBegan = _mPosTouchCurrent;
    _mTouchBeganSubject.OnNext(data);
    return;
  }
  const bool touching = _mTouchStatus == kTouchStatus::Began || _mTouchStatus == kTouchStatus::Moved;
  if ((touch.phase == zr::TouchPhase::Ended || touch.phase == zr::TouchPhase::Canceled) && touching) {
    _mTouchStatus = kTouchStatus::End;
    _mTouchEndSubject.OnNext(data);
    return;
  }
  // The phase is not checked here, so a finger resting still also sends a moved event each frame.
  if (touching) {
    _mTouchStatus = kTouchStatus::Moved;
    _mTouchMovedSubject.OnNext(data);
  }
}

}  // namespace MardleLib::View
