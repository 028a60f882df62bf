#include "game/outgame/RegisterOutGameComponents.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Settings.h"
#include "game/outgame/AppLauncher.h"
#include "game/outgame/BootViews.h"
#include "game/outgame/LaunchSplashView.h"
#include "game/outgame/RootSceneController.h"
#include "game/outgame/TitleSceneController.h"
#include "game/outgame/UILoadingModalController.h"
#include "game/outgame/clear/RegisterClearComponents.h"

namespace App::Core {

void RegisterOutGameComponents(zr::ComponentRegistry& registry) {
  // Defined here too so the setting works where the app did not define it.
  if (!zr::Settings::Has(Boot::AppLauncher::kMaxSdkKeySetting))
    zr::Settings::Define(Boot::AppLauncher::kMaxSdkKeySetting, "", /*secret=*/true);
  registry.Register<Boot::AppLauncher>();
  registry.Register<Controller::RootSceneController>();
  registry.Register<View::LaunchSplashView>();
  registry.Register<UILoadingModalController>();
  registry.Register<Controller::TitleSceneController>();
  RegisterBootViews(registry);
  RegisterClearComponents(registry);
  zr::AnimationEventMethods::Instance().Register<UILoadingModalController>(
      "FrameAnimation", &UILoadingModalController::FrameAnimation);
}

}  // namespace App::Core
