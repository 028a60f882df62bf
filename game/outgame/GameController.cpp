/*
 * Runs the stage loop on top of scene loading. PlayStage unloads the old stage scene or loads the
 * first one, and the unload event loads the next. The controller inside the loaded scene then
 * announces itself through the locator, is prepared, and is revealed from under the cover. From
 * there its status stream drives start, clear, retry and rewind, while the UI delegates drive next
 * and skip. The selected stage entry has to be settled before PlayStage, because the load happens
 * later and reads it then. Delayed callbacks hold a Ref to this component and do nothing once it
 * is gone.
 */
#include "game/outgame/GameController.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/platform/Application.h"
#include "engine/rx/Timer.h"
#include "game/ads/AdManager.h"
#include "game/analytics/AdsAnalyticsStartup.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/PlayingDataManager.h"
#include "game/data/RequestStageDataManager.h"
#include "game/data/SkinDataReader.h"
#include "game/data/UserDataHelper.h"
#include "game/ingame/controller/GameServiceLocator.h"
#include "game/ingame/controller/IInGameController.h"
#include "game/ingame/view/UserInput.h"
#include "game/outgame/LaunchSplashView.h"
#include "game/outgame/OutGameController.h"
#include "game/outgame/ReviewHelper.h"
#include "game/outgame/UITitleController.h"
#include "game/util/ComponentExtensions.h"
#include "game/util/feedback/FeedbackStartup.h"
#include "game/util/feedback/SoundManager.h"

