#pragma once
// Starts a looping animator state at a random point of its cycle (float
// "CycleOffset"), so riders side by side do not swing in step.
#include "engine/animation/StateMachineBehaviour.h"

namespace App::Game::View {

class CycleSetter final : public zr::StateMachineBehaviour {
 public:
  static constexpr const char* kParameter = "CycleOffset";
  void OnStateEnter(zr::Animator& animator, const zr::AnimatorStateInfo&, int) override;
};

}  // namespace App::Game::View
