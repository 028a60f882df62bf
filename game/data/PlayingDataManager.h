#pragma once
// The in-memory record of what is being played right now: the stage number,
// the retry bookkeeping and the current stage's look. Never persisted; the
// boot seeds the stage number from the user data store.
//
// The look values are observable: stage views subscribe when created and
// restyle on every change, so preparing a stage only writes values and the
// debug panel can cycle them live.
#include <cstdint>

#include "engine/core/Enum.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/ingame/const/GameKinds.h"
#include "game/util/Singleton.h"

// The look values' property types are compiled once, in PlayingDataManager.cpp.
extern template class zr::ReactiveProperty<App::Core::Const::kCoinDrawStatus>;
extern template class zr::ReactiveProperty<App::Game::Const::kLocation>;
extern template class zr::ReactiveProperty<App::Game::Const::kFloorType>;
extern template class zr::ReactiveProperty<App::Game::Const::kGoalType>;
extern template class zr::ReactiveProperty<App::Game::Const::kHandleType>;
extern template class zr::ReactiveProperty<App::Game::Const::kFlagType>;
extern template class zr::ReactiveProperty<App::Game::Const::kGoalParticleType>;
extern template class zr::ReactiveProperty<App::Game::Const::kHandleSpeed>;
extern template class zr::ReactiveProperty<App::Game::Const::kCameraPosition>;

namespace MardleLib {

// The stage number and first-launch flag every game of this kind keeps.
template <class T>
class AbstractPlayingDataManager : public Singleton<T> {
 public:
  bool IsFirstLaunch() const { return _mIsFirstLaunch; }
  void SetIsFirstLaunch(bool value) { _mIsFirstLaunch = value; }
  int StageNo() const { return _stageNo; }

 protected:
  AbstractPlayingDataManager() = default;

  bool _mIsFirstLaunch = false;
  int _stageNo = 0;
};

}  // namespace MardleLib

namespace App::Core::Manager {

class PlayingDataManager : public MardleLib::AbstractPlayingDataManager<PlayingDataManager> {
 public:
  using kCoinDrawStatus = App::Core::Const::kCoinDrawStatus;
  using kLocation = App::Game::Const::kLocation;
  using kFloorType = App::Game::Const::kFloorType;
  using kGoalType = App::Game::Const::kGoalType;
  using kPlayerType = App::Game::Const::kPlayerType;
  using kHandleType = App::Game::Const::kHandleType;
  using kFlagType = App::Game::Const::kFlagType;
  using kGoalParticleType = App::Game::Const::kGoalParticleType;
  using kHandleSpeed = App::Game::Const::kHandleSpeed;
  using kCameraPosition = App::Game::Const::kCameraPosition;
  using kLineColorType = App::Game::Const::kLineColorType;

  // The process-wide instance is PlayingDataManager::I(); a separate one can
  // be made where a fresh state is wanted (tests, tools). Built and torn
  // down in the .cpp, like every accessor of an observable value: the
  // observable machinery is compiled once there, not in every includer.
  PlayingDataManager();
  ~PlayingDataManager();

  // --- coin redraw pulse
  zr::Observable<kCoinDrawStatus> OnChangeCoinDrawStatus() const;
  // Notifies the update kind, then None: exactly two notifications per call.
  void RedrawCoinText(bool withAnimation);

  // --- recording
  bool UseRecord() const { return _useRecord; }
  void SetUseRecord(bool use) { _useRecord = use; }

  zr::Observable<bool> ObservableNeedShowFinger() const;
  void SetNeedShowFinger(bool flg);
  void ToggleNeedShowFinger();

  zr::Observable<bool> ObservableNeedCameraCloseToTarget() const;
  void ToggleNeedCameraCloseToTarget();

  // --- stage number and retries
  void SetStage(int stageNo) { _stageNo = stageNo; }
  void SetStage_Debug(int stageNo) { SetStage(stageNo); }
  void NextStage();
  // Never below stage 1.
  void PrevStage();
  void Retry();
  void CancelRetry();
  bool IsRetry() const { return _isRetry; }
  int RetryCount() const { return _retryCount; }

