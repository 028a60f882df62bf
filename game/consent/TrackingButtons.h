#pragma once
// Consent controls for a settings panel: the tracking switch, which takes
// effect at once on every tool, and the privacy-policy button.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace zr {
class ComponentRegistry;
class SceneObject;
}  // namespace zr

namespace Quor::QuorL {

// Shown only once the consent question is settled; its on or off object
// shows the stored approval. A click flips it and opts every tool in or out.
class ApproveTrackingButton final : public zr::Component {
  ZR_COMPONENT(ApproveTrackingButton)

 public:
  void OnCheckDisplay();
  void OnClick();

  void Fields(zr::FieldVisitor& f) override;
  zr::Ref<zr::SceneObject> _btnOnObject;
  zr::Ref<zr::SceneObject> _btnOffObject;
  zr::Ref<zr::SceneObject> _toggleObject;

 protected:
  void Awake() override;
  void Start() override { OnCheckDisplay(); }

 private:
  void Redraw();
};

}  // namespace Quor::QuorL

namespace MardleLib {

// A click opens the developer's privacy policy in the system browser.
class BtnPrivacyPolicy final : public zr::Component {
  ZR_COMPONENT(BtnPrivacyPolicy)

 public:
  void Fields(zr::FieldVisitor& f) override { f("_developerInfo", _developerInfo); }
  // The developer-info asset.
  std::string _developerInfo = "PrivacyTrackingDeveloperInfo";

 protected:
  void Awake() override;
};

}  // namespace MardleLib

namespace Quor {
void RegisterTrackingButtons(zr::ComponentRegistry& registry);
}
