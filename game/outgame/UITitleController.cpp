/*
 * Shows the title overlay and turns its buttons into outcomes: the two skin buttons only raise
 * delegates for others to act on, while the settings button toggles a panel handled here.
 * SetStageNo writes the level and decides whether the grouped title elements are visible.
 */
#include "game/outgame/UITitleController.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Trace.h"
#include "engine/platform/Application.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "game/data/ConfigManager.h"

namespace App::Core::View {

void UITitleContainerView::Show() { sceneObject().SetActive(true); }
void UITitleContainerView::Hide() { sceneObject().SetActive(false); }

}  // namespace App::Core::View

namespace App::Core::Controller {

void UITitleController::Fields(zr::FieldVisitor& f) {
  f("_mSettingsContainerObject", _mSettingsContainerObject);
  f("_stageNoText", _stageNoText);
  f("_containerView", _containerView);
  f("_mNeedHideObjectsInDev", _mNeedHideObjectsInDev);
  f("_btnSkin", _btnSkin);
  f("_btnSkinExtra", _btnSkinExtra);
  f("_btnSettings", _btnSettings);
}

void UITitleController::Awake() {
  // The panel has to start closed to match _mIsShowSettings, which starts false; if it began open,
  // the first click would set true and change nothing on screen.
  if (auto* panel = _mSettingsContainerObject.get()) panel->SetActive(false);
  // Nothing in this class turns these objects on again.
  if (zr::Application::isDevelopmentBuild())
    for (auto& object : _mNeedHideObjectsInDev)
      if (auto* o = object.get()) o->SetActive(false);
  // A button that isn't assigned is skipped. The handler captures a raw `this`, so the
  // subscription is tied to the component with AddTo.
  auto bind = [this](zr::Ref<zr::Button>& button, void (UITitleController::*handler)()) {
    if (auto* b = button.get())
      b->OnClickAsObservable()
          .Subscribe([this, handler](const zr::Unit&) { (this->*handler)(); })
          .AddTo(*this);
  };
  bind(_btnSkin, &UITitleController::OnClickSkin);
  bind(_btnSkinExtra, &UITitleController::OnClickSkinExtra);
  bind(_btnSettings, &UITitleController::OnClickSettings);
}

void UITitleController::Show() {
  sceneObject().SetActive(true);
  zr::Trace::Event("screen", {{"name", "title"}, {"what", "shown"}});
}

void UITitleController::Hide() {
  // Keeps a repeated Hide from tracing "hidden" again.
  if (!sceneObject().activeSelf()) return;
  sceneObject().SetActive(false);
  zr::Trace::Event("screen", {{"name", "title"}, {"what", "hidden"}});
}

void UITitleController::SetStageNo(int stageNo) {
  if (auto* text = _stageNoText.get()) text->SetText("LEVEL " + std::to_string(stageNo));
  if (auto* container = _containerView.get()) {
    // The configured stage itself counts as shown: with a setting of 3, stage 2 hides the
    // container and stage 3 shows it.
    if (stageNo < Manager::ConfigManager::I().GetDisplayTitleUiStageNo())
      container->Hide();
    else
      container->Show();
  }
  zr::Trace::Event("title", {{"stage", stageNo}});
}

void UITitleController::OnClickSkin() { DelegateOnSkin(); }
void UITitleController::OnClickSkinExtra() { DelegateOnSkinExtra(); }

void UITitleController::OnClickSettings() {
  // Hide and Show leave this flag alone, so a panel left open is still open when the title
  // returns.
  _mIsShowSettings = !_mIsShowSettings;
  if (auto* panel = _mSettingsContainerObject.get()) panel->SetActive(_mIsShowSettings);
}

}  // namespace App::Core::Controller
