#include "game/data/PlayingDataManager.h"

#include <algorithm>
#include <limits>

namespace App::Core::Manager {

void PlayingDataManager::RedrawCoinText(bool withAnimation) {
  // A pulse: the value is back at None after every call, so the next call
  // notifies again even with the same kind.
  _coinDrawStatus.SetValue(withAnimation ? kCoinDrawStatus::UpdateWithAnimation : kCoinDrawStatus::UpdateNoAnimation);
  _coinDrawStatus.SetValue(kCoinDrawStatus::None);
}

void PlayingDataManager::NextStage() {
  _retryCount = 0;
  _isRetry = false;
  // Stage numbers grow without end; the stage list wraps. Held at the top
  // of int rather than overflowing.
  if (_stageNo < std::numeric_limits<int>::max()) _stageNo = _stageNo + 1;
}

void PlayingDataManager::PrevStage() {
  _retryCount = 0;
  _isRetry = false;
  // Clamped before subtracting, so the lowest int cannot wrap around.
  _stageNo = std::max(_stageNo, 2) - 1;
}

void PlayingDataManager::Retry() {
  _isRetry = true;
  _retryCount = _retryCount + 1;
}

void PlayingDataManager::CancelRetry() {
  _retryCount = 0;
  _isRetry = false;
}

void PlayingDataManager::ChangeLocation() { _location.SetValue(CycleNext(_location.Value())); }
void PlayingDataManager::ChangeFloor() { _floor.SetValue(CycleNext(_floor.Value())); }
void PlayingDataManager::ChangeGoal() { _goal.SetValue(CycleNext(_goal.Value())); }
void PlayingDataManager::ChangePlayerSkin() { _playerType = CycleNext(_playerType); }
void PlayingDataManager::ChangeHandleType() { _handleType.SetValue(CycleNext(_handleType.Value())); }
void PlayingDataManager::ChangeHandleSpeed() { _handleSpeed.SetValue(CycleNext(_handleSpeed.Value())); }
void PlayingDataManager::ChangeCameraPosition() { _cameraPosition.SetValue(CycleNext(_cameraPosition.Value())); }
void PlayingDataManager::ChangeLineColor() { _lineColorType = CycleNext(_lineColorType); }

}  // namespace App::Core::Manager
