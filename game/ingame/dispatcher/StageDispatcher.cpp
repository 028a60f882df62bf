/*
 * Swaps the stage under a container for a newly spawned one and returns its presenter. Dispatch
 * first settles the frame number, reading it from the placed child when the request is negative,
 * then empties the container and spawns. If that gives no view and the frame was not 1, it spawns
 * once more with frame 1. The view found on the stage's root goes to the factory, or to a
 * StagePresenter when none is set.
 */
#include "game/ingame/dispatcher/StageDispatcher.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "game/ingame/presenter/StagePresenter.h"
#include "game/ingame/view/IStageView.h"

namespace App::Game::Dispatcher {
namespace {

constexpr std::string_view kPrefix = "Stage";
constexpr int kFallbackFrameNo = 1;

// Out of sight and out of the container at once; really gone at the end of
// the frame.
void Remove(zr::SceneObject& object) {
  object.SetActive(false);
  // Detaching lowers the container's child count at once. The loop in Dispatch that removes
  // children until none are left depends on this, because the destruction itself comes later.
  object.transform().SetParent(nullptr, false);
  zr::Destroy(&object);
}

}  // namespace

void StageDispatcher::Fields(zr::FieldVisitor& f) { f("_container", _container); }

int StageDispatcher::FrameNoFromName(const std::string& name) {
  if (name.size() <= kPrefix.size()) return -1;
  // The first five characters are dropped whatever they are; the rest must
  // be a plain decimal number.
  const char* first = name.data() + kPrefix.size();
  const char* last = name.data() + name.size();
  int value = -1;
  // Parsing must use up the whole rest of the name. "Stage12" gives 12, while "Stage12 (1)" stops
  // at the space and gives -1, as does a number too large for int.
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || value < 0) return -1;
  return value;
}

std::string StageDispatcher::TemplatePath(int stageFrameNo) {
  return "Stage/" + std::string(kPrefix) + std::to_string(stageFrameNo);
}

View::IStageView* StageDispatcher::Spawn(zr::Transform& container, int stageFrameNo) {
  // A set template wins over the frame number, which then has no effect on the path.
  const std::string path = _stageTemplate.empty() ? TemplatePath(stageFrameNo) : _stageTemplate;
  zr::SceneObject* stage = zr::Instantiate(path, &container);
  if (!stage) {
    zr::Log::Error("StageDispatcher: could not spawn \"" + path + "\"");
    return nullptr;
  }
  stage->transform().SetLocalPosition(zr::Vector3::zero);

  auto* view = stage->GetComponent<View::IStageView>();
  if (!view) {
    zr::Log::Error("StageDispatcher: \"" + path + "\" has no StageView on its root");
    // The view is null here, so after the removal the caller gets null, just as for a failed
    // spawn.
    Remove(*stage);
  }
  return view;
}

std::shared_ptr<Presenter::IStagePresenter> StageDispatcher::Dispatch(int stageFrameNo) {
  zr::Transform* container = _container ? &_container->transform() : &transform();
  if (!_container) zr::Log::Warning("StageDispatcher: no container set; stages go under the dispatcher itself");

  if (stageFrameNo < 0) {
    // The name has to be read before the container is emptied below, as the placed stage is
    // removed there.
    const int placed = container->childCount() > 0
                           ? FrameNoFromName(container->GetChild(0)->sceneObject().name())
                           : -1;
    if (placed < 0) {
      zr::Log::Warning("StageDispatcher: no placed stage to keep (frame " + std::to_string(stageFrameNo) +
                       "); using stage " + std::to_string(kFallbackFrameNo));
      stageFrameNo = kFallbackFrameNo;
    } else {
      stageFrameNo = placed;
    }
  }

  while (container->childCount() > 0) Remove(container->GetChild(container->childCount() - 1)->sceneObject());

  // A frame number from the stage list that has no usable template plays
  // the first stage rather than leaving the attempt without a stage.
  View::IStageView* view = Spawn(*container, stageFrameNo);
  if (!view && stageFrameNo != kFallbackFrameNo) {
    zr::Log::Error("StageDispatcher: playing \"" + TemplatePath(kFallbackFrameNo) + "\" instead of frame " +
                   std::to_string(stageFrameNo));
    view = Spawn(*container, kFallbackFrameNo);
  }
  if (!view) return nullptr;
  if (_factory) return _factory(*view);
  return std::make_shared<Presenter::StagePresenter>(*view);
}

}  // namespace App::Game::Dispatcher
