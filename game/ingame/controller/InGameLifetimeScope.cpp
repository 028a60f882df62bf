#include "game/ingame/controller/InGameLifetimeScope.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/Settings.h"
#include "game/analytics/AdsAnalyticsStartup.h"
#include "game/data/ConfigManager.h"
#include "game/ingame/controller/GameController.h"
#include "game/ingame/dispatcher/DrawLineDispatcher.h"
#include "game/ingame/dispatcher/PlayerDispatcher.h"
#include "game/ingame/dispatcher/StageDispatcher.h"
#include "game/ingame/presenter/DrawLinePresenter.h"
#include "game/ingame/presenter/PlayerPresenter.h"
#include "game/ingame/presenter/StagePresenter.h"
#include "game/ingame/service/StageCreator.h"
#include "game/ingame/view/ClearParticlePresenter.h"
#include "game/ingame/view/DebugFingerView.h"
#include "game/ingame/view/DrawLineRendererView.h"
#include "game/ingame/view/DrawLineView.h"
#include "game/ingame/view/IStageView.h"
#include "game/ingame/view/StageCameraView.h"
#include "game/ingame/view/UIOutGameView.h"
#include "game/ingame/view/UserInput.h"
#include "game/util/feedback/FeedbackStartup.h"

namespace App::Game::TimeScope {

namespace {

constexpr const char* kStandAloneStageKey = "standalone_stage_no";
constexpr const char* kStandAloneTemplateKey = "standalone_stage_template";
constexpr const char* kStandAloneConfigKey = "standalone_config";

// Logs an unset reference and returns it unchanged, so a caller can test the result or call this
// for the warning alone.
template <class T>
zr::Ref<T> Checked(const zr::Ref<T>& ref, const char* field) {
  if (!ref) zr::Log::Warning(std::string("InGameLifetimeScope: '") + field + "' is not set; its part of play is skipped");
  return ref;
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// GameController, and unique_ptr needs the full type to delete it.
InGameLifetimeScope::InGameLifetimeScope() = default;
InGameLifetimeScope::~InGameLifetimeScope() = default;

// Gives -1, which the controller takes as the first stage, when the setting is undefined, zero or
// negative: 5 stays 5, while 0 and -3 both become -1.
int InGameLifetimeScope::StandAloneStageNo() {
  if (!zr::Settings::Has(kStandAloneStageKey)) return -1;
  const int stageNo = zr::Settings::GetInt(kStandAloneStageKey, 0);
  return stageNo > 0 ? stageNo : -1;
}

void InGameLifetimeScope::ApplyStandAloneConfig() {
  if (!zr::Settings::Has(kStandAloneConfigKey)) return;
  const std::string sheet = zr::Settings::Get(kStandAloneConfigKey);
  if (sheet.empty()) return;
  // Read as the downloaded sheet is: a value of the wrong form gives its key's default.
  auto parsed = nlohmann::json::parse(sheet, nullptr, false);
  if (!parsed.is_object())
    zr::Log::Always(zr::LogLevel::Warning,
                    std::string(kStandAloneConfigKey) +
                        " is not a JSON object of sheet values; the stage plays with the "
                        "configuration's defaults");
  App::Core::Manager::ConfigManager::I().SetJson(sheet);
}

bool InGameLifetimeScope::IsStandAlone() const {
  auto* engine = zr::Engine::TryCurrent();
  // Without a running engine the answer is false. This scene alone counts 1 and is stand-alone;
  // with a boot scene beside it the count is 2 and it is not.
  return engine && engine->scenes().sceneCount() <= 1;
}

// Done in Awake so that the controller exists by the time Start looks for it.
void InGameLifetimeScope::Awake() { Configure(); }

// The registrations, in the order the objects depend on each other.
void InGameLifetimeScope::Configure() {
  // 1. The stage creator: one for this scope.
  _stageCreator = std::make_shared<Service::StageCreator>();

  // 2. The scene's touch input, reached through its interface.
  zr::Ref<View::IUserInput> userInput;
  // The pointer is given twice, once as the engine object behind the reference and once as the
  // interface to call. If the input is unset, userInput stays empty and the controller skips it.
  if (auto* input = Checked(_userInput, "_userInput").get()) userInput = zr::Ref<View::IUserInput>(input, input);

  // 3-5. Line presenters: a new one per line, made by the line dispatcher.
  if (auto* lines = Checked(_drawLineDispatcher, "_drawLineDispatcher").get()) {
    // The factory captures nothing, so it does not depend on this scope staying alive.
    lines->SetFactory([](zr::Ref<View::IDrawLineView> view, const zr::Vector2& size) {
      return std::make_shared<Presenter::DrawLinePresenter>(std::move(view), size);
    });
  }

  // 6-8. Player presenters: a new one per attempt, made by the player dispatcher.
  if (auto* players = Checked(_playerDispatcher, "_playerDispatcher").get()) {
    players->SetFactory([](zr::SceneObject& viewObject) -> std::shared_ptr<Presenter::IPlayerPresenter> {
      return std::make_shared<Presenter::PlayerPresenter>(viewObject);
    });
  }

  // 9-10. The stage presenter, made by the stage dispatcher for each stage.
  if (auto* stages = Checked(_stageDispatcher, "_stageDispatcher").get()) {
    stages->SetFactory([](View::IStageView& stageView) -> std::shared_ptr<Presenter::IStagePresenter> {
      return std::make_shared<Presenter::StagePresenter>(stageView);
    });
  }

  // 11. The views the controller talks to directly.
  Checked(_uiOutGameView, "_uiOutGameView");
  // The results of these checks are dropped; the controller below receives the fields themselves,
  // set or not.
  Checked(_stageCameraView, "_stageCameraView");
  Checked(_clearParticlePresenter, "_clearParticlePresenter");
  Checked(_debugFingerView, "_debugFingerView");

  // 12. The entry point.
  _gameController = std::make_unique<Controller::GameController>(
      _stageCreator, userInput, _playerDispatcher, _stageDispatcher, _drawLineDispatcher, _clearParticlePresenter,
      _stageCameraView, _uiOutGameView, _debugFingerView);
}

void InGameLifetimeScope::Start() {
  const bool standAlone = IsStandAlone();
  // Alone, the scene stands in for the game's start: sound and vibration come up here,
  // ... and so do the ads and analytics.
  if (standAlone) {
    ApplyStandAloneConfig();
    MardleLib::StartFeedback();
    MardleLib::StartAdsAndAnalytics();
    // ... and it may play a stage template of any name.
    const std::string stageTemplate =
        zr::Settings::Has(kStandAloneTemplateKey) ? zr::Settings::Get(kStandAloneTemplateKey) : std::string();
    if (auto* stages = _stageDispatcher.get(); stages && !stageTemplate.empty())
      stages->SetStageTemplate(stageTemplate);
  }
  if (_gameController) _gameController->Start(standAlone, StandAloneStageNo());
}

void InGameLifetimeScope::OnDestroy() {
  // Only disposes: the controller object stays owned by the scope, so gameController() is still
  // non-null afterwards.
  if (_gameController) _gameController->Dispose();
}

// Covers the references set on the scene. The stage creator and the controller are left out
// because Configure makes them.
void InGameLifetimeScope::Fields(zr::FieldVisitor& f) {
  f("_userInput", _userInput);
  f("_debugStageCreator", _debugStageCreator);
  f("_playerDispatcher", _playerDispatcher);
  f("_stageDispatcher", _stageDispatcher);
  f("_drawLineDispatcher", _drawLineDispatcher);
  f("_clearParticlePresenter", _clearParticlePresenter);
  f("_stageCameraView", _stageCameraView);
  f("_uiOutGameView", _uiOutGameView);
  f("_debugFingerView", _debugFingerView);
}

void RegisterInGameControllerComponents(zr::ComponentRegistry& registry) {
  // Defined here too so the setting also works where the app did not define it.
  if (!zr::Settings::Has(kStandAloneStageKey)) zr::Settings::Define(kStandAloneStageKey, "0");
  if (!zr::Settings::Has(kStandAloneTemplateKey)) zr::Settings::Define(kStandAloneTemplateKey, "");
  registry.Register<InGameLifetimeScope>();
  registry.Register<MardleLib::View::UserInput>();
  registry.Register<Dispatcher::DrawLineDispatcher>();
  registry.Register<View::DrawLineRendererView>();
  registry.Register<View::DrawLineView>();
  registry.Register<View::StageCameraView>();
  registry.Register<View::DebugFingerView>();
  registry.Register<View::ClearParticlePresenter>();
}

}  // namespace App::Game::TimeScope
