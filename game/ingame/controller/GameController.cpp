/*
 * Runs an attempt at a stage as a state machine over one status value. Prepare builds the stage
 * and the player; touches then draw a line, and the finished line's path starts the ride. The
 * stage presenter reports back through events, which lead to a clear or, after a death or a lost
 * landing, to a rewind that spawns a new player and returns to Playing. The status decides what a
 * touch means and, with the rewinding flag, turns away events that arrive late. Start comes first,
 * since it connects the input and sets the build flag that Prepare reads.
 */
#include "game/ingame/controller/GameController.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/platform/Application.h"
#include "engine/rx/Timer.h"
#include "game/data/ConfigManager.h"
#include "game/data/PlayingDataManager.h"
#include "game/data/UserDataHelper.h"
#include "game/ingame/controller/GameServiceLocator.h"
#include "game/ingame/dispatcher/DrawLineDispatcher.h"
#include "game/ingame/dispatcher/PlayerDispatcher.h"
#include "game/ingame/dispatcher/StageDispatcher.h"
#include "game/ingame/presenter/IDrawLinePresenter.h"
#include "game/ingame/presenter/IPlayerPresenter.h"
#include "game/ingame/presenter/IStagePresenter.h"
#include "game/ingame/service/IStageCreator.h"
#include "game/ingame/view/DebugFingerView.h"
#include "game/ingame/view/IUserInput.h"
#include "game/ingame/view/StageCameraView.h"
#include "game/ingame/view/UIOutGameView.h"
#include "game/util/feedback/SoundManager.h"
#include "game/util/feedback/VibeHelper.h"

