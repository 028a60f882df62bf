/*
 * Supplies the launcher base with its privacy tools and tracking-consent object, and opens the
 * first scene once start-up is done. Keys come from two places: the Tenjin key from
 * AppConfigReader, the MAX key from the engine settings.
 */
#include "game/outgame/AppLauncher.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/platform/Settings.h"
#include "game/data/AppConfigReader.h"

namespace App::Boot {
namespace {

// One helper serves both the MAX privacy tool and MaxAtt, so the two read the same setting;
// without it they get an empty string.
std::string MaxSdkKey() {
  return zr::Settings::Has(AppLauncher::kMaxSdkKeySetting) ? zr::Settings::Get(AppLauncher::kMaxSdkKeySetting)
                                                           : "";
}

}  // namespace

void AppLauncher::Fields(zr::FieldVisitor& f) {
  // The base lists its own fields first; without this call the visitor would not see them.
  LauncherBase::Fields(f);
  f("NextSceneName", NextSceneName);
}

Quor::PQuor::PrivacyTrackingTools AppLauncher::GetPrivacyTrackingTools() {
  using namespace Quor::PQuor;
  return {std::make_shared<FacebookPrivacyTrackingTool>(),
          std::make_shared<GameAnalyticsPrivacyTrackingTool>(),
          std::make_shared<TenjinPrivacyTrackingTool>(
              MardleLib::Config::AppConfigReader::Instance().TenjinApiKey()),
          std::make_shared<MaxPrivacyTrackingTool>(MaxSdkKey()),
          std::make_shared<EngineAnalyticsPrivacyTrackingTool>()};
}

std::unique_ptr<Quor::ATT::IAtt> AppLauncher::GetAtt() {
  return std::make_unique<Quor::ATT::MaxAtt>(MaxSdkKey());
}

void AppLauncher::OnInitialized() {
  auto* engine = zr::Engine::TryCurrent();
  if (!engine) return;
  // Works on a copy, so falling back to kRootSceneName leaves the configured field unchanged, and
  // the trace below names the scene really requested.
  std::string next = NextSceneName;
  if (!engine->scenes().HasScene(next)) {
    zr::Log::Always(zr::LogLevel::Warning, "AppLauncher: there is no scene '" + next +
                                               "' to open; opening '" + kRootSceneName + "'");
    next = kRootSceneName;
  }
  zr::Trace::Event("launcher", {{"next_scene", next}});
  engine->scenes().LoadScene(next);
}

}  // namespace App::Boot
