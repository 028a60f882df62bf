/*
 * Holds the state of the stage in play and publishes changes to it. Values that views must follow
 * live in reactive properties: a setter or a cycling call writes one, and subscribers hear of it
 * through the matching observable. The stage number, the retry flag and the retry count are plain
 * fields, so moving between stages notifies nobody and callers have to read the result. Moving to
 * the next or previous stage also drops the retry state, which ties those three fields together.
 */
#include "game/data/PlayingDataManager.h"

#include <algorithm>
#include <limits>

// These definitions match the extern template declarations in the header, which stop other units
// from instantiating the same classes. An enum added to one list has to be added to the other:
// with the declaration alone, the linker finds no member code.
template class zr::ReactiveProperty<App::Core::Const::kCoinDrawStatus>;
template class zr::ReactiveProperty<App::Game::Const::kLocation>;
template class zr::ReactiveProperty<App::Game::Const::kFloorType>;
template class zr::ReactiveProperty<App::Game::Const::kGoalType>;
template class zr::ReactiveProperty<App::Game::Const::kHandleType>;
template class zr::ReactiveProperty<App::Game::Const::kFlagType>;
template class zr::ReactiveProperty<App::Game::Const::kGoalParticleType>;
template class zr::ReactiveProperty<App::Game::Const::kHandleSpeed>;
template class zr::ReactiveProperty<App::Game::Const::kCameraPosition>;