namespace App::Game::Controller {

using App::Core::Data::UserDataHelper;
using App::Core::Manager::ConfigManager;
using App::Core::Manager::PlayingDataManager;
using SkinBody = App::Core::Const::Define::kSkinBody;
using Status = App::Core::Const::Define::kInGameStatus;

namespace {

// This build records no screen videos, so the finger marker for recorded
// videos is never needed.
bool RecordingReady() { return false; }

}  // namespace

GameController::GameController(std::shared_ptr<Service::IStageCreator> stageCreator,
                               zr::Ref<View::IUserInput> userInput,
                               zr::Ref<Dispatcher::PlayerDispatcher> playerDispatcher,
                               zr::Ref<Dispatcher::StageDispatcher> stageDispatcher,
                               zr::Ref<Dispatcher::DrawLineDispatcher> drawLineDispatcher,
                               zr::Ref<View::ClearParticlePresenter> clearParticlePresenter,
                               zr::Ref<View::StageCameraView> stageCameraView,
                               zr::Ref<View::UIOutGameView> uiOutGameView,
                               zr::Ref<View::DebugFingerView> debugFingerView)
    : _stageCreator(std::move(stageCreator)),
      _userInput(std::move(userInput)),
      _playerDispatcher(std::move(playerDispatcher)),
      _stageDispatcher(std::move(stageDispatcher)),
      _drawLineDispatcher(std::move(drawLineDispatcher)),
      _clearParticlePresenter(std::move(clearParticlePresenter)),
      _stageCameraView(std::move(stageCameraView)),
      _uiOutGameView(std::move(uiOutGameView)),
      _debugFingerView(std::move(debugFingerView)) {
  _stageDispatch = [this](int stageFrameNo) -> std::shared_ptr<Presenter::IStagePresenter> {
    if (auto* dispatcher = _stageDispatcher.get()) return dispatcher->Dispatch(stageFrameNo);
    return nullptr;
  };
  // Status changes are what a scripted run checks first.
  _status.Subscribe([](const kInGameStatus& s) { zr::Trace::Event("ingame_status", {{"status", zr::Enum::Name(s)}}); })
      .AddTo(_compositeDisposable);
}

GameController::~GameController() { Dispose(); }

void GameController::Start(bool standAlone, int standAloneStageNo) {
  zr::Application::SetTargetFrameRate(60);
  _isDebug = zr::Application::isDevelopmentBuild();

  if (auto* input = _userInput.get()) {
    input->OnTouchBegan().Subscribe([this](const Const::TouchData& t) { TouchStart(t); }).AddTo(_compositeDisposable);
    input->OnTouchMoved().Subscribe([this](const Const::TouchData& t) { TouchMove(t); }).AddTo(_compositeDisposable);
    input->OnTouchEnd().Subscribe([this](const Const::TouchData& t) { TouchEnd(t); }).AddTo(_compositeDisposable);
  }
  if (auto* overlay = _uiOutGameView.get())
    overlay->ObservableOnHome().Subscribe([this] { Home(); }).AddTo(_compositeDisposable);

  _drawHaptic = std::make_unique<Core::Service::DrawHaptic>(_DrawHapticIntervalDistance);

  // The stage flow's handler runs inside this call and prepares the stage.
  Core::Service::GameServiceLocator::LocateGameController(this);

  if (standAlone) {
    Prepare(standAloneStageNo, false, [this] {
      _status.SetValue(Status::PlayStart);
      PlayStart();
    });
  }
}

void GameController::Prepare(int stageNo, bool /*fromRetry*/, const std::function<void()>& callback) {
  auto& playing = PlayingDataManager::I();
  _stageData = _stageCreator ? _stageCreator->GetStageData(stageNo) : Const::StageData{};

  // Written before the stage exists, so its floor and backdrop views get the
  // right look the moment they subscribe.
  playing.SetLocation(static_cast<Const::kLocation>(_stageData.GetLocationType()));
  playing.SetFloor(static_cast<Const::kFloorType>(_stageData.GetFloorType()));

  _stagePresenter = _stageDispatch ? _stageDispatch(_stageData.StageFrameNo) : nullptr;
  // A missing stage does not stop the method: the stage calls are skipped, SpawnPlayer returns
  // early and the callback still runs, so the caller is not left waiting.
  if (!_stagePresenter) {
    zr::Log::Error("GameController: no stage for frame number " + std::to_string(_stageData.StageFrameNo) +
                   "; nothing to play");
  } else {
    _stagePresenter->Setup(_stageData, ConfigManager::I().GetImmediateClear());

    // Landing stops the rewind countdown and losing the landing starts a full new one. With a
    // death at 0 s the rewind is due at 2.0 s; a landing at 1.5 s drops it, and losing that
    // landing at 1.8 s sets it for 3.8 s, provided auto-rewind is on.
    _stagePresenter->ObservableOnLanding().Subscribe([this] { CancelAutoRewind(); }).AddTo(_compositeDisposable);
    _stagePresenter->ObservableOnLandingCancel()
        .Subscribe([this] {
          if (!_isRewinding) AutoRewindIfNeeded();
        })
        .AddTo(_compositeDisposable);
    _stagePresenter->ObservableOnClear()
        .Subscribe([this] {
          // A clear that arrives once a rewind has begun is too late.
          const auto s = _status.Value();
          if (s == Status::Playing || s == Status::CantTouchPlaying) WillClear();
        })
        .AddTo(_compositeDisposable);
    _stagePresenter->ObservableOnDead().Subscribe([this] { PlayerDead(); }).AddTo(_compositeDisposable);
    _stagePresenter->ObservableOnWillRewind()
        .Subscribe([this] { _status.SetValue(Status::Rewind); })
        .AddTo(_compositeDisposable);
    _stagePresenter->ObservableOnDidRewind().Subscribe([this] { DidRewind(); }).AddTo(_compositeDisposable);
  }

  if (auto* camera = _stageCameraView.get()) camera->SetupChangeFovSubscribe();
  // Development builds keep the zoom chosen in the debug panel.
  if (!_isDebug && _stagePresenter) playing.SetFovScale(_stagePresenter->FovScale());

  ApplySkinSelections();
  SpawnPlayer();
  if (callback) callback();
}

// Copies stored skin ids into the shared playing data. The player's and the line's skins are not
// among them: SpawnPlayer and TouchStart read those at the moment of use.
void GameController::ApplySkinSelections() {
  auto& playing = PlayingDataManager::I();
  // Development builds keep the handle chosen in the debug panel.
  if (!_isDebug) playing.SetHandleType(static_cast<Const::kHandleType>(UserDataHelper::SelectedSkinId(SkinBody::Handle)));
  playing.SetFlagType(static_cast<Const::kFlagType>(UserDataHelper::SelectedSkinId(SkinBody::Flag)));
  playing.SetGoalParticleType(
      static_cast<Const::kGoalParticleType>(UserDataHelper::SelectedSkinId(SkinBody::Particle)));
}

// Shared by Prepare, DidRewind and ChangeSkin. The player is requested through the stage
// presenter, so without a stage there is no player either. If null comes back, _player is emptied
// but _startHandlePoint keeps its previous value.
void GameController::SpawnPlayer() {
  const auto playerType = _isDebug ? PlayingDataManager::I().PlayerType()
                                   : static_cast<Const::kPlayerType>(UserDataHelper::SelectedSkinId(SkinBody::Player));
  const auto& config = ConfigManager::I();
  const bool needWallFall = config.GetWallFall();
  const bool isImmortal = config.GetIsImmortal();
  const bool useJailbreakSkin = config.GetUseJailbreakSkin();
  auto* dispatcher = _playerDispatcher.get();
  if (!_stagePresenter || !dispatcher) {
    if (!dispatcher) zr::Log::Error("GameController: no player dispatcher; no player is spawned");
    return;
  }
  auto presenter = _stagePresenter->DispatchPlayer(*dispatcher, playerType, needWallFall, isImmortal, useJailbreakSkin);
  _player = presenter;
  if (presenter) _startHandlePoint = presenter->HandlePosition();
}

void GameController::PlayStart() {
  _status.SetValue(Status::Playing);
  ShowOverlay(true);
}

void GameController::TouchStart(const Const::TouchData& touch) {
  if (touch.OnInterface) return;
  // The tap that leaves Title also goes on to begin a line, since both breaks lead to the drawing
  // code below. During a ride a touch only asks for a rewind, and in the other statuses, such as
  // WillClear or Rewind, it is ignored.
  switch (_status.Value()) {
    case Status::Title:
      // The stage flow reacts inside this write and moves the status on to Playing.
      _status.SetValue(Status::PlayStart);
      break;
    case Status::Playing:
      break;
    case Status::CantTouchPlaying:
      Retry();
      return;
    default:
      return;
  }

  DisposeLine();
  auto* dispatcher = _drawLineDispatcher.get();
  if (!dispatcher) return;
  const auto lineType = static_cast<Const::kDrawLineType>(UserDataHelper::SelectedSkinId(SkinBody::Line));
  auto line = dispatcher->Dispatch(lineType);
  if (!line) return;
  // Stored before the first touch is tried, so that DisposeLine can find and end the line if the
  // touch is refused.
  _drawLinePresenter = line;
  if (auto player = _player.lock()) _startHandlePoint = player->HandlePosition();
  line->AddStartPoint(_startHandlePoint);
  _isTouch = line->TouchStart(touch.Position);
  if (!_isTouch) {
    // No line from this touch; the status stays where it got to above.
    DisposeLine();
    return;
  }
  if (!_isDebug) {
    auto& playing = PlayingDataManager::I();
    playing.SetNeedShowFinger(playing.UseRecord() && RecordingReady());
  }
  const Presenter::IDrawLinePresenter* lineId = line.get();
  // One subscription per line, ended with the line (a session draws many).
  _lineDoneDisposable = line->ObservableDone().Subscribe([this, lineId] { OnLineDone(lineId); });
  if (_stagePresenter) _stagePresenter->DrawStart();
  if (auto* finger = _debugFingerView.get()) finger->Touch(touch.Position);
  if (_drawHaptic) _drawHaptic->Clear();
  ShowOverlay(false);
}

void GameController::TouchMove(const Const::TouchData& touch) {
  if (!_isTouch) return;
  if (_drawLinePresenter) _drawLinePresenter->TouchMove(touch.Position);
  if (auto* finger = _debugFingerView.get()) finger->Touch(touch.Position);
}

void GameController::TouchEnd(const Const::TouchData& touch) {
  if (!_isTouch) return;
  // Lowered first, because the line can report done inside its TouchEnd, and the ride then starts
  // before that call returns.
  _isTouch = false;
  // Keep the line alive through its own done event, which may replace it.
  if (auto line = _drawLinePresenter) line->TouchEnd(touch.Position);
  if (auto* finger = _debugFingerView.get()) finger->TouchEnd();
}

void GameController::OnLineDone(const Presenter::IDrawLinePresenter* line) {
  // Only the line being drawn starts a ride.
  if (!_drawLinePresenter || _drawLinePresenter.get() != line) return;
  // The path is taken first: a status listener may dispose the line.
  const auto path = _drawLinePresenter->GetPath();
  // From here a touch means retry instead of a new line, and Retry accepts no other status, so
  // this is written before the ride starts.
  _status.SetValue(Status::CantTouchPlaying);
  if (_stagePresenter) _stagePresenter->PlayStart(path);
}

void GameController::PlayerDead() {
  if (auto* camera = _stageCameraView.get()) camera->Shake();
  if (_stagePresenter) _stagePresenter->GameOver();
  // The status stays CantTouchPlaying: the next touch asks for a rewind.
  AutoRewindIfNeeded();
}

void GameController::AutoRewindIfNeeded() {
  if (_autoRewindDisposable || !ConfigManager::I().GetAutoRewind()) return;
  _autoRewindDisposable = zr::Rx::Timer(kAutoRewindSeconds).Subscribe([this](const zr::Unit&) { Retry(); });
}

// The member is emptied before the subscription is disposed, so a nested call finds nothing
// pending. Retry also gets here from the timer's own callback, when the subscription being
// disposed is the one running.
void GameController::CancelAutoRewind() {
  if (!_autoRewindDisposable) return;
  auto pending = std::move(*_autoRewindDisposable);
  _autoRewindDisposable.reset();
  pending.Dispose();
}

void GameController::Retry() {
  // Comes ahead of the check below because a timer that has fired still fills
  // _autoRewindDisposable; left there, it would keep AutoRewindIfNeeded from starting another
  // countdown.
  CancelAutoRewind();
  if (_isRewinding || _status.Value() != Status::CantTouchPlaying) return;
  // Raised before Rewind, so that a landing lost through the rewind does not start another
  // countdown and a second Retry is turned away.
  _isRewinding = true;
  DisposeLine();
  // Fires will-rewind inside: the status becomes Rewind now, Playing again
  // once the stage reports that the rewind is over.
  if (_stagePresenter) _stagePresenter->Rewind();
}

void GameController::DidRewind() {
  _isRewinding = false;
  // A skip during the rewind has already sent the stage to its clear; the
  // end of the rewind must not take that back.
  const auto s = _status.Value();
  if (s == Status::WillClear || s == Status::Clear) return;
  // The player comes before the status, so a touch accepted in Playing finds the new player and
  // his handle position.
  SpawnPlayer();
  _status.SetValue(Status::Playing);
  ShowOverlay(true);
}

// Reached from the stage's clear event, which checks the status first, and from Skip, which does
// not. A pending auto-rewind is left to run out: Retry then sees a status other than
// CantTouchPlaying and does nothing more.
void GameController::WillClear() {
  if (_isDebug && !PlayingDataManager::I().WithClear()) {
    _status.SetValue(Status::Retry);
    return;
  }
  _status.SetValue(Status::WillClear);
  ShowOverlay(false);
  if (_stagePresenter) _stagePresenter->Clear();
  if (auto* sound = MardleLib::SoundManager::I()) sound->PlaySe(App::Core::Const::Define::kSe::Clear);
  MardleLib::Helper::VibeHelper::I().Success();
  // The status is looked at again after 0.5 s because it may have moved on meanwhile, for example
  // to Rewind; only a WillClear still standing becomes Clear.
  zr::Rx::Timer(kWillClearSeconds)
      .Subscribe([this](const zr::Unit&) {
        if (_status.Value() == Status::WillClear) _status.SetValue(Status::Clear);
      })
      .AddTo(_compositeDisposable);
}

void GameController::Skip() { WillClear(); }

// Writes the new skins before spawning the player, and SpawnPlayer takes the handle position
// afresh, so the next line starts from the new handle.
void GameController::ChangeSkin() {
  if (_stagePresenter) _stagePresenter->RewindImmediately();
  ApplySkinSelections();
  SpawnPlayer();
}

void GameController::Home() { _subjectOnHome.OnNext(); }

void GameController::ShowOverlay(bool show) {
  auto* overlay = _uiOutGameView.get();
  if (!overlay) return;
  if (show)
    overlay->Show();
  else
    overlay->Hide();
}

// The done subscription ends first, so disposing the line cannot start a ride. The member is
// emptied before the line's own Dispose, so a nested call finds no line and returns.
void GameController::DisposeLine() {
  _lineDoneDisposable.Dispose();
  if (!_drawLinePresenter) return;
  auto line = std::move(_drawLinePresenter);
  _drawLinePresenter.reset();
  line->Dispose();
}

// The destructor calls this too, so the flag turns a repeated call into a no-op. The callbacks
// capture this and have to end before the object goes; the auto-rewind and the line's subscription
// are held outside _compositeDisposable and are ended separately.
void GameController::Dispose() {
  if (_disposed) return;
  _disposed = true;
  CancelAutoRewind();
  _lineDoneDisposable.Dispose();
  _compositeDisposable.Dispose();
  Core::Service::GameServiceLocator::ForgetGameController(this);
}

}  // namespace App::Game::Controller
