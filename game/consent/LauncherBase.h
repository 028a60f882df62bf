#pragma once
// The launcher scene's base: runs the consent flow (the platform's tracking
// prompt where it is required, then the consent decision and the start of
// every tracking tool) and calls OnInitialized() when it is over. The game's
// launcher supplies the tools, the prompt adapter and what comes next.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Routine.h"
#include "game/consent/Att.h"
#include "game/consent/PrivacyTrackingConsent.h"

namespace Quor::QuorL {

class LauncherBase : public zr::Component {
 public:
  // The name of the object the deep-link handler lives on.
  static constexpr const char* kUrlParameterHandlerName = "UrlParameterHandler";

  void Fields(zr::FieldVisitor& f) override;

  // The consent object this launcher made (also the run's Controller when it was the first).
  PrivacyTrackingConsent* consent() const { return _consent.get(); }

  // Settings of the scene: the developer-info asset and the dialog template.
  std::string _developerInfo = "PrivacyTrackingDeveloperInfo";
  std::string _consentDialogPrefab = "Consent/ConsentDialog";

 protected:
  virtual PQuor::PrivacyTrackingTools GetPrivacyTrackingTools() = 0;
  virtual std::unique_ptr<ATT::IAtt> GetAtt() = 0;
  virtual void OnInitialized() = 0;

  void Awake() override { Initialize(); }
  // Builds the flow and starts it.
  void Initialize();

 private:
  zr::Routine Run();

  std::shared_ptr<PrivacyTrackingConsent> _consent;
  std::unique_ptr<ATT::IAtt> _att;
};

}  // namespace Quor::QuorL
