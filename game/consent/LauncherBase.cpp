/*
 * Runs the launch-time consent flow as a coroutine. Initialize builds the consent object from what
 * the subclass supplies and starts Run, which waits for the platform prompt if one is due, then
 * for the consent decision and the tools, and calls OnInitialized last.
 */
#include "game/consent/LauncherBase.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Trace.h"
#include "game/consent/UrlParameterHandler.h"

namespace Quor::QuorL {

void LauncherBase::Fields(zr::FieldVisitor& f) {
  f("_developerInfo", _developerInfo);
  f("_consentDialogPrefab", _consentDialogPrefab);
}

void LauncherBase::Initialize() {
  _consent = std::make_shared<PrivacyTrackingConsent>(
      GetPrivacyTrackingTools(), PQuor::PrivacyTrackingDeveloperInfo::Load(_developerInfo),
      _consentDialogPrefab);
  // Registered before Run starts, so Controller() is already set while the decision is being made.
  PrivacyTrackingConsent::Register(_consent);
  _att = GetAtt();
  zr::SceneObject::Create(kUrlParameterHandlerName)->AddComponent<PQuor::UrlParameterHandler>();
  StartCoroutine(Run());
}

zr::Routine LauncherBase::Run() {
  // Kept by the routine: the consent object outlives its decision routine.
  const auto consent = _consent;
  if (ATT::AttRequiredChecker::AttRequired() && _att) {
    auto answered = std::make_shared<bool>(false);
    // The flag is shared because the callback and the wait below both need it while the routine is
    // suspended.
    _att->ShowAtt([answered](bool) { *answered = true; });
    zr::WaitUntil decided([answered] { return *answered; });  // by name: see PrivacyTrackingConsent
    co_await decided;
    // The first argument is true after a platform prompt, which keeps the consent dialog from
    // being shown as well.
    co_await consent->Initialize(true, true);
  } else {
    co_await consent->Initialize(false, true);
  }
  OnInitialized();
}

}  // namespace Quor::QuorL
