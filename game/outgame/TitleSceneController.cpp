/*
 * Puts the current stage number on screen and, on a click, passes that number to the next scene
 * through a setting. Awake wires the button, Start fills in the text and dismisses the launch
 * splash, and a click raises the modal and loads the scene after a short wait.
 */
#include "game/outgame/TitleSceneController.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Trace.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "game/data/PlayingDataManager.h"
#include "game/outgame/LaunchSplashView.h"
#include "game/outgame/UILoadingModalController.h"
#include "game/util/ComponentExtensions.h"

namespace App::Core::Controller {
namespace {
// The setting that names the stage a stand-alone in-game scene plays.
constexpr const char* kStandAloneStageSetting = "standalone_stage_no";
}  // namespace

void TitleSceneController::Fields(zr::FieldVisitor& f) {
  f("_stageText", _stageText);
  f("_playButton", _playButton);
  f("_loadingModal", _loadingModal);
  f("_playSceneName", _playSceneName);
  f("_loadingSeconds", _loadingSeconds);
}

void TitleSceneController::Awake() {
  if (auto* button = _playButton.get())
    Disposables().Add(button->OnClickAsObservable().Subscribe([this] { OnClickPlay(); }));
}

void TitleSceneController::Start() {
  const int stageNo = Manager::PlayingDataManager::I().StageNo();
  if (auto* text = _stageText.get()) text->SetText("STAGE " + std::to_string(stageNo));
  zr::Trace::Event("title", {{"stage", stageNo}});
  if (auto* splash = View::LaunchSplashView::I()) splash->Dismiss(nullptr);
}

void TitleSceneController::OnClickPlay() {
  // Nothing sets _loading back to false, so further clicks during the wait can't queue a second
  // scene load.
  if (_loading) return;
  _loading = true;
  // The stand-alone in-game scene plays the stage its setting names.
  zr::Settings::Set(kStandAloneStageSetting, std::to_string(Manager::PlayingDataManager::I().StageNo()));
  if (auto* modal = _loadingModal.get()) modal->Show();
  // The delayed callback gets its own copy of the name instead of `this`, so it reads no member of
  // the component when it runs.
  const std::string scene = _playSceneName;
  MardleLib::Extensions::CallAfter(*this, _loadingSeconds, [scene] {
    if (auto* engine = zr::Engine::TryCurrent()) engine->scenes().LoadScene(scene);
  });
}

}  // namespace App::Core::Controller
