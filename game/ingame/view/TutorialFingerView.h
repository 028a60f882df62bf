#pragma once
// The finger that shows a first-time player where to draw. Hidden when
// created; the stage view shows it until the ride starts and after every
// rewind.
#include "engine/core/Component.h"

namespace App::Game::View {

class TutorialFingerView : public zr::Component {
  ZR_COMPONENT(TutorialFingerView)

 public:
  void Show();
  void Hide();

 protected:
  void Awake() override;
};

}  // namespace App::Game::View