namespace App::Core::Manager {

PlayingDataManager::PlayingDataManager() = default;
PlayingDataManager::~PlayingDataManager() = default;

// Hands out only the observable side, so outside code can listen but pulses start in
// RedrawCoinText alone.
zr::Observable<PlayingDataManager::kCoinDrawStatus> PlayingDataManager::OnChangeCoinDrawStatus() const {
  return _coinDrawStatus.AsObservable();
}
zr::Observable<bool> PlayingDataManager::ObservableNeedShowFinger() const {
  return _needShowFinger.AsObservable();
}
void PlayingDataManager::SetNeedShowFinger(bool flg) { _needShowFinger.SetValue(flg); }
// Writes the opposite of the current value, so unlike SetNeedShowFinger with an equal value, it is
// a change each time.
void PlayingDataManager::ToggleNeedShowFinger() { _needShowFinger.SetValue(!_needShowFinger.Value()); }
zr::Observable<bool> PlayingDataManager::ObservableNeedCameraCloseToTarget() const {
  return _needCameraCloseToTarget.AsObservable();
}
// The property starts false and has no plain setter or getter, so its state depends on how many
// times this was called: after three calls it is true.
void PlayingDataManager::ToggleNeedCameraCloseToTarget() {
  _needCameraCloseToTarget.SetValue(!_needCameraCloseToTarget.Value());
}
// The look accessors from here on work in threes over one property: read now, write, subscribe.
// Each property publishes separately, so there is no single notification for a whole new look.
PlayingDataManager::kLocation PlayingDataManager::Location() const { return _location.Value(); }
void PlayingDataManager::SetLocation(kLocation v) { _location.SetValue(v); }
zr::Observable<PlayingDataManager::kLocation> PlayingDataManager::ObservableLocation() const {
  return _location.AsObservable();
}
PlayingDataManager::kFloorType PlayingDataManager::Floor() const { return _floor.Value(); }
void PlayingDataManager::SetFloor(kFloorType v) { _floor.SetValue(v); }
zr::Observable<PlayingDataManager::kFloorType> PlayingDataManager::ObservableFloor() const {
  return _floor.AsObservable();
}
PlayingDataManager::kGoalType PlayingDataManager::Goal() const { return _goal.Value(); }
void PlayingDataManager::SetGoal(kGoalType v) { _goal.SetValue(v); }
zr::Observable<PlayingDataManager::kGoalType> PlayingDataManager::ObservableGoal() const {
  return _goal.AsObservable();
}
PlayingDataManager::kHandleType PlayingDataManager::HandleType() const { return _handleType.Value(); }
void PlayingDataManager::SetHandleType(kHandleType v) { _handleType.SetValue(v); }
zr::Observable<PlayingDataManager::kHandleType> PlayingDataManager::ObservableHandleType() const {
  return _handleType.AsObservable();
}
PlayingDataManager::kFlagType PlayingDataManager::FlagType() const { return _flagType.Value(); }
void PlayingDataManager::SetFlagType(kFlagType v) { _flagType.SetValue(v); }
zr::Observable<PlayingDataManager::kFlagType> PlayingDataManager::ObservableFlagType() const {
  return _flagType.AsObservable();
}
PlayingDataManager::kGoalParticleType PlayingDataManager::GoalParticleType() const {
  return _goalParticleType.Value();
}
void PlayingDataManager::SetGoalParticleType(kGoalParticleType v) { _goalParticleType.SetValue(v); }
zr::Observable<PlayingDataManager::kGoalParticleType> PlayingDataManager::ObservableGoalParticleType() const {
  return _goalParticleType.AsObservable();
}
PlayingDataManager::kHandleSpeed PlayingDataManager::HandleSpeed() const { return _handleSpeed.Value(); }
void PlayingDataManager::SetHandleSpeed(kHandleSpeed v) { _handleSpeed.SetValue(v); }
zr::Observable<PlayingDataManager::kHandleSpeed> PlayingDataManager::ObservableHandleSpeed() const {
  return _handleSpeed.AsObservable();
}
// The scale is stored as given, with no range check; it starts at 1.0.
float PlayingDataManager::FovScale() const { return _fovScale.Value(); }
void PlayingDataManager::SetFovScale(float v) { _fovScale.SetValue(v); }
zr::Observable<float> PlayingDataManager::ObservableFovScale() const { return _fovScale.AsObservable(); }
bool PlayingDataManager::HasNewFlagSkin() const { return _hasNewFlagSkin.Value(); }
void PlayingDataManager::SetHasNewFlagSkin(bool v) { _hasNewFlagSkin.SetValue(v); }
zr::Observable<bool> PlayingDataManager::ObservableHasNewFlagSkin() const {
  return _hasNewFlagSkin.AsObservable();
}
PlayingDataManager::kCameraPosition PlayingDataManager::CameraPosition() const {
  return _cameraPosition.Value();
}
void PlayingDataManager::SetCameraPosition(kCameraPosition v) { _cameraPosition.SetValue(v); }
zr::Observable<PlayingDataManager::kCameraPosition> PlayingDataManager::ObservableCameraPosition() const {
  return _cameraPosition.AsObservable();
}

void PlayingDataManager::RedrawCoinText(bool withAnimation) {
  // A pulse: the value is back at None after every call, so the next call
  // notifies again even with the same kind.
  _coinDrawStatus.SetValue(withAnimation ? kCoinDrawStatus::UpdateWithAnimation
                                         : kCoinDrawStatus::UpdateNoAnimation);
  _coinDrawStatus.SetValue(kCoinDrawStatus::None);
}

// The retry state is cleared even when the number is already at its maximum and stays put.
void PlayingDataManager::NextStage() {
  _retryCount = 0;
  _isRetry = false;
  // Stage numbers grow without end; the stage list wraps. Held at the top
  // of int rather than overflowing.
  if (_stageNo < std::numeric_limits<int>::max()) _stageNo = _stageNo + 1;
}

// Stage 5 gives max(5, 2) - 1 = 4, while 1, 0 and negative numbers all give 1.
void PlayingDataManager::PrevStage() {
  _retryCount = 0;
  _isRetry = false;
  // Clamped before subtracting, so the lowest int cannot wrap around.
  _stageNo = std::max(_stageNo, 2) - 1;
}

// Leaves the stage number alone. SetStage does not clear the flag or the count, so a jump made
// through it carries them along unless CancelRetry is called.
void PlayingDataManager::Retry() {
  _isRetry = true;
  _retryCount = _retryCount + 1;
}

// The same reset as in NextStage and PrevStage, but staying on the current stage.
void PlayingDataManager::CancelRetry() {
  _retryCount = 0;
  _isRetry = false;
}

// CycleNext tests value + 1 only, so a gap in an enum's numbering would send the cycle back to 0
// and leave the members after the gap out of reach.
void PlayingDataManager::ChangeLocation() { _location.SetValue(CycleNext(_location.Value())); }
void PlayingDataManager::ChangeFloor() { _floor.SetValue(CycleNext(_floor.Value())); }
void PlayingDataManager::ChangeGoal() { _goal.SetValue(CycleNext(_goal.Value())); }
// Assigned directly because the field is not a reactive property.
void PlayingDataManager::ChangePlayerSkin() { _playerType = CycleNext(_playerType); }
void PlayingDataManager::ChangeHandleType() { _handleType.SetValue(CycleNext(_handleType.Value())); }
void PlayingDataManager::ChangeHandleSpeed() { _handleSpeed.SetValue(CycleNext(_handleSpeed.Value())); }
void PlayingDataManager::ChangeCameraPosition() {
  _cameraPosition.SetValue(CycleNext(_cameraPosition.Value()));
}
void PlayingDataManager::ChangeLineColor() { _lineColorType = CycleNext(_lineColorType); }

}  // namespace App::Core::Manager
