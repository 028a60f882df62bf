/*
 * Looks up the out-game screens at Awake, joins their events to this component's own delegates at
 * Start, and afterwards turns each call from the stage flow into showing or hiding a screen.
 * Control goes in through the public methods and comes back through the DelegateOn... fields, so
 * the stage flow need not know which screen answered. The screens, modals and skip button are all
 * optional: a missing one turns its call into a no-op, except that a missing skin popup is traced
 * and a reward offer is answered with false. The clear screen and skin popup are reached through
 * interface pointers that stay null until Awake has run.
 */
#include "game/outgame/OutGameController.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Trace.h"
#include "engine/platform/Application.h"
#include "engine/ui/Selectables.h"
#include "game/data/ConfigManager.h"
#include "game/data/DateTimeExtensions.h"
#include "game/data/UserDataHelper.h"
#include "game/outgame/BootViews.h"
#include "game/outgame/INewSkinPopup.h"
#include "game/outgame/IUIClearScreen.h"
#include "game/outgame/UILoadingModalController.h"
#include "game/outgame/UIResultController.h"
#include "game/outgame/UITitleController.h"

namespace App::Core::Controller {

void OutGameController::Fields(zr::FieldVisitor& f) {
  f("_titleController", _titleController);
  f("_clearController", _clearController);
  f("_resultController", _resultController);
  f("_btnSkip", _btnSkip);
  f("_newSkinGetController", _newSkinGetController);
  f("_offlineModal", _offlineModal);
  f("_loadingModal", _loadingModal);
}

// The two scene fields name plain objects, so the interfaces have to be searched for on them and
// their children. This must come before Start, because ConnectRelays reads _clearScreen once and
// does not look again.
void OutGameController::Awake() {
  if (auto* object = _clearController.get())
    _clearScreen = object->GetComponentInChildren<IUIClearScreen>(true);
  if (auto* object = _newSkinGetController.get())
    _newSkinPopup = object->GetComponentInChildren<INewSkinPopup>(true);
}

void OutGameController::Start() { ConnectRelays(); }

void OutGameController::ConnectRelays() {
  // The handlers below are added, not replaced, so connecting twice would make one press of next
  // reach the listeners twice.
  if (_relaysConnected) return;
  _relaysConnected = true;
  if (_clearScreen) {
    _clearScreen->AddOnCoinMulti([this](int claim) { DelegateOnCoinMulti(claim); });
    _clearScreen->AddOnNext([this] { DelegateOnNext(); });
    _clearScreen->AddOnShown([this] { DelegateOnShownResult(); });
  }
  // The plain result screen feeds the same next and shown delegates as the clear screen, so
  // listeners cannot tell which of the two was up. Retry comes from this screen alone.
  if (auto* result = _resultController.get()) {
    result->DelegateOnNext += [this] { DelegateOnNext(); };
    result->DelegateOnRetry += [this] { DelegateOnRetry(); };
    result->DelegateOnShown += [this] { DelegateOnShownResult(); };
  }
  // Unlike the += relays around it, this is a plain assignment: the offline modal holds one close
  // handler, and this one takes the place of whatever was set before.
  if (auto* offline = _offlineModal.get()) offline->DelegateOnClose = [this] { DelegateOnCloseOffline(); };
  if (auto* title = _titleController.get()) {
    title->DelegateOnSkin += [this] { DelegateOnSkin(); };
    title->DelegateOnSkinExtra += [this] { DelegateOnSkinExtra(); };
  }
  // AddTo ties the subscription to this component, so clicks stop reaching the captured this once
  // the component is destroyed.
  if (auto* skip = _btnSkip.get())
    skip->OnClickAsObservable().Subscribe([this](const zr::Unit&) { DelegateOnSkip(); }).AddTo(*this);
}

void OutGameController::AllHide() {
  if (auto* title = _titleController.get()) title->Hide();
  if (_clearScreen) _clearScreen->Hide();
  if (auto* result = _resultController.get()) result->Hide();
  if (_newSkinPopup) _newSkinPopup->Hide();
  if (auto* offline = _offlineModal.get()) offline->Hide();
  HideLoading();
  HideSkip();
}

void OutGameController::TouchStart() { HideSkip(); }

void OutGameController::Title() {
  if (auto* title = _titleController.get()) title->Show();
}

void OutGameController::Play() {
  if (auto* title = _titleController.get()) title->Hide();
}

void OutGameController::SetStageNo(int stageNo) {
  if (auto* title = _titleController.get()) title->SetStageNo(stageNo);
}

// The early return when the button is already active keeps repeated calls from writing more than
// one "shown" event. HideSkip mirrors this, so the trace holds real changes only, even though
// AllHide and TouchStart call it freely.
void OutGameController::ShowSkip() {
  if (zr::Application::isDevelopmentBuild()) return;
  auto* skip = _btnSkip.get();
  if (!skip || skip->sceneObject().activeSelf()) return;
  skip->sceneObject().SetActive(true);
  zr::Trace::Event("screen", {{"name", "skip"}, {"what", "shown"}});
}

void OutGameController::HideSkip() {
  auto* skip = _btnSkip.get();
  if (!skip || !skip->sceneObject().activeSelf()) return;
  skip->sceneObject().SetActive(false);
  zr::Trace::Event("screen", {{"name", "skip"}, {"what", "hidden"}});
}

bool OutGameController::skipShown() const {
  auto* skip = _btnSkip.get();
  // Asks for activeInHierarchy, where ShowSkip and HideSkip look at the button's own flag: a
  // button that is switched on under an inactive parent does not count as shown.
  return skip && skip->sceneObject().activeInHierarchy();
}

void OutGameController::Result(const Const::ResultData& resultData) {
  if (resultData.IsClear && _clearScreen) {
    // Ticks are divided as integers, so part of a day is dropped. With 2 days required, 47 hours
    // after the install gives 1 and the plain screen, and 48 hours gives 2 and the roulette. The
    // install date is the one RootSceneController stores during boot.
    const long long since =
        (MardleLib::DateTime::Now().ticks() - Data::UserDataHelper::GetInstallDate().ticks()) /
        MardleLib::DateTime::TicksPerDay;
    if (UseRouletteScreen(since, Manager::ConfigManager::I().GetDaysRequiredToDisplayRoulette())) {
      _clearScreen->Show(resultData, true);
      return;
    }
  }
  // Reached by a failed stage, by a clear before the required day, and by a clear in a scene that
  // has no clear screen.
  if (auto* result = _resultController.get()) result->Show(resultData);
}

void OutGameController::ShowBuySkin(const Const::SkinData& skinData, zr::SceneObject* skinObject) {
  if (!_newSkinPopup) {
    zr::Trace::Event("screen",
                     {{"name", "new_skin_popup"}, {"what", "unavailable"}, {"skin", skinData.SkinId}});
    return;
  }
  // The empty handler still matters: Show replaces earlier close handlers, so a callback left from
  // ShowRewardSkin cannot run when this coin offer closes.
  _newSkinPopup->Show(skinData, Const::Define::kSkinLockType::Coin, skinObject, [](bool) {});
}

void OutGameController::ShowRewardSkin(const Const::SkinData& skinData, zr::SceneObject* skinObject,
                                       std::function<void(bool)> callback) {
  if (!_newSkinPopup) {
    zr::Trace::Event("screen",
                     {{"name", "new_skin_popup"}, {"what", "unavailable"}, {"skin", skinData.SkinId}});
    // Answers false before returning, so a caller that waits for the popup to close can go on. A
    // caller must therefore be ready for the callback to run inside this very call.
    if (callback) callback(false);
    return;
  }
  _newSkinPopup->Show(skinData, Const::Define::kSkinLockType::Reward, skinObject,
                      [callback = std::move(callback)](bool isClaim) {
                        if (callback) callback(isClaim);
                      });
}

void OutGameController::Offline() {
  if (auto* offline = _offlineModal.get()) offline->Show();
}

void OutGameController::ShowLoading() {
  if (auto* loading = _loadingModal.get()) loading->Show();
}

void OutGameController::HideLoading() {
  if (auto* loading = _loadingModal.get()) loading->Hide();
}

}  // namespace App::Core::Controller
