#pragma once
// Finger marker for screen recordings: remembers where the finger is and
// whether it touches; it draws nothing itself.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace App::Game::View {

class DebugFingerView : public zr::Component {
  ZR_COMPONENT(DebugFingerView)
 public:
  void Touch(const zr::Vector3& touchPosition) {
    _position = touchPosition;
    _touching = true;
  }
  void TouchEnd() { _touching = false; }

  bool touching() const { return _touching; }
  const zr::Vector3& position() const { return _position; }

 private:
  zr::Vector3 _position;
  bool _touching = false;
};

}  // namespace App::Game::View
