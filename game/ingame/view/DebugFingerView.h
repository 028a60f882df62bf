#pragma once
// On-screen finger marker for screen recordings. A first version that only
// remembers where the finger is; the cursor looks come with the debug panel.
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
