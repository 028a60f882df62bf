#pragma once
// The stage flow of the main scene: which stage is played, the additive load
// and unload of its scene, the reaction to the in-game status (start, clear,
// retry, rewind), the clear reward, the interstitial pacing, the skip button,
// the milestone skins, the review prompt, the connection check and the
// cover between stages. Each stage's scene is named by its entry's GameType.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/data/StageData.h"
#include "game/ingame/const/DefineInGameStatus.h"
#include "game/ingame/const/TouchData.h"
#include "game/outgame/BootViews.h"
#include "game/outgame/ResultData.h"

namespace zr {
class Scene;
}
namespace MardleLib::View {
class UserInput;
}

namespace App::Core::Controller {

class IInGameController;
class OutGameController;

class GameController final : public zr::Component {
  ZR_COMPONENT(GameController)

 public:
  using kInGameStatus = Const::Define::kInGameStatus;
  // Every cover transition.
  static constexpr float SceneTransitionsSpeed = 0.5f;
  // After each close of the offline modal, when the connection is checked again.
  static constexpr float kOfflineRecheckSeconds = 0.5f;

  // The stage list entry that stage number `stageNo` plays: the list repeats.
  static int StageIndexFor(int stageNo, int count);
  // Whether a rewind `elapsedSeconds` after the first touch gets an
  // interstitial with the configured interval.
  static bool IsMissInterstitialDue(double elapsedSeconds, int intervalSeconds);

  void PlayNextStage_Debug();
  void PlayPrevStage_Debug();
  void PlayStage_Debug(int stageNo);
  void Retry_Debug();

  const Game::Const::StageData& currentStageData() const { return _currentStageData; }
  IInGameController* inGameController() const { return _gameController; }
  bool isWatchReward() const { return _isWatchReward; }
  bool isWatchMissInterstitial() const { return _isWatchMissInterstitial; }
  float delayDurationShowResult() const { return _DelayDurationShowResult; }

  void Fields(zr::FieldVisitor& f) override;

  int _DebugStageNo = 0;
  zr::Ref<MardleLib::View::UserInput> _userInput;
  zr::Ref<OutGameController> _outGameController;
  zr::Ref<MardleLib::SceneTransitionsController> _sceneTransitionsController;
  float _DelayDurationShowResult = 1.2f;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void RegisterOutGameCallbacks();
  void SelectStage();
  void PlayStage();
  void LoadStageScene();
  void OnSceneLoaded(zr::Scene* scene);
  void OnSceneUnloaded(zr::Scene* scene);
  void OnLocatedGameController();
  void DidPrepare();
  void DidTransitionIn();
  void TouchStart(const Game::Const::TouchData& touchData);
  void ChangeInGameStatus(kInGameStatus status);
  void PlayStart();
  void Clear();
  void ShowResult(const Const::ResultData& resultData);
  void Retry();
  void Rewind();
  bool NeedMissInterstitial() const;
  void ShowSkipIfNeed();
  void Skip();
  void Next();
  void NextStage();
  void PlayNewStage(int clearedStageNo);
  void ShowReviewIfNeed(int stageNo, std::function<void()> done);
  void CheckOffline();
  zr::Scene* CurrentGameScene() const;

  std::vector<Game::Const::StageData> _stageDataList;
  Game::Const::StageData _currentStageData;
  IInGameController* _gameController = nullptr;
  zr::CompositeDisposable _gameSubscriptions;
  int _currentGameScene = -1;
  int _mainScene = -1;
  bool _isWatchReward = false;
  bool _isWatchMissInterstitial = false;
  bool _isLaunch = true;
  MardleLib::SceneTransitionsController::kType _transitionType =
      MardleLib::SceneTransitionsController::kType::Black;
  zr::RoutineHandle _showResultRoutine;
  std::optional<double> _playStartTime;
  int _locatorToken = 0;
};

}  // namespace App::Core::Controller
