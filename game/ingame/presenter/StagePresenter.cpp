/*
 * Stands between the in-game controller and one stage: lifecycle calls fan out to the stage view
 * and the current player, and the player's events come back filtered and are sent on as the
 * stage's own. DispatchPlayer makes the player and wires those events, so it has to run before a
 * ride can start. Once the clear has come, later landings, cancels and deaths are dropped.
 * Subscriptions and the rewind timer capture this object, so they sit in one disposable that the
 * destructor ends.
 */
#include "game/ingame/presenter/StagePresenter.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/rx/Timer.h"
#include "game/ingame/dispatcher/PlayerDispatcher.h"
#include "game/ingame/presenter/IPlayerPresenter.h"
#include "game/ingame/view/IStageView.h"
#include "game/ingame/view/MovingStartView.h"

namespace App::Game::Presenter {

StagePresenter::StagePresenter(View::IStageView& stageView) {
  // The ref needs the engine object to follow its lifetime and the interface pointer to call
  // through, hence the cast across. If it fails, _view stays unset and the calls below skip the
  // view.
  if (auto* owner = dynamic_cast<zr::Object*>(&stageView))
    _view = zr::Ref<View::IStageView>(owner, &stageView);
  else
    zr::Log::Error("StagePresenter: the stage view is not a component; the stage will not be driven");
}

StagePresenter::~StagePresenter() { Dispose(); }

float StagePresenter::FovScale() const {
  auto* view = ViewOrNull();
  return view ? view->FovScale() : 1.0f;
}

void StagePresenter::Setup(const Const::StageData&, bool needImmediateClear) {
  // The stage data itself is not kept: the stage's look already follows the
  // playing state.
  _needImmediateClear = needImmediateClear;
}

void StagePresenter::DrawStart() {
  if (auto* view = ViewOrNull()) view->DrawStart();
  if (_playerPresenter) _playerPresenter->DrawStart();
}

void StagePresenter::PlayStart(const std::vector<zr::Vector3>& path) {
  if (auto* view = ViewOrNull()) view->PlayStart();
  if (_playerPresenter) _playerPresenter->PlayStart(path);
}

void StagePresenter::Clear() {
  if (_playerPresenter) _playerPresenter->Clear();
  if (auto* view = ViewOrNull()) view->Clear();
}

void StagePresenter::GameOver() {
  if (auto* view = ViewOrNull()) view->GameOver();
}

void StagePresenter::Rewind() {
  // Subscribers hear this before anything moves. The player's own Rewind then sends a landing
  // cancel, which also passes through here unless the stage is cleared.
  _willRewindSubject.OnNext();
  if (auto* view = ViewOrNull()) view->Rewind(kRewindDuration);
  if (_playerPresenter) _playerPresenter->Rewind(kRewindDuration);
  _compositeDisposable.Add(zr::Rx::Timer(kRewindDuration).Subscribe([this] { DidRewindStep(); }));
}

void StagePresenter::DidRewindStep() {
  if (auto* view = ViewOrNull()) view->DidRewind();
  // The player goes before the event: a subscriber may dispatch the next player in reply, and
  // disposing afterwards would remove the new one.
  if (_playerPresenter) _playerPresenter->Dispose();
  _didRewindSubject.OnNext();
}

void StagePresenter::RewindImmediately() {
  if (auto* view = ViewOrNull()) view->DidRewind();
  if (_playerPresenter) _playerPresenter->Dispose();
}

std::shared_ptr<IPlayerPresenter> StagePresenter::DispatchPlayer(Dispatcher::PlayerDispatcher& dispatcher,
                                                                 Const::kPlayerType playerType, bool needWallFall,
                                                                 bool isImmortal, bool useJailbreakSkin) {
  zr::Vector3 position = zr::Vector3::zero;
  zr::Vector3 forward = zr::Vector3::forward;
  zr::Transform* carrier = nullptr;
  auto* view = ViewOrNull();
  if (zr::Transform* start = view ? view->GetPlayerPositionTransform() : nullptr) {
    position = start->position();
    forward = start->forward();
    // A travelling start carries the rider who waits on it.
    if (start->sceneObject().GetComponent<View::MovingStartView>()) carrier = start;
  } else {
    zr::Log::Warning("StagePresenter: the stage has no player start; the player stands at the origin");
  }

  // Replaces the current player even when the dispatch fails; _playerPresenter is then null and
  // the lifecycle calls skip it.
  _playerPresenter =
      dispatcher.Dispatch(playerType, position, forward, needWallFall, isImmortal, useJailbreakSkin, carrier);
  if (!_playerPresenter) return nullptr;

  _compositeDisposable.Add(_playerPresenter->ObservableOnLanding().Subscribe([this] {
    if (_isClear) return;
    // The order matters for an immediate clear: with 0 seconds the clear fires inside
    // StartLandingCountDown, so the landing event and the view's countdown start must already be
    // out.
    _landingSubject.OnNext();
    if (auto* v = ViewOrNull()) v->CountDownStart();
    if (_playerPresenter) _playerPresenter->StartLandingCountDown(_needImmediateClear ? 0.0f : kLandingCountDown);
  }));
  _compositeDisposable.Add(_playerPresenter->ObservableOnLandingCancel().Subscribe([this] {
    if (_isClear) return;
    if (auto* v = ViewOrNull()) v->CountDownStop();
    _landingCancelSubject.OnNext();
  }));
  _compositeDisposable.Add(_playerPresenter->ObservableOnClear().Subscribe([this] {
    // Set before the event, so a death or landing cancel raised while subscribers react is already
    // dropped.
    _isClear = true;
    _clearSubject.OnNext();
  }));
  _compositeDisposable.Add(_playerPresenter->ObservableOnDead().Subscribe([this] {
    if (_isClear) return;
    _deadSubject.OnNext();
  }));
  return _playerPresenter;
}

void StagePresenter::Dispose() { _compositeDisposable.Dispose(); }

}  // namespace App::Game::Presenter
