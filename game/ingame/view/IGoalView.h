#pragma once
// The goal's countdown ring, started and cancelled by the stage view.
namespace App::Game::View {

class IGoalView {
 public:
  virtual ~IGoalView() = default;
  virtual void CountDownStart() = 0;
  virtual void CountDownCancel() = 0;
};

}  // namespace App::Game::View