namespace App::Core::Controller {

namespace {

using Const::Define::kSkinBody;
using Const::Define::kSkinStatus;
using Const::Define::kSkinSubType;
using Data::UserDataHelper;
using Manager::ConfigManager;
using Manager::PlayingDataManager;
using Service::SkinDataReader;
using Status = Const::Define::kInGameStatus;

// The stage scene played when the stage list has nothing to offer.
constexpr const char* kFallbackGameType = "InGame";

MardleLib::AnalyticsManager* Analytics() { return MardleLib::AnalyticsManager::I(); }
MardleLib::AdManager* Ads() { return MardleLib::AdManager::I(); }
// Gives null when no engine is running, so callers test the result before they use it.
zr::SceneManager* Scenes() {
  auto* engine = zr::Engine::TryCurrent();
  return engine ? &engine->scenes() : nullptr;
}

}  // namespace

// Stage numbers start at 1 and indexes at 0. With 50 entries, stage 1 gives 0, stage 50 gives 49
// and stage 51 wraps to 0. Numbers below 1 are treated as stage 1, and an empty list gives 0,
// which is not a valid index, so the caller has to check for emptiness itself.
int GameController::StageIndexFor(int stageNo, int count) {
  if (count <= 0) return 0;
  const int index = stageNo - 1 > 0 ? stageNo - 1 : 0;
  return index % count;
}

// Whole seconds are compared: with an interval of 30, 29.9 seconds floors to 29 and is not due,
// while 30.0 is. An interval of 0 is due at once.
bool GameController::IsMissInterstitialDue(double elapsedSeconds, int intervalSeconds) {
  return static_cast<long long>(std::floor(elapsedSeconds)) >= intervalSeconds;
}

void GameController::Fields(zr::FieldVisitor& f) {
  f("_DebugStageNo", _DebugStageNo);
  f("_userInput", _userInput);
  f("_outGameController", _outGameController);
  f("_sceneTransitionsController", _sceneTransitionsController);
  f("_DelayDurationShowResult", _DelayDurationShowResult);
}

// Callbacks and scene subscriptions are set up here because Start begins the first load; its
// loaded event and the stage controller's announcement must find their handlers in place.
void GameController::Awake() {
  if (auto* input = _userInput.get())
    input->OnTouchBegan().Subscribe([this](const Game::Const::TouchData& t) { TouchStart(t); }).AddTo(*this);
  // Development builds replace the delay configured in the scene.
  if (zr::Application::isDevelopmentBuild()) _DelayDurationShowResult = 3.f;
  // Boot has brought these up already; opened by itself the main scene does it here.
  MardleLib::StartFeedback();
  MardleLib::StartAdsAndAnalytics();
  RegisterOutGameCallbacks();
  if (auto* outGame = _outGameController.get()) outGame->AllHide();

  // The handle lets OnSceneLoaded tell this scene from a stage scene.
  if (auto* scene = sceneObject().scene()) _mainScene = scene->handle();
  // The callback holds a plain this, so the token is kept for OnDestroy to remove it.
  _locatorToken =
      Service::GameServiceLocator::AddOnLocatedGameController([this] { OnLocatedGameController(); });
  if (auto* scenes = Scenes()) {
    scenes->sceneLoaded().Subscribe([this](const zr::SceneEvent& e) { OnSceneLoaded(e.scene); }).AddTo(*this);
    scenes->sceneUnloaded().Subscribe([this](zr::Scene* const& s) { OnSceneUnloaded(s); }).AddTo(*this);
  }
  if (auto* cover = _sceneTransitionsController.get()) {
    // The type is set first because it swaps the material, and the covered threshold must land on
    // the new one.
    cover->SetType(_transitionType);
    cover->PrepareTransitionIn();
  }
  PlayingDataManager::I().SetHasNewFlagSkin(UserDataHelper::HasNewSkin(kSkinBody::Flag));
}

void GameController::RegisterOutGameCallbacks() {
  auto* outGame = _outGameController.get();
  if (!outGame) return;
  outGame->DelegateOnCoinMulti += [this](int claim) {
    if (auto* analytics = Analytics()) analytics->SendWatchReward("get_coin");
    UserDataHelper::AddHasCoin(claim);
    // Marks that a reward was taken during this stage, which makes PlayNewStage leave out the
    // interstitial. PlayStage clears the mark.
    _isWatchReward = true;
    zr::Trace::Event("coins",
                     {{"what", "bonus"}, {"added", claim}, {"balance", UserDataHelper::GetHasCoin()}});
  };
  // Recording never becomes available (its switch reads off), so next goes straight on.
  outGame->DelegateOnNext += [this] { Next(); };
  outGame->DelegateOnRetry += [this] { Retry(); };
  // Closing the modal schedules another check, and a device still offline gets the modal again, so
  // it keeps coming back until the connection returns.
  outGame->DelegateOnCloseOffline += [this] {
    zr::Ref<GameController> self(this);
    MardleLib::Extensions::CallAfter(*this, kOfflineRecheckSeconds, [self] {
      if (auto* me = self.get()) me->CheckOffline();
    });
  };
  outGame->DelegateOnSkip += [this] { Skip(); };
  outGame->DelegateOnSkin += [] {
    zr::Trace::Event("screen", {{"name", "skin_shop"}, {"what", "unavailable"}});
  };
  outGame->DelegateOnSkinExtra += [] {
    zr::Trace::Event("screen", {{"name", "skin_extra"}, {"what", "unavailable"}});
  };
  outGame->DelegateOnSelectedLockSkin += [this](const Const::SkinData& skinData) {
    if (auto* o = _outGameController.get()) o->ShowBuySkin(skinData, nullptr);
  };
  outGame->DelegateOnCloseSkin += [this](bool isChangeSkin) {
    if (isChangeSkin && _gameController) _gameController->ChangeSkin();
  };
  outGame->DelegateOnCloseSkinExtra += [this](bool isChangeSkin) {
    if (auto* ads = Ads()) ads->ShowBanner();
    if (isChangeSkin && _gameController) _gameController->ChangeSkin();
  };
  outGame->DelegateOnCloseShare += [this] { Next(); };
}

void GameController::Start() {
  if (auto* sound = MardleLib::SoundManager::I()) sound->PlayBgm();
  // Opened by itself, without boot, the run starts where the store says.
  if (PlayingDataManager::I().StageNo() < 1)
    PlayingDataManager::I().SetStage(UserDataHelper::GetLastClearStageNo() + 1);
  _stageDataList = Manager::RequestStageDataManager::I().GetDataList();
  SelectStage();
  PlayStage();
}

// The locator can outlive this component, so its callback is removed before the component goes.
// Zeroing the token marks it as released.
void GameController::OnDestroy() {
  if (_locatorToken) Service::GameServiceLocator::RemoveOnLocatedGameController(_locatorToken);
  _locatorToken = 0;
  _gameSubscriptions.Dispose();
  _gameController = nullptr;
}

// Turns the current stage number into the entry to play. Call it after a change of the number and
// before PlayStage; a retry keeps the number and so does not need it. An empty list or an entry
// without a scene name falls back to the default scene.
void GameController::SelectStage() {
  const int stageNo = PlayingDataManager::I().StageNo();
  if (_stageDataList.empty()) {
    _currentStageData = Game::Const::StageData{};
    _currentStageData.GameType = kFallbackGameType;
    return;
  }
  _currentStageData =
      _stageDataList[static_cast<size_t>(StageIndexFor(stageNo, static_cast<int>(_stageDataList.size())))];
  if (_currentStageData.GameType.empty()) _currentStageData.GameType = kFallbackGameType;
}

// Starts the selected stage afresh, for a new stage and a retry alike. The ad marks are reset
// here, so whoever needs them must read them first, as PlayNewStage does.
void GameController::PlayStage() {
  _isWatchReward = false;
  _isWatchMissInterstitial = false;
  const int stageNo = PlayingDataManager::I().StageNo();
  if (auto* outGame = _outGameController.get()) outGame->SetStageNo(stageNo);
  zr::Trace::Event("stage", {{"what", "play"},
                             {"stage", stageNo},
                             {"scene", _currentStageData.GameType},
                             {"retry", PlayingDataManager::I().IsRetry()},
                             {"coins", UserDataHelper::GetHasCoin()}});
  // The old stage's controller goes with its scene: nothing of it is heard from now on.
  _gameSubscriptions.Clear();
  auto* scenes = Scenes();
  if (!scenes) return;
  zr::Scene* current = CurrentGameScene();
  // Fewer than two scenes means no stage is loaded beside the main one, so there is no unload to
  // wait for. The same holds when the remembered stage scene cannot be found.
  if (scenes->sceneCount() < 2 || !current) {
    LoadStageScene();
    return;
  }
  // The unload handler loads the new one.
  scenes->UnloadSceneAsync(current);
}

// The additive mode keeps the main scene, and this controller with it, alive beside the stage.
void GameController::LoadStageScene() {
  if (auto* scenes = Scenes())
    scenes->LoadSceneAsync(_currentStageData.GameType, zr::LoadSceneMode::Additive);
}

// The scene is looked up by handle among those loaded now, so one that has gone yields null
// instead of a stale pointer. A handle of -1 means that no stage is loaded.
zr::Scene* GameController::CurrentGameScene() const {
  auto* scenes = Scenes();
  if (!scenes || _currentGameScene < 0) return nullptr;
  for (int i = 0; i < scenes->sceneCount(); ++i)
    if (auto* s = scenes->GetSceneAt(i); s && s->handle() == _currentGameScene) return s;
  return nullptr;
}

void GameController::OnSceneLoaded(zr::Scene* scene) {
  if (!scene) return;
  // A loaded scene other than the main one is taken for the stage scene, and its handle is what
  // PlayStage later unloads.
  if (scene->handle() != _mainScene) _currentGameScene = scene->handle();
  if (auto* scenes = Scenes()) scenes->SetActiveScene(scene);
}

void GameController::OnSceneUnloaded(zr::Scene* scene) {
  // Other scenes may unload too; reacting to the tracked one alone keeps them from starting a
  // stage load.
  if (!scene || scene->handle() != _currentGameScene) return;
  _currentGameScene = -1;
  _gameSubscriptions.Clear();
  // The controller belonged to the unloaded scene, so the pointer is dropped before the next load
  // begins.
  _gameController = nullptr;
  LoadStageScene();
}

void GameController::OnLocatedGameController() {
  // Dropping the earlier subscriptions keeps one status change from being handled twice if the
  // locator announces again.
  _gameSubscriptions.Clear();
  _gameController = Service::GameServiceLocator::GetGameController();
  if (!_gameController) return;
  _gameController->ObservableStatus()
      .Subscribe([this](const kInGameStatus& status) { ChangeInGameStatus(status); })
      .AddTo(_gameSubscriptions);
  _gameController->ObservableOnHome()
      .Subscribe([this] {
        zr::Trace::Event("stage", {{"what", "home"}, {"stage", PlayingDataManager::I().StageNo()}});
        Retry();
      })
      .AddTo(_gameSubscriptions);
  // The cover is closed before preparation starts, so the stage is not seen while it is being
  // built.
  if (auto* cover = _sceneTransitionsController.get()) cover->PrepareTransitionIn();
  const auto& playing = PlayingDataManager::I();
  // The subscriptions above are made before this call, so a status sent during preparation is
  // heard. The flow continues in DidPrepare once the stage calls back.
  _gameController->Prepare(playing.StageNo(), playing.IsRetry(), [this] { DidPrepare(); });
}

// The first stage after launch waits for the splash to be dismissed before the reveal. Later
// stages, or a launch without a splash, go straight to it.
void GameController::DidPrepare() {
  if (!_isLaunch) {
    DidTransitionIn();
    return;
  }
  _isLaunch = false;
  auto* splash = View::LaunchSplashView::I();
  if (!splash) {
    DidTransitionIn();
    return;
  }
  zr::Ref<GameController> self(this);
  splash->Dismiss([self] {
    if (auto* me = self.get()) me->DidTransitionIn();
  });
}

// Reveals the stage, then hands it to the player.
void GameController::DidTransitionIn() {
  zr::Ref<GameController> self(this);
  // Runs when the cover has opened, or at once if there is none. The title is put up before the
  // stage is told that it is visible, and the connection check comes last so that its modal
  // appears after the other UI is set.
  auto revealed = [self] {
    auto* me = self.get();
    if (!me) return;
    if (auto* outGame = me->_outGameController.get()) outGame->Title();
    if (auto* cover = me->_sceneTransitionsController.get()) cover->SetType(me->_transitionType);
    // The interstitial clock starts over for this stage and stays empty until the player touches
    // it.
    me->_playStartTime.reset();
    if (me->_gameController) me->_gameController->DidTransitionIn();
    me->ShowSkipIfNeed();
    me->CheckOffline();
  };
  if (auto* cover = _sceneTransitionsController.get())
    cover->TransitionIn(SceneTransitionsSpeed, revealed);
  else
    revealed();
}

// There is no polling: the check runs after a reveal and after the modal closes, so a connection
// lost in the middle of a stage is noticed at the next of these.
void GameController::CheckOffline() {
  if (zr::Application::internetReachability() != zr::NetworkReachability::NotReachable) return;
  zr::Trace::Event("screen", {{"name", "offline"}, {"what", "shown"}});
  if (auto* outGame = _outGameController.get()) outGame->Offline();
}

void GameController::TouchStart(const Game::Const::TouchData& touchData) {
  // Touches on UI elements neither start the clock nor count as play.
  if (touchData.OnInterface) return;
  // The first touch after a reset sets the time and later ones leave it, so elapsed time is
  // measured from the start of play.
  if (!_playStartTime) _playStartTime = zr::Time::timeAsDouble();
  if (auto* outGame = _outGameController.get()) outGame->TouchStart();
}

void GameController::ChangeInGameStatus(kInGameStatus status) {
  switch (status) {
    case Status::PlayStart:
      PlayStart();
      break;
    case Status::Clear:
      Clear();
      break;
    case Status::Retry:
      Retry();
      break;
    case Status::Rewind:
      Rewind();
      break;
    default:
      break;
  }
}

void GameController::PlayStart() {
  const int stageNo = PlayingDataManager::I().StageNo();
  // The level start is reported when the store says the stage has not been played, and the stage
  // is then marked. The game start below is sent on each PlayStart, so replays add to that one
  // alone.
  if (UserDataHelper::IsFirstPlay(stageNo)) {
    if (auto* analytics = Analytics()) analytics->LevelStart(stageNo);
    UserDataHelper::AlreadyPlay(stageNo);
  }
  if (auto* analytics = Analytics()) analytics->GameStart(stageNo);
  if (auto* outGame = _outGameController.get()) outGame->Play();
  if (_gameController) _gameController->PlayStart();
}

void GameController::Clear() {
  const int n = PlayingDataManager::I().StageNo();
  // The clear and its coins are recorded before the delayed result, so they do not depend on the
  // result being shown.
  UserDataHelper::StageClear(n);
  if (auto* analytics = Analytics()) {
    analytics->ClearGame(n);
    if (ConfigManager::I().ContainsCpeStageNo(n))
      analytics->SendCpeEvent("level_complete_" + std::to_string(n));
  }
  UserDataHelper::AddHasCoin(Const::Define::ClearCoin);
  zr::Trace::Event("stage", {{"what", "clear"}, {"stage", n}});
  zr::Trace::Event(
      "coins",
      {{"what", "clear"}, {"added", Const::Define::ClearCoin}, {"balance", UserDataHelper::GetHasCoin()}});
  const Const::ResultData resultData{true, Const::Define::ClearCoin};
  // A result still pending from an earlier clear is cancelled, so that two result screens cannot
  // follow each other.
  StopCoroutine(_showResultRoutine);
  zr::Ref<GameController> self(this);
  _showResultRoutine = MardleLib::Extensions::CallAfter(*this, _DelayDurationShowResult, [self, resultData] {
    if (auto* me = self.get()) me->ShowResult(resultData);
  });
}

void GameController::ShowResult(const Const::ResultData& resultData) {
  zr::Ref<GameController> self(this);
  auto show = [self, resultData] {
    auto* me = self.get();
    if (!me) return;
    if (auto* outGame = me->_outGameController.get()) outGame->Result(resultData);
  };
  // The review step comes between a clear and its result, and show is passed along as the
  // continuation. Otherwise the result appears directly.
  if (!PlayingDataManager::I().UseRecord() && resultData.IsClear) {
    ShowReviewIfNeed(PlayingDataManager::I().StageNo(), show);
    return;
  }
  show();
}

// Each path has to lead to done, since the result screen waits on it. Here it runs at once when
// the stage is not due or the review controller cannot be used; otherwise it is handed to the
// review request.
void GameController::ShowReviewIfNeed(int stageNo, std::function<void()> done) {
  const auto& config = ConfigManager::I();
  if (!Service::ReviewHelper::IsReviewDue(stageNo, config.GetFirstReviewStage(),
                                          config.GetReviewFrequency()) ||
      !Service::ReviewHelper::CanUseReviewController()) {
    done();
    return;
  }
  // The result waits for the review to be over; a store that cannot show it just lets it go on.
  Service::ReviewHelper::RequestReview(stageNo, &transform(), std::move(done));
}

// Replays the same stage by reloading its scene, unlike Rewind, which stays in the loaded one. The
// retry is counted and the reload begun after the cover has closed, so the player does not see the
// stage vanish.
void GameController::Retry() {
  zr::Ref<GameController> self(this);
  auto covered = [self] {
    auto* me = self.get();
    if (!me) return;
    PlayingDataManager::I().Retry();
    me->PlayStage();
  };
  auto* cover = _sceneTransitionsController.get();
  if (!cover) {
    covered();
    return;
  }
  cover->SetType(_transitionType);
  cover->TransitionOut(SceneTransitionsSpeed, covered);
}

bool GameController::NeedMissInterstitial() const {
  auto* ads = Ads();
  // Without a touch since the last reset there is no start time, and so no interstitial.
  if (!ads || !ads->CanShowInterstitial() || !_playStartTime) return false;
  return IsMissInterstitialDue(zr::Time::timeAsDouble() - *_playStartTime,
                               ConfigManager::I().GetMissInterstitialIntervalSeconds());
}

void GameController::Rewind() {
  const int stageNo = PlayingDataManager::I().StageNo();
  if (auto* analytics = Analytics()) {
    // A rewind ends one attempt and begins another within the same scene, so the failure and the
    // new start are reported together, in that order.
    analytics->FailGame(stageNo);
    analytics->GameStart(stageNo);
  }
  // The retry data is updated first because the trace and ShowSkipIfNeed below read the count.
  PlayingDataManager::I().Retry();
  zr::Trace::Event(
      "stage",
      {{"what", "rewind"}, {"stage", stageNo}, {"retry_count", PlayingDataManager::I().RetryCount()}});
  if (NeedMissInterstitial()) {
    _isWatchMissInterstitial = true;
    // Clearing the start time spaces these ads out. With an interval of 30 and a first touch at
    // 100 s, a rewind at 125 s shows none and one at 131 s does; if play resumes with a touch at
    // 140 s, the next is due from 170 s.
    _playStartTime.reset();
    if (auto* analytics = Analytics()) analytics->SendWatchInterstitial();
    if (auto* ads = Ads()) ads->ShowInterstitial();
  }
  ShowSkipIfNeed();
}

// The banner and the skip button exclude each other. With a configured count of 3, two retries
// still show the banner, and the third hides it and brings up the button.
void GameController::ShowSkipIfNeed() {
  auto* ads = Ads();
  auto* outGame = _outGameController.get();
  if (PlayingDataManager::I().RetryCount() < ConfigManager::I().GetShowSkipCount()) {
    if (ads) ads->ShowBanner();
    if (outGame) outGame->HideSkip();
  } else {
    if (ads) ads->HideBanner();
    if (outGame) outGame->ShowSkip();
  }
}

void GameController::Skip() {
  auto* ads = Ads();
  if (!ads || !ads->CanShowRewarded()) return;
  zr::Ref<GameController> self(this);
  // The handler is attached before the ad is shown, so the outcome cannot arrive unheard. An ad
  // that earned nothing leaves the stage as it was.
  ads->delegateOnReward += [self](bool earned) {
    auto* me = self.get();
    if (!me || !earned) return;
    // Having watched this ad, the player is spared the interstitial after the stage.
    me->_isWatchReward = true;
    if (auto* analytics = Analytics()) analytics->SendWatchReward("skip");
    if (auto* outGame = me->_outGameController.get()) outGame->HideSkip();
    zr::Trace::Event("stage", {{"what", "skip"}, {"stage", PlayingDataManager::I().StageNo()}});
    if (me->_gameController) me->_gameController->Skip();
  };
  ads->ShowRewarded();
}

// Closes the cover, then moves on. Both the result's next button and the close of the share screen
// end up here.
void GameController::Next() {
  zr::Ref<GameController> self(this);
  auto covered = [self] {
    if (auto* me = self.get()) me->NextStage();
  };
  if (auto* cover = _sceneTransitionsController.get())
    cover->TransitionOut(SceneTransitionsSpeed, covered);
  else
    covered();
}

void GameController::NextStage() {
  // This is still the number of the stage just finished; it advances in PlayNewStage. Stages 5, 15
  // and 25 offer a normal player skin, 10 and 30 a special one, and 20 and 40 a special one as
  // well as a flag. Stage 7 gives nothing.
  const int n = PlayingDataManager::I().StageNo();
  if (n % 20 == 0) {
    // The flag is unlocked on the spot without asking, and the new mark is set both in the store
    // and in the running session. When no flag is left to unlock, nothing changes.
    if (auto flag = SkinDataReader::GetNextUnlockData(kSkinBody::Flag, kSkinSubType::Normal)) {
      UserDataHelper::SetSkinStatus(kSkinBody::Flag, flag->SkinId, kSkinStatus::Unlock);
      UserDataHelper::SetHasNewSkin(kSkinBody::Flag);
      PlayingDataManager::I().SetHasNewFlagSkin(true);
      zr::Trace::Event("skin", {{"what", "unlocked"}, {"body", "Flag"}, {"skin", flag->SkinId}});
    }
  }
  std::optional<Const::SkinData> offer;
  if (n % 10 == 5)
    offer = SkinDataReader::GetNextUnlockData(kSkinBody::Player, kSkinSubType::Normal);
  else if (n % 10 == 0)
    offer = SkinDataReader::GetNextUnlockData(kSkinBody::Player, kSkinSubType::Special);
  auto* outGame = _outGameController.get();
  // Also taken at a milestone when no matching skin is left, so the run does not stall.
  if (!offer || !outGame) {
    PlayNewStage(n);
    return;
  }
  zr::Ref<GameController> self(this);
  // The skin's display object comes with the popup that shows it.
  outGame->ShowRewardSkin(*offer, nullptr, [self, n](bool isClaim) {
    auto* me = self.get();
    if (!me) return;
    // The mark has to be set before PlayNewStage, which reads it to decide on the interstitial.
    if (isClaim) me->_isWatchReward = true;
    me->PlayNewStage(n);
  });
}

void GameController::PlayNewStage(int clearedStageNo) {
  // The number moves on and the entry is chosen before the ad decision, so both ways out play the
  // new stage. After stage 7, StageNo is already 8 here, which is why the cleared number is passed
  // in for the ad check.
  PlayingDataManager::I().NextStage();
  SelectStage();
  auto* ads = Ads();
  // An ad or reward already taken during the finished stage rules out another one at this point.
  if (!_isWatchMissInterstitial && !_isWatchReward && ads && ads->NeedShowInterstitial(clearedStageNo)) {
    zr::Ref<GameController> self(this);
    // The next stage waits for the interstitial to close, and the handler is in place before the
    // ad opens.
    ads->delegateDidCloseInterstitial += [self](bool) {
      if (auto* me = self.get()) me->PlayStage();
    };
    if (auto* analytics = Analytics()) analytics->SendWatchInterstitial();
    zr::Trace::Event("stage", {{"what", "interstitial"}, {"after_stage", clearedStageNo}});
    ads->ShowInterstitial();
    return;
  }
  PlayStage();
}

// Moves on directly, without the cover closing first, milestone skins or interstitial.
void GameController::PlayNextStage_Debug() {
  PlayingDataManager::I().NextStage();
  SelectStage();
  PlayStage();
}

void GameController::PlayPrevStage_Debug() {
  PlayingDataManager::I().PrevStage();
  SelectStage();
  PlayStage();
}

// The number is set first, then its entry is selected, and PlayStage swaps the scene.
void GameController::PlayStage_Debug(int stageNo) {
  PlayingDataManager::I().SetStage_Debug(stageNo);
  SelectStage();
  PlayStage();
}

void GameController::Retry_Debug() {
  // A result waiting from a clear would otherwise appear over the restarted stage.
  StopCoroutine(_showResultRoutine);
  PlayingDataManager::I().CancelRetry();
  PlayStage();
}

}  // namespace App::Core::Controller
