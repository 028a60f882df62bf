/*
 * Makes the out-game component types known to the registry and binds two animation event names to
 * the methods they call. It runs as one pass: a setting the launcher uses is defined if needed,
 * then this folder's own types are registered, then the widget, boot view and clear screen groups
 * add theirs through their own functions.
 */
#include "game/outgame/RegisterOutGameComponents.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Settings.h"
#include "game/outgame/AppLauncher.h"
#include "game/outgame/BootViews.h"
#include "game/outgame/GameController.h"
#include "game/outgame/LaunchSplashView.h"
#include "game/outgame/OutGameController.h"
#include "game/outgame/OutGameWidgets.h"
#include "game/outgame/ReviewHelper.h"
#include "game/outgame/RootSceneController.h"
#include "game/outgame/UICoinText.h"
#include "game/outgame/UIGameOverController.h"
#include "game/outgame/UILoadingModalController.h"
#include "game/outgame/UIProgress.h"
#include "game/outgame/UIResultController.h"
#include "game/outgame/UITitleController.h"
#include "game/outgame/clear/RegisterClearComponents.h"

namespace App::Core {

// The setting is defined only if it does not exist yet, so a definition the app made earlier
// stands.
void RegisterOutGameComponents(zr::ComponentRegistry& registry) {
  // Defined here too so the setting works where the app did not define it.
  if (!zr::Settings::Has(Boot::AppLauncher::kMaxSdkKeySetting))
    zr::Settings::Define(Boot::AppLauncher::kMaxSdkKeySetting, "", /*secret=*/true);
  registry.Register<Boot::AppLauncher>();
  registry.Register<Controller::RootSceneController>();
  registry.Register<View::LaunchSplashView>();
  registry.Register<UILoadingModalController>();
  registry.Register<Controller::GameController>();
  registry.Register<Controller::OutGameController>();
  registry.Register<Controller::UITitleController>();
  registry.Register<View::UITitleContainerView>();
  registry.Register<Controller::UIResultController>();
  registry.Register<View::UICoinText>();
  registry.Register<Controller::UIGameOverController>();
  registry.Register<View::UIProgress>();
  // ReviewHelper::RequestReview searches its dialog template for this component and skips the
  // review when it finds none.
  registry.Register<Service::UIReviewDialog>();
  View::RegisterOutGameWidgets(registry);
  RegisterBootViews(registry);
  RegisterClearComponents(registry);
  // Animation events find their method by this string, so it has to stay equal to the event name
  // used in the animation, even if the C++ method is renamed.
  zr::AnimationEventMethods::Instance().Register<UILoadingModalController>(
      "FrameAnimation", &UILoadingModalController::FrameAnimation);
  zr::AnimationEventMethods::Instance().Register<Controller::UIResultController>(
      "DidShow_FrameEvent", &Controller::UIResultController::DidShow_FrameEvent);
}

}  // namespace App::Core