  // Development builds: false turns reaching the goal into a retry.
  bool WithClear() const { return _withClear; }
  void ToggleClearMode() { _withClear = !_withClear; }

  // --- stage look (setters notify only on change)
  kLocation Location() const;
  void SetLocation(kLocation v);
  zr::Observable<kLocation> ObservableLocation() const;

  kFloorType Floor() const;
  void SetFloor(kFloorType v);
  zr::Observable<kFloorType> ObservableFloor() const;

  kGoalType Goal() const;
  void SetGoal(kGoalType v);
  zr::Observable<kGoalType> ObservableGoal() const;

  // Plain value: read at the next preparation, nobody is notified.
  kPlayerType PlayerType() const { return _playerType; }

  kHandleType HandleType() const;
  void SetHandleType(kHandleType v);
  zr::Observable<kHandleType> ObservableHandleType() const;

  kFlagType FlagType() const;
  void SetFlagType(kFlagType v);
  zr::Observable<kFlagType> ObservableFlagType() const;

  kGoalParticleType GoalParticleType() const;
  void SetGoalParticleType(kGoalParticleType v);
  zr::Observable<kGoalParticleType> ObservableGoalParticleType() const;

  kHandleSpeed HandleSpeed() const;
  void SetHandleSpeed(kHandleSpeed v);
  zr::Observable<kHandleSpeed> ObservableHandleSpeed() const;

  float FovScale() const;
  void SetFovScale(float v);
  zr::Observable<float> ObservableFovScale() const;

  bool HasNewFlagSkin() const;
  void SetHasNewFlagSkin(bool v);
  zr::Observable<bool> ObservableHasNewFlagSkin() const;

  kCameraPosition CameraPosition() const;
  void SetCameraPosition(kCameraPosition v);
  zr::Observable<kCameraPosition> ObservableCameraPosition() const;

  // Plain value: read when the next line is made, nobody is notified.
  kLineColorType LineColorType() const { return _lineColorType; }

  // --- debug cycling: the next defined member, or the first (value 0)
  // after the last. Floor never cycles into None.
  void ChangeLocation();
  void ChangeFloor();
  void ChangeGoal();
  void ChangePlayerSkin();
  void ChangeHandleType();
  void ChangeHandleSpeed();
  void ChangeCameraPosition();
  void ChangeLineColor();

 private:
  zr::ReactiveProperty<kCoinDrawStatus> _coinDrawStatus{kCoinDrawStatus::None};
  bool _useRecord = false;
  zr::ReactiveProperty<bool> _needShowFinger{false};
  zr::ReactiveProperty<bool> _needCameraCloseToTarget{false};
  bool _isRetry = false;
  int _retryCount = 0;
  bool _withClear = true;
  zr::ReactiveProperty<kLocation> _location{kLocation::Sky_1};
  zr::ReactiveProperty<kFloorType> _floor{kFloorType::Water};
  zr::ReactiveProperty<kGoalType> _goal{kGoalType::Flag};
  kPlayerType _playerType = kPlayerType::Male;
  zr::ReactiveProperty<kHandleType> _handleType{kHandleType::Bar};
  zr::ReactiveProperty<kFlagType> _flagType{kFlagType::Flag1};
  zr::ReactiveProperty<kGoalParticleType> _goalParticleType{kGoalParticleType::Particle1};
  zr::ReactiveProperty<kHandleSpeed> _handleSpeed{kHandleSpeed::Normal};
  zr::ReactiveProperty<float> _fovScale{1.0f};
  zr::ReactiveProperty<bool> _hasNewFlagSkin{false};
  zr::ReactiveProperty<kCameraPosition> _cameraPosition{kCameraPosition::Normal};
  kLineColorType _lineColorType = kLineColorType::Pink;
};

// The cycling rule of the Change operations: value + 1 when that is a
// defined member, else 0.
template <zr::ReflectedEnum E>
E CycleNext(E value) {
  const int64_t next = static_cast<int64_t>(value) + 1;
  return zr::Enum::IsDefined<E>(next) ? static_cast<E>(next) : static_cast<E>(0);
}

}  // namespace App::Core::Manager
