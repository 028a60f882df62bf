#pragma once
// The spine of one attempt at a stage: prepares the stage and the player,
// owns the in-game status, routes touches into the drawn line, starts the
// ride, reacts to death, landing and clear, runs the rewind and reports the
// status and the home button to the stage flow.
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "game/data/StageData.h"
#include "game/ingame/const/TouchData.h"
#include "game/ingame/controller/IInGameController.h"
#include "game/ingame/service/DrawHaptic.h"

namespace App::Game::Service {
class IStageCreator;
}
namespace App::Game::View {
class IUserInput;
class ClearParticlePresenter;
class StageCameraView;
class UIOutGameView;
class DebugFingerView;
}  // namespace App::Game::View
namespace App::Game::Dispatcher {
class PlayerDispatcher;
class StageDispatcher;
class DrawLineDispatcher;
}  // namespace App::Game::Dispatcher
namespace App::Game::Presenter {
class IStagePresenter;
class IDrawLinePresenter;
class IPlayerPresenter;
}  // namespace App::Game::Presenter

namespace App::Game::Controller {

class GameController final : public App::Core::Controller::IInGameController {
 public:
  using kInGameStatus = App::Core::Const::Define::kInGameStatus;
  // How a stage frame number becomes a stage presenter; the stage dispatcher
  // unless a test puts a substitute in.
  using StageDispatch = std::function<std::shared_ptr<Presenter::IStagePresenter>(int stageFrameNo)>;

  // Any collaborator may be missing (a broken scene): its calls are skipped.
  GameController(std::shared_ptr<Service::IStageCreator> stageCreator, zr::Ref<View::IUserInput> userInput,
                 zr::Ref<Dispatcher::PlayerDispatcher> playerDispatcher,
                 zr::Ref<Dispatcher::StageDispatcher> stageDispatcher,
                 zr::Ref<Dispatcher::DrawLineDispatcher> drawLineDispatcher,
                 zr::Ref<View::ClearParticlePresenter> clearParticlePresenter,
                 zr::Ref<View::StageCameraView> stageCameraView, zr::Ref<View::UIOutGameView> uiOutGameView,
                 zr::Ref<View::DebugFingerView> debugFingerView);
  ~GameController() override;

  GameController(const GameController&) = delete;
  GameController& operator=(const GameController&) = delete;

  // The scope's start-up call, once per scene load. `standAlone`: the
  // in-game scene is the only loaded scene, so the stage is prepared here
  // (`standAloneStageNo`, -1 for the first stage) and play starts at once.
  void Start(bool standAlone, int standAloneStageNo = -1);
  // When the scope ends: the pending auto-rewind, then every subscription.
  void Dispose();

  // IInGameController
  const zr::IReadOnlyReactiveProperty<kInGameStatus>& ObservableStatus() const override { return _status; }
  zr::Observable<zr::Unit> ObservableOnHome() const override { return _subjectOnHome.AsObservable(); }
  void Prepare(int stageNo, bool fromRetry, const std::function<void()>& callback) override;
  void DidTransitionIn() override {}
  void PlayStart() override;
  void Skip() override;
  void ChangeSkin() override;

  // The stage's touch handlers, public so a scripted run can drive them.
  void TouchStart(const Const::TouchData& touch);
  void TouchMove(const Const::TouchData& touch);
  void TouchEnd(const Const::TouchData& touch);
  // The overlay's home button.
  void Home();

  void SetStageDispatch(StageDispatch dispatch) { _stageDispatch = std::move(dispatch); }

  kInGameStatus status() const { return _status.Value(); }
  bool isRewinding() const { return _isRewinding; }
  bool hasPendingAutoRewind() const { return _autoRewindDisposable.has_value(); }
  const zr::Vector3& startHandlePoint() const { return _startHandlePoint; }
  const Const::StageData& stageData() const { return _stageData; }
  const Core::Service::DrawHaptic* drawHaptic() const { return _drawHaptic.get(); }

  static constexpr double kAutoRewindSeconds = 2.0;
  static constexpr double kWillClearSeconds = 0.5;

 private:
  void SpawnPlayer();
  void ApplySkinSelections();
  void OnLineDone(const Presenter::IDrawLinePresenter* line);
  void PlayerDead();
  void AutoRewindIfNeeded();
  void CancelAutoRewind();
  void Retry();
  void DidRewind();
  void WillClear();
  void ShowOverlay(bool show);
  void DisposeLine();

  zr::ReactiveProperty<kInGameStatus> _status{kInGameStatus::Title};
  zr::Subject<zr::Unit> _subjectOnHome;
  std::shared_ptr<Service::IStageCreator> _stageCreator;
  zr::Ref<View::IUserInput> _userInput;
  zr::Ref<Dispatcher::PlayerDispatcher> _playerDispatcher;
  zr::Ref<Dispatcher::StageDispatcher> _stageDispatcher;
  zr::Ref<Dispatcher::DrawLineDispatcher> _drawLineDispatcher;
  zr::Ref<View::ClearParticlePresenter> _clearParticlePresenter;
  zr::Ref<View::StageCameraView> _stageCameraView;
  zr::Ref<View::UIOutGameView> _uiOutGameView;
  zr::Ref<View::DebugFingerView> _debugFingerView;
  zr::Vector3 _startHandlePoint;
  // The current attempt's player (the stage presenter owns him); a start that
  // travels moves his handle, so each line takes the handle where it is.
  std::weak_ptr<Presenter::IPlayerPresenter> _player;
  std::shared_ptr<Presenter::IDrawLinePresenter> _drawLinePresenter;
  zr::Disposable _lineDoneDisposable;
  zr::CompositeDisposable _compositeDisposable;
  Const::StageData _stageData;
  bool _isTouch = false;
  bool _isDebug = false;
  std::shared_ptr<Presenter::IStagePresenter> _stagePresenter;
  bool _isRewinding = false;
  std::optional<zr::Disposable> _autoRewindDisposable;
  std::unique_ptr<Core::Service::DrawHaptic> _drawHaptic;
  float _DrawHapticIntervalDistance = 2.0f;

  StageDispatch _stageDispatch;
  bool _disposed = false;
};

}  // namespace App::Game::Controller
