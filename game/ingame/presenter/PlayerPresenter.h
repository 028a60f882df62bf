#pragma once
// The rider's presenter as the stage and the controller see it: it keeps
// the spawned player object, says where its handle is, and raises landing /
// landing cancel / clear / dead when told to (Fire*), so the stage and the
// controller can be driven end to end. A landing countdown of 0 clears at once; a longer one clears when
// its timer runs out unless cancelled.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"
#include "game/ingame/presenter/IPlayerPresenter.h"

namespace App::Game::Presenter {

class PlayerPresenter final : public IPlayerPresenter {
 public:
  // viewObject: the spawned player; its child "Handle" (or itself) is the
  // handle.
  explicit PlayerPresenter(zr::SceneObject& viewObject);
  ~PlayerPresenter() override;

  zr::Observable<zr::Unit> ObservableOnLanding() const override { return _landingSubject.AsObservable(); }
  zr::Observable<zr::Unit> ObservableOnLandingCancel() const override {
    return _landingCancelSubject.AsObservable();
  }
  zr::Observable<zr::Unit> ObservableOnClear() const override { return _clearSubject.AsObservable(); }
  zr::Observable<zr::Unit> ObservableOnDead() const override { return _deadSubject.AsObservable(); }

  zr::Vector3 HandlePosition() const override;
  zr::Ref<zr::SceneObject> CameraFollowed() const override { return _handle; }
  void SetNeedWallFall(bool flg) override { _needWallFall = flg; }
  void SetIsImmortal(bool flg) override { _isImmortal = flg; }
  void DrawStart() override {}
  void PlayStart(const std::vector<zr::Vector3>& path) override;
  void StartLandingCountDown(float duration) override;
  void Clear() override { _isClear = true; }
  void Rewind(float duration) override;
  void Dispose() override;

  // Happenings of the ride, raised by hand until the real rider reports them.
  void FireLanding();
  // Leaving the goal also stops a running countdown.
  void FireLandingCancel();
  void FireClear() { _clearSubject.OnNext(); }
  void FireDead() { _deadSubject.OnNext(); }

  bool needWallFall() const { return _needWallFall; }
  bool isImmortal() const { return _isImmortal; }
  bool isClear() const { return _isClear; }
  bool isDisposed() const { return _disposed; }
  bool isCountingDown() const { return !_countDown.IsDisposed(); }
  float lastCountDown() const { return _lastCountDown; }
  const std::vector<zr::Vector3>& path() const { return _path; }
  const zr::Ref<zr::SceneObject>& viewObject() const { return _viewObject; }

 private:
  void CancelCountDown();

  zr::Subject<zr::Unit> _landingSubject;
  zr::Subject<zr::Unit> _landingCancelSubject;
  zr::Subject<zr::Unit> _clearSubject;
  zr::Subject<zr::Unit> _deadSubject;
  zr::Ref<zr::SceneObject> _viewObject;
  zr::Ref<zr::SceneObject> _handle;
  zr::Vector3 _lastHandlePosition;
  std::vector<zr::Vector3> _path;
  zr::Disposable _countDown;
  zr::CompositeDisposable _compositeDisposable;
  float _lastCountDown = -1.0f;
  bool _needWallFall = false;
  bool _isImmortal = false;
  bool _isClear = false;
  bool _disposed = false;
};

}  // namespace App::Game::Presenter
