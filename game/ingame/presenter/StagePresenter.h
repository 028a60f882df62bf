#pragma once
// Sits between the in-game controller and one spawned stage: pushes the
// attempt's lifecycle to the stage view (which fans it out to every stage
// object) and to the current player, and turns the player's happenings into
// the stage-level streams. Once cleared, it ignores the player's landing,
// landing cancel and death for the rest of the scene's life.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "game/ingame/presenter/IStagePresenter.h"

namespace App::Game::View {
class IStageView;
}

namespace App::Game::Presenter {

class StagePresenter final : public IStagePresenter {
 public:
  // Seconds a rewind glides back, and the landing countdown without the
  // immediate-clear switch.
  static constexpr float kRewindDuration = 0.5f;
  static constexpr float kLandingCountDown = 2.0f;

  // The view is normally a component of the spawned stage: it is held
  // weakly, so a destroyed stage turns every call into a no-op.
  explicit StagePresenter(View::IStageView& stageView);
  ~StagePresenter() override;

  zr::Observable<zr::Unit> ObservableOnDead() const override { return _deadSubject.AsObservable(); }
  zr::Observable<zr::Unit> ObservableOnLanding() const override { return _landingSubject.AsObservable(); }
  zr::Observable<zr::Unit> ObservableOnLandingCancel() const override {
    return _landingCancelSubject.AsObservable();
  }
  zr::Observable<zr::Unit> ObservableOnClear() const override { return _clearSubject.AsObservable(); }
  zr::Observable<zr::Unit> ObservableOnWillRewind() const override { return _willRewindSubject.AsObservable(); }
  zr::Observable<zr::Unit> ObservableOnDidRewind() const override { return _didRewindSubject.AsObservable(); }

  float FovScale() const override;
  void Setup(const Const::StageData& stageData, bool needImmediateClear) override;
  void DrawStart() override;
  void PlayStart(const std::vector<zr::Vector3>& path) override;
  void Clear() override;
  void GameOver() override;
  void Rewind() override;
  void RewindImmediately() override;
  std::shared_ptr<IPlayerPresenter> DispatchPlayer(Dispatcher::PlayerDispatcher& dispatcher,
                                                   Const::kPlayerType playerType, bool needWallFall,
                                                   bool isImmortal, bool useJailbreakSkin) override;

  void Dispose();

  // The current player (null before the first dispatch).
  const std::shared_ptr<IPlayerPresenter>& playerPresenter() const { return _playerPresenter; }
  bool isClear() const { return _isClear; }

 private:
  View::IStageView* ViewOrNull() const { return _view.get(); }
  void DidRewindStep();

  zr::Subject<zr::Unit> _deadSubject;
  zr::Subject<zr::Unit> _landingSubject;
  zr::Subject<zr::Unit> _landingCancelSubject;
  zr::Subject<zr::Unit> _clearSubject;
  zr::Subject<zr::Unit> _willRewindSubject;
  zr::Subject<zr::Unit> _didRewindSubject;
  // Watched through the component's life token.
  zr::Ref<View::IStageView> _view;
  std::shared_ptr<IPlayerPresenter> _playerPresenter;
  zr::CompositeDisposable _compositeDisposable;
  bool _needImmediateClear = false;
  bool _isClear = false;
};

}  // namespace App::Game::Presenter
