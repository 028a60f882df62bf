#pragma once
// Replaces the stage under its container with a fresh copy of a stage
// template and wraps it in a presenter.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace App::Game::View {
class IStageView;
}
namespace App::Game::Presenter {
class IStagePresenter;
}

namespace App::Game::Dispatcher {

class StageDispatcher : public zr::Component {
  ZR_COMPONENT(StageDispatcher)

 public:
  // Makes the presenter of a freshly spawned stage's root view (set by the
  // scope: a new StagePresenter for that view).
  using Factory = std::function<std::shared_ptr<Presenter::IStagePresenter>(View::IStageView&)>;

  void SetFactory(Factory factory) { _factory = std::move(factory); }
  // Every stage spawned from now on is this template, whatever its frame
  // number (a stand-alone scene looking at one stage); empty goes back to
  // the numbered templates.
  void SetStageTemplate(std::string path) { _stageTemplate = std::move(path); }

  // Frame numbers below zero mean "the stage placed in the container": the
  // number is read from its first child's name ("Stage12" gives 12; an empty
  // container or an unreadable name falls back to 1, with a log line).
  // Destroys every child of the container, spawns "Stage/Stage{n}" there at
  // local zero and returns the presenter of its StageView (a StagePresenter
  // when no factory was set). A template that is missing, refused or has no
  // StageView is replaced by "Stage/Stage1", with a log line; null only when
  // that one cannot be spawned either.
  std::shared_ptr<Presenter::IStagePresenter> Dispatch(int stageFrameNo);

  // The frame number a placeholder child name stands for ("Stage12" -> 12);
  // -1 when the name does not hold one.
  static int FrameNoFromName(const std::string& name);
  // "Stage/Stage{n}".
  static std::string TemplatePath(int stageFrameNo);

  void Fields(zr::FieldVisitor& f) override;

  // The object whose transform receives the stage.
  zr::Ref<zr::SceneObject> _container;

 private:
  // Spawns "Stage/Stage{n}" under the container; its root view, or null
  // (logged, nothing left behind) when the template is missing or has none.
  View::IStageView* Spawn(zr::Transform& container, int stageFrameNo);

  Factory _factory;
  std::string _stageTemplate;
};

}  // namespace App::Game::Dispatcher
