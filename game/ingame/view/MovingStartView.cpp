/*
 * Runs a mover along a path from Start on, and pauses or resumes it as the attempt's lifecycle
 * calls arrive. The halted flag carries a pause across Start, whichever comes first.
 */
#include "game/ingame/view/MovingStartView.h"

#include "engine/log/Log.h"
#include "game/util/MoveAlongPositionsController.h"
#include "game/util/PathSources.h"

namespace App::Game::View {

void MovingStartView::Fields(zr::FieldVisitor& f) {
  f("_path", _path);
  f("_mover", _mover);
}

void MovingStartView::Start() {
  auto* mover = _mover.get();
  auto* path = _path.get();
  if (!mover || !path) {
    zr::Log::Warning("MovingStartView: '" + sceneObject().name() +
                     "' needs '_path' and '_mover'; it stays put");
    return;
  }
  const auto points = path->GetPath();
  // Travel needs two distinct ends, so a path of one point or none leaves the mover without
  // positions.
  if (points.size() < 2) {
    zr::Log::Warning("MovingStartView: the path of '" + sceneObject().name() +
                     "' has fewer than two points; it stays put");
    return;
  }
  mover->SetPositions(points);
  // A line may already have been begun before Start ran; the mover then gets its positions but
  // does not set off.
  if (!_halted) mover->Play();
}

bool MovingStartView::IsMoving() const {
  auto* mover = _mover.get();
  return mover && mover->isPlaying();
}

void MovingStartView::DrawStart() {
  _halted = true;
  if (auto* mover = _mover.get()) mover->Pause();
}

void MovingStartView::DidRewind() {
  _halted = false;
  // Without positions Start gave up on the path, so there is no travel to resume.
  if (auto* mover = _mover.get(); mover && mover->hasPositions()) mover->Resume();
}

void MovingStartView::Clear() {
  _halted = true;
  if (auto* mover = _mover.get()) mover->Pause();
}

}  // namespace App::Game::View
