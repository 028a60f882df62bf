#pragma once
// A start that travels to and fro along a path while the rider waits on it.
// The player is spawned as a child of the start, so he goes where it goes; it
// halts where it is when a line is begun (the line starts at the handle as it
// is then) and sets off again once a rewind has put a fresh rider on it.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/ingame/view/IStageObjectView.h"

namespace MardleLib {
class AbstractPathProvider;
class MoveAlongPositionsController;
}  // namespace MardleLib

namespace App::Game::View {

class MovingStartView : public zr::Component, public IStageObjectView {
  ZR_COMPONENT(MovingStartView)
 public:
  void Fields(zr::FieldVisitor& f) override;

  void OnHitHuman(IHumanBlowAwayView*, const zr::Vector3&) override {}
  void DrawStart() override;
  void PlayStart() override {}
  void Rewind(float) override {}
  void DidRewind() override;
  void Clear() override;
  void GameOver() override {}

  // Whether the start is travelling now.
  bool IsMoving() const;

  // The path the start travels (outside the start, so its points stay put).
  zr::Ref<MardleLib::AbstractPathProvider> _path;
  // The mover on the start's own object.
  zr::Ref<MardleLib::MoveAlongPositionsController> _mover;

 protected:
  void Start() override;

 private:
  bool _halted = false;
};

}  // namespace App::Game::View
