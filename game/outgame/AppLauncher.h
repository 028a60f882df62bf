#pragma once
// The launcher scene's component: the consent flow with the game's five
// tracking tools, then the scene named by NextSceneName.
#include <memory>
#include <string>

#include "game/consent/LauncherBase.h"

namespace zr {
class ComponentRegistry;
}

namespace App::Boot {

class AppLauncher final : public Quor::QuorL::LauncherBase {
  ZR_COMPONENT(AppLauncher)

 public:
  // The ad SDK key: a secret of the app's settings, never built in.
  static constexpr const char* kMaxSdkKeySetting = "max_sdk_key";
  // Where boot goes on when NextSceneName names no scene.
  static constexpr const char* kRootSceneName = "Root";

  void Fields(zr::FieldVisitor& f) override;

  std::string NextSceneName = kRootSceneName;

 protected:
  Quor::PQuor::PrivacyTrackingTools GetPrivacyTrackingTools() override;
  std::unique_ptr<Quor::ATT::IAtt> GetAtt() override;
  void OnInitialized() override;
};

}  // namespace App::Boot
