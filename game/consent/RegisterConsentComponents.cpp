#include "game/consent/RegisterConsentComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Settings.h"
#include "game/consent/ConsentDialog.h"
#include "game/consent/PrivacyTrackingDeveloperInfo.h"
#include "game/consent/TrackingButtons.h"
#include "game/consent/UrlParameterHandler.h"

namespace Quor {

void RegisterConsentComponents(zr::ComponentRegistry& registry) {
  // Defined here too so the setting works where the app did not define it.
  if (!zr::Settings::Has(PQuor::PrivacyTrackingDeveloperInfo::DomainSetting))
    zr::Settings::Define(PQuor::PrivacyTrackingDeveloperInfo::DomainSetting, "");
  QuorL::RegisterDialogComponents(registry);
  registry.Register<PQuor::UrlParameterHandler>();
  RegisterTrackingButtons(registry);
}

}  // namespace Quor
