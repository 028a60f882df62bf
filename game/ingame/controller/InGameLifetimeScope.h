#pragma once
// The in-game scene's composition: builds the scene's presenters, factories
// and the in-game controller from the components set on the scene, starts
// the controller with the scene and disposes it when the scene ends.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace zr {
class ComponentRegistry;
}
namespace MardleLib::View {
class UserInput;
}
namespace App::Game::Service {
class IStageCreator;
}
namespace App::Game::Dispatcher {
class PlayerDispatcher;
class StageDispatcher;
class DrawLineDispatcher;
}  // namespace App::Game::Dispatcher
namespace App::Game::View {
class ClearParticlePresenter;
class StageCameraView;
class UIOutGameView;
class DebugFingerView;
}  // namespace App::Game::View
namespace App::Game::Controller {
class GameController;
}

namespace App::Game::TimeScope {

class InGameLifetimeScope : public zr::Component {
  ZR_COMPONENT(InGameLifetimeScope)
 public:
  InGameLifetimeScope();
  ~InGameLifetimeScope() override;

  // The entry point once the scope is built (null before Awake or when the
  // scene lacks what the controller needs).
  Controller::GameController* gameController() const { return _gameController.get(); }

  // Stand-alone runs play this stage number instead of the first stage when
  // the "standalone_stage_no" app setting is above zero.
  static int StandAloneStageNo();
  // Stand-alone runs play with the configuration sheet of the
  // "standalone_config" app setting (a JSON object) when it is set.
  static void ApplyStandAloneConfig();
  // Whether the scene of this scope is the only one loaded (opened by
  // itself, without the boot scene).
  bool IsStandAlone() const;

  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<MardleLib::View::UserInput> _userInput;
  // Kept for test scenes; stages always come from the stage creator.
  zr::Ref<zr::SceneObject> _debugStageCreator;
  zr::Ref<Dispatcher::PlayerDispatcher> _playerDispatcher;
  zr::Ref<Dispatcher::StageDispatcher> _stageDispatcher;
  zr::Ref<Dispatcher::DrawLineDispatcher> _drawLineDispatcher;
  zr::Ref<View::ClearParticlePresenter> _clearParticlePresenter;
  zr::Ref<View::StageCameraView> _stageCameraView;
  zr::Ref<View::UIOutGameView> _uiOutGameView;
  zr::Ref<View::DebugFingerView> _debugFingerView;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Configure();

  std::shared_ptr<Service::IStageCreator> _stageCreator;
  std::unique_ptr<Controller::GameController> _gameController;
};

void RegisterInGameControllerComponents(zr::ComponentRegistry& registry);

}  // namespace App::Game::TimeScope
