/*
 * Lets the player change the stored tracking approval and open the privacy policy from buttons.
 * Awake connects each component to the Button on its own scene object. For the switch, Start then
 * decides whether it is visible, and a click updates the stored value, the running tools and the
 * display in that order. The display is drawn from the store, not from a copy kept in the
 * component.
 */
#include "game/consent/TrackingButtons.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/services/SystemBrowser.h"
#include "engine/ui/Selectables.h"
#include "game/consent/PrivacyTrackingConsent.h"
#include "game/consent/PrivacyTrackingConsentPrefs.h"
#include "game/consent/PrivacyTrackingDeveloperInfo.h"

namespace Quor::QuorL {

using PQuor::PrivacyTrackingConsentPrefs;

void ApproveTrackingButton::Fields(zr::FieldVisitor& f) {
  f("_btnOnObject", _btnOnObject);
  f("_btnOffObject", _btnOffObject);
  f("_toggleObject", _toggleObject);
}

void ApproveTrackingButton::Awake() {
  if (auto* button = sceneObject().GetComponent<zr::Button>())
    Disposables().Add(button->OnClickAsObservable().Subscribe([this] { OnClick(); }));
}

void ApproveTrackingButton::OnCheckDisplay() {
  const bool settled = PrivacyTrackingConsentPrefs::IsConsentDialogShown();
  if (auto* toggle = _toggleObject.get()) toggle->SetActive(settled);
  // Start runs this check once, so it has to be called again if the question is settled while the
  // panel exists.
  if (settled) Redraw();
}

void ApproveTrackingButton::Redraw() {
  const bool approved = PrivacyTrackingConsentPrefs::IsTrackingApproved();
  // One value drives both objects, so they show opposite states; a reference that is not set is
  // skipped.
  if (auto* on = _btnOnObject.get()) on->SetActive(approved);
  if (auto* off = _btnOffObject.get()) off->SetActive(!approved);
}

void ApproveTrackingButton::OnClick() {
  auto* consent = PrivacyTrackingConsent::Controller();
  // Checked before anything is written: without a controller the stored approval stays as it was
  // and cannot drift from what the tools were told.
  if (!consent) {
    zr::Log::Error("PrivacyTrackingConsent is null");
    return;
  }
  if (PrivacyTrackingConsentPrefs::IsTrackingApproved()) {
    PrivacyTrackingConsentPrefs::SetTrackingApproved(false);
    consent->OptOut();
  } else {
    PrivacyTrackingConsentPrefs::SetTrackingApproved(true);
    consent->OptIn();
  }
  Redraw();
}

}  // namespace Quor::QuorL

namespace MardleLib {

void BtnPrivacyPolicy::Awake() {
  if (auto* button = sceneObject().GetComponent<zr::Button>())
    Disposables().Add(button->OnClickAsObservable().Subscribe([this] {
      // The asset is loaded on each click. The temporary object lives until OpenUrl returns, which
      // keeps the URL reference valid during the call.
      zr::services::SystemBrowser().OpenUrl(
          Quor::PQuor::PrivacyTrackingDeveloperInfo::Load(_developerInfo).privacyPolicyUrl());
    }));
}

}  // namespace MardleLib

namespace Quor {

void RegisterTrackingButtons(zr::ComponentRegistry& registry) {
  registry.Register<QuorL::ApproveTrackingButton>();
  registry.Register<MardleLib::BtnPrivacyPolicy>();
}

}  // namespace Quor
