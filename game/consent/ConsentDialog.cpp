/*
 * Shows the consent dialog and collects the player's answer. The buttons only set flags in
 * DefaultDialog; ShowDialog copies the template, fills in the texts and polls Answer() until the
 * flags hold a choice, then destroys the copy. The answer travels back through a shared bool that
 * starts as false, so each early exit leaves tracking declined. DialogLink works apart from this
 * and opens links without answering the dialog.
 */
#include "game/consent/ConsentDialog.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/platform/Application.h"
#include "engine/services/SystemBrowser.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"

namespace Quor::QuorL {

void DefaultDialog::Fields(zr::FieldVisitor& f) {
  f("_messageText", _messageText);
  f("_developerText", _developerText);
  f("_disagreeText", _disagreeText);
  f("_agreeText", _agreeText);
  f("_agreeButton", _agreeButton);
  f("_disagreeButton", _disagreeButton);
}

void DefaultDialog::Awake() {
  // Either button may be unset in the template, so each is tested before it is subscribed to.
  if (auto* agree = _agreeButton.get())
    Disposables().Add(agree->OnClickAsObservable().Subscribe([this] { OnClickAgree(); }));
  if (auto* disagree = _disagreeButton.get())
    Disposables().Add(disagree->OnClickAsObservable().Subscribe([this] { OnClickDisagree(); }));
}

void DefaultDialog::SetText(const std::string& messageText, const std::string& developerText) {
  if (auto* t = _messageText.get()) t->SetText(messageText);
  if (auto* t = _developerText.get()) t->SetText(developerText);
  // On other systems the button captions stay as the template has them.
  if (zr::Application::systemLanguage() == zr::SystemLanguage::Japanese) {
    if (auto* t = _disagreeText.get()) t->SetText(kJapaneseDisagree);
    if (auto* t = _agreeText.get()) t->SetText(kJapaneseAgree);
  }
}

std::optional<bool> DefaultDialog::Answer() const {
  // Two flags give three states: unanswered, agreed and declined. Without this test an open dialog
  // would count as declined at the first poll.
  if (!_isSelected) return std::nullopt;
  return _isAgree;
}

void DefaultDialog::OnClickAgree() {
  _isSelected = true;
  _isAgree = true;
}

void DefaultDialog::OnClickDisagree() {
  _isSelected = true;
  _isAgree = false;
}

void DialogLink::OnPointerClick(const zr::PointerEventData& e) { OpenLinkAt(e.position); }

bool DialogLink::OpenLinkAt(zr::Vector2 screenPoint) {
  auto* text = sceneObject().GetComponent<zr::RichText>();
  if (!text) return false;
  // A tap beside the links finds none and opens nothing.
  const auto link = text->FindLinkAt(screenPoint);
  if (!link) return false;
  zr::services::SystemBrowser().OpenUrl(*link);
  return true;
}

// The texts are taken by value because the routine outlives the call and still needs them after
// being suspended.
zr::Routine ConsentDialogPresenter::ShowDialog(std::string text, std::string developerText,
                                               std::shared_ptr<bool> answer) {
  *answer = false;
  zr::SceneObject* copy = zr::Instantiate(_dialogTemplate);
  IDialog* dialog = copy ? copy->GetComponentInChildren<IDialog>() : nullptr;
  if (!dialog) {
    zr::Log::Always(zr::LogLevel::Warning, "#QuorL: the consent dialog '" + _dialogTemplate +
                                               "' can't be shown; tracking stays off for this launch");
    // The copy may exist yet hold no IDialog; it is removed so that it doesn't stay on screen with
    // nobody waiting for it.
    if (copy) zr::Destroy(copy);
    co_return;
  }
  _current = zr::Ref<zr::SceneObject>(copy);
  dialog->SetText(text, developerText);
  zr::Trace::Event("consent_dialog", {{"what", "shown"}});
  auto* dialogComponent = dynamic_cast<zr::Component*>(dialog);
  // `dialog` is a plain pointer and would dangle if the scene destroyed the copy during a wait, so
  // this reference is tested before each poll uses it.
  zr::Ref<zr::Component> alive(dialogComponent);
  for (;;) {
    if (!alive) {
      zr::Log::Warning("#QuorL: the consent dialog went away unanswered; tracking stays off");
      co_return;
    }
    if (const auto a = dialog->Answer()) {
      *answer = *a;
      break;
    }
    // A click is noticed at the next poll, about 0.1 s later at most; a second click before then
    // replaces the first.
    co_await zr::WaitForSeconds(0.1f);
  }
  zr::Trace::Event("consent_dialog", {{"what", *answer ? "agreed" : "declined"}});
  if (auto* shown = _current.get()) zr::Destroy(shown);
}

void RegisterDialogComponents(zr::ComponentRegistry& registry) {
  registry.Register<DefaultDialog>();
  registry.Register<DialogLink>();
}

}  // namespace Quor::QuorL
