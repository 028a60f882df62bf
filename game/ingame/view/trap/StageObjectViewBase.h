#pragma once
// The attempt's lifecycle calls a stage object may ignore: a trap overrides
// the few it reacts to.
#include "game/ingame/view/IStageObjectView.h"

namespace App::Game::View {

class StageObjectViewBase : public IStageObjectView {
 public:
  void OnHitHuman(IHumanBlowAwayView*, const zr::Vector3&) override {}
  void DrawStart() override {}
  void PlayStart() override {}
  void Rewind(float) override {}
  void DidRewind() override {}
  void Clear() override {}
  void GameOver() override {}
};

// Names a trap's happening in the trace (`{"event":"trap","what":...}`).
void TraceTrap(const char* what, const zr::Component& trap);

}  // namespace App::Game::View
