/*
 * Sends objects along a list of points and brings them back for the next attempt. PlayStart kills
 * a rewind tween that may still run, fetches the points anew and hands them to the controller;
 * Rewind stops the controller and keeps the handle of the tween to the first point, so the next
 * PlayStart can kill it. Both classes share StartPath and StopAndReturn, which accept a null
 * controller. With _AlwaysMove set, a MoveTrapView sets off in Start and ignores PlayStart and
 * Rewind.
 */
#include "game/ingame/view/trap/MoveTrapViews.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/tween/TransformTweens.h"
#include "game/util/MoveAlongPositionsController.h"
#include "game/util/PathSources.h"

namespace App::Game::View {

void StartPath(MardleLib::MoveAlongPositionsController* mover, const std::vector<zr::Vector3>& path) {
  if (!mover) return;
  mover->SetPositions(path);
  mover->Play();
}

zr::TweenHandle StopAndReturn(MardleLib::MoveAlongPositionsController* mover,
                              const std::vector<zr::Vector3>& path, float duration) {
  if (!mover) return {};
  // The controller stops before the tween begins, or both would move the same object. With an
  // empty path the object stays where it stopped and the caller gets an empty handle.
  mover->Stop();
  if (path.empty()) return {};
  return zr::DOMove(mover->transform(), path.front(), duration);
}

// ------------------------------------------------------------------ block

void MoveBlockTrapView::Fields(zr::FieldVisitor& f) {
  f("_moveController", _moveController);
  f("_pathGenerator", _pathGenerator);
}

void MoveBlockTrapView::PlayStart() {
  _rewindTween.Kill();
  if (!_moveController) {
    zr::Log::Warning("MoveBlockTrapView '" + sceneObject().name() + "': no _moveController; it stays put");
    return;
  }
  _path = _pathGenerator ? _pathGenerator->GetPoints() : std::vector<zr::Vector3>{};
  StartPath(_moveController.get(), _path);
}

void MoveBlockTrapView::Rewind(float duration) {
  // Points held from the last PlayStart are reused, so the glide ends where that run began; the
  // generator is asked only when none are held.
  if (_path.empty() && _pathGenerator) _path = _pathGenerator->GetPoints();
  _rewindTween = StopAndReturn(_moveController.get(), _path, duration);
}

// ------------------------------------------------------------------ trap

void MoveTrapView::Fields(zr::FieldVisitor& f) {
  f("_AlwaysMove", _AlwaysMove);
  f("_ForseFall", _ForseFall);
  f("_ForseDead", _ForseDead);
  f("_DeadType", _DeadType);
  f("_moveController", _moveController);
  f("_pathProvider", _pathProvider);
}

std::vector<zr::Vector3> MoveTrapView::Path() const {
  return _pathProvider ? _pathProvider->GetPath() : std::vector<zr::Vector3>{};
}

void MoveTrapView::Start() {
  if (!_moveController)
    zr::Log::Warning("MoveTrapView '" + sceneObject().name() + "': no _moveController; it stays put");
  if (!_AlwaysMove) return;
  _path = Path();
  StartPath(_moveController.get(), _path);
}

void MoveTrapView::PlayStart() {
  if (_AlwaysMove) return;
  _rewindTween.Kill();
  _path = Path();
  StartPath(_moveController.get(), _path);
}

void MoveTrapView::Rewind(float duration) {
  if (_AlwaysMove) return;
  if (_path.empty()) _path = Path();
  _rewindTween = StopAndReturn(_moveController.get(), _path, duration);
}

}  // namespace App::Game::View
