#pragma once
// Every stage object that reacts to the attempt's lifecycle (traps, hazard
// surfaces, moving blocks, goals) implements this; the stage view gathers
// them when the stage starts and fans the lifecycle out to them.
#include "engine/math/Vector3.h"

namespace App::Game::View {

class IHumanBlowAwayView;

class IStageObjectView {
 public:
  virtual ~IStageObjectView() = default;

  // The rider's body touched this object at hitPoint.
  virtual void OnHitHuman(IHumanBlowAwayView* blowAwayView, const zr::Vector3& hitPoint) = 0;
  // The player started drawing a line.
  virtual void DrawStart() = 0;
  // The line is finished and the ride starts.
  virtual void PlayStart() = 0;
  // Go back to the play-start state over `duration` seconds.
  virtual void Rewind(float duration) = 0;
  // Be exactly in the play-start state.
  virtual void DidRewind() = 0;
  virtual void Clear() = 0;
  virtual void GameOver() = 0;
};

}  // namespace App::Game::View
