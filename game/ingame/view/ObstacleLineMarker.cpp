/*
 * Marks one blocked stretch at a time with a pointer object and a spawned line. The first Add
 * enters obstacle mode and creates both, later ones move the line's far end, and Clear removes
 * them so that the next Add starts a new stretch. The mode flag decides which of these happens.
 */
#include "game/ingame/view/ObstacleLineMarker.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/LineRenderer.h"

namespace App::Game::View {

void ObstacleLineMarker::HidePointer(const zr::Ref<zr::SceneObject>& pointer) {
  if (auto* p = pointer.get()) p->SetActive(false);
}

void ObstacleLineMarker::Add(zr::Component& owner, const zr::ResourcePath& prefab,
                             const zr::Ref<zr::SceneObject>& pointer, const zr::Vector3& point) {
  if (_isObstacle) {
    if (auto* line = _currentObstacleLineRenderer.get()) {
      // The line stays one straight segment however often this runs: entered at (0,0), then called
      // with (1,0) and (1,2), it ends up running from (0,0) to (1,2).
      line->SetPositionCount(2);
      line->SetPosition(1, point);
    }
    return;
  }
  // Set before anything can fail, so a missing template is not tried again on every finger move,
  // just once per stretch.
  _isObstacle = true;
  if (auto* p = pointer.get()) {
    p->transform().SetPosition(point);
    p->SetActive(true);
  } else if (!_warnedPointer) {
    _warnedPointer = true;
    zr::Log::Warning(std::string(owner.TypeName()) + " '" + owner.sceneObject().name() +
                     "': no pointer object; the obstacle entry is not marked");
  }

  zr::SceneObject* spawned = prefab.empty() ? nullptr : zr::Instantiate(prefab.path, &owner.transform());
  if (!spawned) {
    if (!_warnedTemplate) {
      _warnedTemplate = true;
      zr::Log::Warning(std::string(owner.TypeName()) + " '" + owner.sceneObject().name() +
                       "': no obstacle line template \"" + prefab.path +
                       "\"; the blocked stretch is not drawn");
    }
    return;
  }
  // Stored before the renderer is looked up, so Clear can destroy the spawned object even when it
  // has no renderer.
  _currentObstacleObject = zr::Ref<zr::SceneObject>(spawned);
  auto* line = spawned->GetComponentInChildren<zr::LineRenderer>(true);
  if (!line) {
    if (!_warnedTemplate) {
      _warnedTemplate = true;
      zr::Log::Warning(std::string(owner.TypeName()) + ": obstacle line template \"" + prefab.path +
                       "\" has no LineRenderer");
    }
    return;
  }
  _currentObstacleLineRenderer = zr::Ref<zr::LineRenderer>(line);
  line->SetPositionCount(1);
  line->SetPosition(0, point);
}

void ObstacleLineMarker::Clear(const zr::Ref<zr::SceneObject>& pointer) {
  // Outside obstacle mode the pointer is left untouched. The warning flags are not reset here, so
  // each problem is logged once per marker, not once per stretch.
  if (!_isObstacle) return;
  HidePointer(pointer);
  if (auto* object = _currentObstacleObject.get()) zr::Destroy(object);
  _currentObstacleObject.Reset();
  _currentObstacleLineRenderer.Reset();
  _isObstacle = false;
}

}  // namespace App::Game::View
