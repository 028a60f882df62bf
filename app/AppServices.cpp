#include "app/AppServices.h"

#include <memory>

#include "engine/EngineComponents.h"
#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/desktopads/DesktopAdMediation.h"
#include "engine/input/Input.h"
#include "engine/services/DeepLink.h"
#include "engine/services/DesktopAnalytics.h"
#include "engine/services/DesktopHaptics.h"
#include "engine/services/SystemBrowser.h"
#include "engine/ui/EventSystem.h"
#include "game/GameComponents.h"

namespace ziprail {

void InstallAppServices(zr::Engine& engine, bool besideWindow, const std::string& launchUrl) {
  zr::InstallInput(engine);
  zr::InstallUi(engine);
  zr::Audio::Install(engine);
  // Sound only where someone can hear it; headless and off-screen runs record plays silently.
  zr::Audio::OpenDevice(besideWindow ? zr::AudioDeviceKind::Sdl : zr::AudioDeviceKind::Null);
  // Rumble likewise only beside a window; every feedback is traced either way.
  zr::services::InstallHaptics(std::make_shared<zr::services::DesktopHaptics>(
      besideWindow ? zr::services::DesktopHaptics::Devices::Probe
                   : zr::services::DesktopHaptics::Devices::None));
  // Links open in the system browser beside a window; elsewhere they are only traced.
  zr::services::InstallSystemBrowser(std::make_shared<zr::services::DesktopSystemBrowser>(
      besideWindow ? zr::services::DesktopSystemBrowser::Mode::Launch
                   : zr::services::DesktopSystemBrowser::Mode::TraceOnly));
  zr::services::SetLaunchUrlParameter(launchUrl);

  // Ads drawn by the engine over the game, and analytics queued in the store
  // and posted to the collector the settings name.
  zr::services::InstallAdMediation(zr::services::DesktopAdMediation::FromAppSettings());
  auto analytics = zr::services::DesktopAnalytics::FromAppSettings();
  zr::services::InstallGameAnalytics(analytics);
  zr::services::InstallAttribution(analytics);
  zr::services::InstallEngineAnalytics(analytics);

  auto& registry = zr::ComponentRegistry::Instance();
  zr::RegisterEngineComponents(registry);
  RegisterGameComponents(registry);
  zr::Resources::InstallSceneSource(engine.scenes());
}

void RemoveAppServices() {
  zr::services::InstallHaptics(nullptr);
  zr::services::InstallAdMediation(nullptr);
  zr::services::InstallGameAnalytics(nullptr);
  zr::services::InstallAttribution(nullptr);
  zr::services::InstallEngineAnalytics(nullptr);
  zr::services::InstallSystemBrowser(nullptr);
}

}  // namespace ziprail
