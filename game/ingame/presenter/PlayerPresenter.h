#pragma once
// Drives one attempt's rider: judges every contact of his body (ignore, let
// go, damage, die, land on the goal), keeps whether he has fallen, landed or
// died, runs the landing countdown, and reports landing, landing cancel,
// clear and death to the stage. Lifecycle calls go on to the handle and the
// body.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "game/ingame/const/CollisionHitData.h"
#include "game/ingame/const/DeadType.h"
#include "game/ingame/presenter/IPlayerPresenter.h"

namespace App::Game::View {
class IHumanBodyView;
class IHumanDeadView;
class IHumanClearView;
class IHumanBlowAwayView;
class IHumanHitEffectView;
class IHandleView;
class ClearCounterView;
}  // namespace App::Game::View

namespace App::Game::Presenter {

class PlayerPresenter final : public IPlayerPresenter {
 public:
  ZR_ENUM_IN_CLASS(kStatus, int, None = 0, Landing = 1, Dead = 2)

  // The summed squared speed of the body up to which the rider counts as still.
  static constexpr float kStillSqrSpeed = 6.0f;

  // viewObject: the spawned player. Its views are found on it or below.
  explicit PlayerPresenter(zr::SceneObject& viewObject);
  ~PlayerPresenter() override;

  zr::Observable<zr::Unit> ObservableOnLanding() const override { return _landingSubject.AsObservable(); }
  zr::Observable<zr::Unit> ObservableOnLandingCancel() const override {
    return _landingCancelSubject.AsObservable();
  }
  zr::Observable<zr::Unit> ObservableOnClear() const override { return _clearSubject.AsObservable(); }
  zr::Observable<zr::Unit> ObservableOnDead() const override { return _deadSubject.AsObservable(); }

  zr::Vector3 HandlePosition() const override;
  zr::Ref<zr::SceneObject> CameraFollowed() const override { return _handleObject; }
  void SetNeedWallFall(bool flg) override { _needWallFall = flg; }
  void SetIsImmortal(bool flg) override { _isImmortal = flg; }
  void DrawStart() override {}
  void PlayStart(const std::vector<zr::Vector3>& path) override;
  void StartLandingCountDown(float duration) override;
  void Clear() override;
  void Rewind(float duration) override;
  void Dispose() override;

  // The stillness test of the countdown.
  bool IsStill() const;

  kStatus status() const { return _status; }
  bool isFall() const { return _isFall; }
  int deadCount() const { return _deadCount; }
  bool needWallFall() const { return _needWallFall; }
  bool isImmortal() const { return _isImmortal; }
  bool isClear() const { return _isClear; }
  bool isDisposed() const { return _disposed; }
  const zr::Ref<zr::SceneObject>& viewObject() const { return _viewObject; }

 private:
  void OnHit(const Const::CollisionHitData& hit);
  void Fall();
  void Damage();
  void Dead(Const::kDeadType deadType);
  void Landing();
  void CancelLanding();

  zr::Subject<zr::Unit> _landingSubject;
  zr::Subject<zr::Unit> _landingCancelSubject;
  zr::Subject<zr::Unit> _clearSubject;
  zr::Subject<zr::Unit> _deadSubject;
  zr::CompositeDisposable _compositeDisposable;
  zr::Ref<zr::SceneObject> _viewObject;
  // Views live on the player object; each is looked up through its object so
  // a view destroyed early reads as missing.
  View::IHumanBodyView* BodyView() const;
  View::IHumanDeadView* DeadView() const;
  View::IHumanClearView* ClearView() const;
  View::IHumanBlowAwayView* BlowAwayView() const;
  View::IHumanHitEffectView* HitEffectView() const;
  View::IHandleView* HandleView() const;
  View::ClearCounterView* ClearCounter() const;
  zr::Ref<zr::Component> _bodyView;
  zr::Ref<zr::Component> _deadView;
  zr::Ref<zr::Component> _clearView;
  zr::Ref<zr::Component> _blowAwayView;
  zr::Ref<zr::Component> _hitEffectView;
  zr::Ref<zr::Component> _handleView;
  zr::Ref<zr::Component> _clearCounterView;
  zr::Ref<zr::SceneObject> _handleObject;
  zr::Vector3 _lastHandlePosition;
  kStatus _status = kStatus::None;
  bool _isFall = false;
  int _deadCount = 0;
  bool _needWallFall = false;
  bool _isImmortal = false;
  bool _isClear = false;
  bool _disposed = false;
};

}  // namespace App::Game::Presenter
