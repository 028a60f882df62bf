/*
 * Polls the pointer each frame and turns it into touch and flick events through a small state
 * machine. Update picks touch or editor mouse as the source; both store the current position first
 * and then call Began, Moved or Ended, which read it from the shared field. The status decides
 * which events may go out, and the position saved at Began is what the flick is measured from.
 */
#include "game/ingame/view/UserInput.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/EventSystem.h"

namespace MardleLib::View {

using App::Game::Const::FlickData;
using App::Game::Const::FlickStatus;
using App::Game::Const::TouchData;

void UserInput::Update() {
  if (zr::Application::platform() == zr::RuntimePlatform::OSXEditor)
    UpdateEditorMouse();
  else
    UpdateTouch();
}

void UserInput::UpdateTouch() {
  // The finger vanished: forget the touch without an end event.
  if (zr::Input::touchCount() <= 0) {
    _mTouchStatus = kTouchStatus::None;
    return;
  }
  const zr::Touch touch = zr::Input::GetTouch(0);
  const bool onInterface = zr::EventSystem::IsPointerOverGameObject(touch.fingerId);
  _mPosTouchCurrent = zr::Vector3(touch.position.x, touch.position.y, 0.f);
  switch (touch.phase) {
    case zr::TouchPhase::Began:
      Began(onInterface);
      break;
    case zr::TouchPhase::Ended:
      // A release with no touch under way goes to Moved, which then sends nothing.
      if (IsTouching())
        Ended(onInterface);
      else
        Moved(onInterface);
      break;
    default:
      // Moved, stationary and cancelled alike: a cancelled touch reports a
      // move and then simply disappears.
      Moved(onInterface);
      break;
  }
}

void UserInput::UpdateEditorMouse() {
  // Without an event system the frame is skipped and the touch status stays as it was.
  if (!zr::EventSystem::installed()) return;
  const bool onInterface = zr::EventSystem::IsPointerOverGameObject();
  const zr::Vector2 mouse = zr::Input::mousePosition();
  _mPosTouchCurrent = zr::Vector3(mouse.x, mouse.y, 0.f);
  if (zr::Input::GetMouseButtonDown(0)) {
    Began(onInterface);
  } else if (zr::Input::GetMouseButtonUp(0)) {
    if (IsTouching())
      Ended(onInterface);
    else
      Moved(onInterface);
  } else {
    Moved(onInterface);
  }
}

void UserInput::Began(bool onInterface) {
  // A second began without a release in between continues the touch.
  if (_mTouchStatus == kTouchStatus::Began) {
    Moved(onInterface);
    return;
  }
  _mPosTouchBegan = _mPosTouchCurrent;
  _mTouchBeganSubject.OnNext(TouchData(_mPosTouchCurrent, onInterface));
  // Set after the event, so subscribers still see the previous status while handling it.
  _mTouchStatus = kTouchStatus::Began;
}

void UserInput::Moved(bool onInterface) {
  if (!IsTouching()) return;
  _mTouchMovedSubject.OnNext(TouchData(_mPosTouchCurrent, onInterface));
  _mTouchStatus = kTouchStatus::Moved;
}

void UserInput::Ended(bool onInterface) {
  _mTouchEndSubject.OnNext(TouchData(_mPosTouchCurrent, onInterface));
  const float dx = _mPosTouchCurrent.x - _mPosTouchBegan.x;
  const float dy = _mPosTouchCurrent.y - _mPosTouchBegan.y;
  // Each axis is tested alone, so an offset of (1, 1) is no flick. An offset of (3, -5) is
  // vertical and gives Down; equal lengths count as vertical too.
  if (std::fabs(dx) > 1.f || std::fabs(dy) > 1.f) {
    FlickStatus status;
    if (std::fabs(dx) > std::fabs(dy))
      status = dx < 0.f ? FlickStatus::Left : FlickStatus::Right;
    else
      status = dy < 0.f ? FlickStatus::Down : FlickStatus::Up;
    _mFlickSubject.OnNext(FlickData(status, onInterface));
  }
  _mTouchStatus = kTouchStatus::None;
}

}  // namespace MardleLib::View
