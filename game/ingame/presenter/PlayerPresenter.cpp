/*
 * Holds a spawned player object and relays its ride events through subjects. A landing countdown
 * ends in the clear stream unless it is cancelled first, and disposal ends the timer together with
 * the object.
 */
#include "game/ingame/presenter/PlayerPresenter.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/rx/Timer.h"

namespace App::Game::Presenter {

PlayerPresenter::PlayerPresenter(zr::SceneObject& viewObject) : _viewObject(&viewObject) {
  zr::Transform* handle = viewObject.transform().Find("Handle");
  // Without a "Handle" child the player object itself serves as the handle.
  _handle = handle ? &handle->sceneObject() : &viewObject;
  _lastHandlePosition = _handle->transform().position();
}

PlayerPresenter::~PlayerPresenter() { _compositeDisposable.Dispose(); }

zr::Vector3 PlayerPresenter::HandlePosition() const {
  // The last known place once the object is gone, so a line can still start.
  if (auto* handle = _handle.get()) return handle->transform().position();
  return _lastHandlePosition;
}

void PlayerPresenter::PlayStart(const std::vector<zr::Vector3>& path) { _path = path; }

void PlayerPresenter::StartLandingCountDown(float duration) {
  // At most one countdown runs: a restart drops the earlier timer, even when the new duration is
  // zero.
  CancelCountDown();
  _lastCountDown = duration;
  if (duration <= 0.0f) {
    _clearSubject.OnNext();
    return;
  }
  _countDown = zr::Rx::Timer(duration).Subscribe([this] {
    // Reset before firing, so a subscriber that starts another countdown does not have its new
    // timer handle overwritten.
    _countDown = zr::Disposable();
    _clearSubject.OnNext();
  });
  _compositeDisposable.Add(_countDown);
}

void PlayerPresenter::Rewind(float) { CancelCountDown(); }

void PlayerPresenter::FireLanding() { _landingSubject.OnNext(); }

void PlayerPresenter::FireLandingCancel() {
  CancelCountDown();
  _landingCancelSubject.OnNext();
}

void PlayerPresenter::CancelCountDown() {
  _countDown.Dispose();
  _countDown = zr::Disposable();
}

void PlayerPresenter::Dispose() {
  if (_disposed) return;
  _disposed = true;
  // Must be read before the object is destroyed, since HandlePosition falls back to it afterwards.
  if (auto* handle = _handle.get()) _lastHandlePosition = handle->transform().position();
  if (auto* view = _viewObject.get()) {
    view->SetActive(false);
    zr::Destroy(view);
  }
  _compositeDisposable.Dispose();
}

}  // namespace App::Game::Presenter
