/*
 * Boots the game as a chain of named steps and ends by loading the launch scene: display, remote
 * settings, analytics, config sheet, stage list, finish. The order carries data, since the remote
 * settings give the configuration name for the config sheet, and the config in turn gives the
 * sheet name for the stage list. Steps that wait on a download continue from a callback, and a
 * failed download moves on just as a successful one does. Each step is wrapped in Begin and End,
 * which share one name and one start time, so only a single step can be open at once.
 */
#include "game/outgame/RootSceneController.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/services/RemoteSettings.h"
#include "game/analytics/AdsAnalyticsStartup.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/data/AppConfigReader.h"
#include "game/data/ConfigManager.h"
#include "game/data/PlayingDataManager.h"
#include "game/data/RemoteConfigManager.h"
#include "game/data/RequestConfigDataManager.h"
#include "game/data/RequestStageDataManager.h"
#include "game/data/SkinDataReader.h"
#include "game/data/UserDataHelper.h"
#include "game/util/feedback/FeedbackStartup.h"

namespace App::Core::Controller {
namespace {

using Const::Define::kSkinBody;
using Const::Define::kSkinStatus;
using Data::UserDataHelper;
using Manager::ConfigManager;

// The scene boot ends on when the settings asset names none.
constexpr const char* kFallbackLaunchScene = "Main";

}  // namespace

// Overwrites the name and start time of the step before, so that step's End has to come first;
// otherwise its outcome would be reported under the new name.
void RootSceneController::Begin(std::string_view step) {
  _step = step;
  _stepStart = zr::Time::timeAsDouble();
}

// Writes the outcome both to the trace, with the step's length in seconds, and to the log. A step
// with several exits needs an End on each of them, as the early return in SetupAnalytics shows.
void RootSceneController::End(std::string_view outcome) {
  const double now = zr::Time::timeAsDouble();
  zr::Trace::Event("boot",
                   {{"step", std::string_view(_step)}, {"outcome", outcome}, {"seconds", now - _stepStart}});
  zr::Log::Info("RootSceneController : " + _step + ": " + std::string(outcome));
}

void RootSceneController::Start() {
  // Kept apart from _stepStart, which every Begin resets, so that the finish step can report the
  // time of the whole boot.
  _bootStart = zr::Time::timeAsDouble();
  // Sound and vibration live for the whole run, like the managers below.
  MardleLib::StartFeedback();
  SetupDisplay();
  FetchRemoteSettings();
}

void RootSceneController::SetupDisplay() {
  Begin("display");
  zr::Application::SetTargetFrameRate(kTargetFrameRate);
  zr::Log::SetEnabled(zr::Application::isDevelopmentBuild());
  // Scales from the native size and not from the current resolution, so running this again would
  // not shrink an already reduced size further.
  const int width = ScaledSide(zr::Screen::nativeWidth());
  const int height = ScaledSide(zr::Screen::nativeHeight());
  zr::Screen::SetResolution(width, height);
  End(std::to_string(kTargetFrameRate) + " fps, rendering at " + std::to_string(width) + "x" +
      std::to_string(height));
}

void RootSceneController::FetchRemoteSettings() {
  Begin("remote_settings");
  auto* remote = MardleLib::RemoteConfigManager::I();
  if (!remote)
    remote = zr::SceneObject::Create("RemoteConfigManager")->AddComponent<MardleLib::RemoteConfigManager>();
  // Settings that are already loaded need no wait, and boot goes on within this call.
  if (remote->Loaded()) {
    DidFetchRemoteSettings();
    return;
  }
  // The handler is added before Setup, so a load that finishes inside Setup is not missed.
  remote->DelegateDidLoad += [this] { DidFetchRemoteSettings(); };
  remote->Setup();
}

void RootSceneController::DidFetchRemoteSettings() {
  // Settings that are not ready do not stop boot; the outcome just says so. Without a manager the
  // name falls back to "def", as it does in RequestConfigData.
  const bool ready = zr::services::RemoteSettings().IsRemoteConfigsReady();
  const std::string name = MardleLib::RemoteConfigManager::I()
                               ? MardleLib::RemoteConfigManager::I()->GetConfigName()
                               : std::string("def");
  End(std::string(ready ? "loaded" : "none within 5 s") + ", configuration '" + name + "'");
  SetupAnalytics();
  RequestConfigData();
}

// Settles the install date, which OutGameController::Result later counts days from. A first launch
// stores the current time, a stored date is left alone, and a player who has launched before but
// has no date gets the default one. That default is stored too, so the next launch finds it and
// keeps it.
void RootSceneController::SetupAnalytics() {
  Begin("analytics");
  MardleLib::AnalyticsManager* analytics = MardleLib::StartAnalytics();
  std::string outcome;
  MardleLib::DateTime installDate;
  if (UserDataHelper::IsFirstLaunch()) {
    // The stored flag is cleared for later launches, while PlayingDataManager remembers for this
    // run that it is the first.
    Manager::PlayingDataManager::I().SetIsFirstLaunch(true);
    UserDataHelper::SetIsFirstLaunch(false);
    const std::string version = zr::Application::version();
    // Sending the version needs analytics, but storing it does not, so the version is kept even
    // when analytics could not start.
    if (analytics) analytics->SendDlVersion(version);
    UserDataHelper::SetDlVersion(version);
    installDate = MardleLib::DateTime::Now();
    outcome = "first launch, version " + version;
  } else if (UserDataHelper::HasInstallDate()) {
    // Leaves before SetInstallDate below, which would otherwise overwrite the player's real date.
    End("install date kept");
    return;
  } else {
    installDate = DefaultInstallDate();
    outcome = "no install date stored, 2021-04-01 taken";
  }
  UserDataHelper::SetInstallDate(installDate);
  End(outcome);
}

void RootSceneController::RequestConfigData() {
  Begin("config_sheet");
  const std::string name =
      MardleLib::RemoteConfigManager::I() ? MardleLib::RemoteConfigManager::I()->GetConfigName() : "def";
  // The answer may come after this controller is gone, so both callbacks hold a Ref and do nothing
  // once it is empty. The name is captured by value because the local has ended by then.
  zr::Ref<RootSceneController> self(this);
  Manager::RequestConfigDataManager::I().Request(
      name,
      [self, name](Manager::RequestTime) {
        if (auto* me = self.get()) {
          me->End("downloaded '" + name + "'");
          me->RequestStageData();
        }
      },
      [self] {
        if (auto* me = self.get()) {
          me->End("not downloaded, the built-in defaults apply");
          me->RequestStageData();
        }
      });
}

void RootSceneController::RequestStageData() {
  Begin("stage_list");
  // Read only now, because the sheet name may come from the config data requested in the step
  // before.
  const std::string sheet = ConfigManager::I().GetSheetName();
  zr::Ref<RootSceneController> self(this);
  Manager::RequestStageDataManager::I().Request(
      sheet,
      [self, sheet](Manager::RequestTime) {
        if (auto* me = self.get()) {
          me->End("downloaded sheet '" + sheet + "' into the cache");
          me->DidLoadRequestStageData();
        }
      },
      [self] {
        if (auto* me = self.get()) {
          me->End("not downloaded, the cache or the built-in list is played");
          me->DidLoadRequestStageData();
        }
      });
}

void RootSceneController::DidLoadRequestStageData() {
  Begin("finish");
  int unlocked = 0;
  // Development builds open every skin that is still locked, in each of the five groups listed,
  // and store that in the user data. The count is only used for the outcome text.
  if (zr::Application::isDevelopmentBuild()) {
    for (kSkinBody body :
         {kSkinBody::Player, kSkinBody::Handle, kSkinBody::Line, kSkinBody::Particle, kSkinBody::Flag})
      for (const auto& skin :
           Service::SkinDataReader::GetDataWhereSkinTypeAndStatus(body, kSkinStatus::Lock)) {
        UserDataHelper::SetSkinStatus(body, skin.SkinId, kSkinStatus::Unlock);
        ++unlocked;
      }
  }
  // Ads with the sheet's pacing, routed to analytics.
  MardleLib::StartAds();
  const std::string testName = ConfigManager::I().GetTestName();
  if (auto* analytics = MardleLib::AnalyticsManager::I()) {
    analytics->AddCustomDimension(testName, MardleLib::AnalyticsManager::kCustomDimensionType::ABTestName);
    analytics->SendTestName(testName);
  }
  // The stage to play is the one after the last clear: a last clear of 7 gives stage 8. It is set
  // before the scene is loaded, so the new scene can already read it.
  const int stageNo = UserDataHelper::GetLastClearStageNo() + 1;
  Manager::PlayingDataManager::I().SetStage(stageNo);

  std::string scene = MardleLib::Config::AppConfigReader::Instance().Config().LaunchSceneName;
  auto* engine = zr::Engine::TryCurrent();
  // Falls back when the name is empty or the engine knows no such scene. Without an engine the
  // name cannot be checked and is kept, but then no scene is loaded at the end either.
  if (scene.empty() || (engine && !engine->scenes().HasScene(scene))) {
    // SetupDisplay switches the log off outside development builds, so this warning goes through
    // Always and not through an ordinary log call.
    zr::Log::Always(zr::LogLevel::Warning, "AppConfig's launch scene '" + scene +
                                               "' is not a scene; opening '" + kFallbackLaunchScene + "'");
    scene = kFallbackLaunchScene;
  }
  // Built after the fallback, so the trace names the scene that is really opened.
  std::string outcome = "ads started, test '" + testName + "', stage " + std::to_string(stageNo) +
                        ", opening '" + scene + "' after " +
                        std::to_string(zr::Time::timeAsDouble() - _bootStart) + " s";
  if (unlocked > 0) outcome += ", " + std::to_string(unlocked) + " locked skins unlocked";
  End(outcome);
  _step = "done";
  // Comes last, when ads, the test name and the stage are set and the step has been reported,
  // because this load hands the game over to the next scene.
  if (engine) engine->scenes().LoadScene(scene);
}

}  // namespace App::Core::Controller
