/*
 * Answers two questions about a screen touch with two casts along one ray: where it first meets an
 * accepted surface, and whether an obstacle lies anywhere on it. The model changes none of its own
 * state while doing so; the caller decides what a blocked point means.
 */
#include "game/ingame/model/DrawLineModel.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/util/GenerateMeshFromReferencePointsService.h"

namespace App::Game::Model {

DrawLineModel::DrawLineModel(zr::Ref<zr::Camera> camera, float distance, int layerMask,
                             std::string obstacleTag)
    : _camera(std::move(camera)),
      _distance(distance),
      _layerMask(layerMask),
      _obstacleTag(std::move(obstacleTag)) {}

bool DrawLineModel::DetectHitPoint(const zr::Vector3& touchPoint, zr::Vector3& hitPoint, std::string& tag,
                                   bool& isObstacle) const {
  // Reset before the first early return, so a failed call never leaves values from an earlier
  // touch in the caller's variables.
  hitPoint = zr::Vector3::zero;
  tag.clear();
  isObstacle = false;
  const zr::Camera* camera = _camera.get();
  if (!camera) return false;

  const zr::Ray ray = camera->ScreenPointToRay(zr::Vector3(touchPoint.x, touchPoint.y, 0.f));
  zr::RaycastHit hit;
  if (!zr::Physics::Raycast(ray, hit, _distance, zr::LayerMask(static_cast<uint32_t>(_layerMask))))
    return false;
  hitPoint = hit.point;
  // A hit without a scene object still counts; its tag just stays empty.
  if (const zr::SceneObject* object = hit.sceneObject()) tag = object->tag();

  // A second cast over everything: an obstacle in front of the surface or
  // behind it blocks the point alike.
  for (const zr::RaycastHit& any :
       zr::Physics::RaycastAll(ray, _distance, zr::LayerMask::DefaultRaycastLayers)) {
    const zr::SceneObject* object = any.sceneObject();
    if (object && object->tag() == _obstacleTag) {
      isObstacle = true;
      break;
    }
  }
  // True even when an obstacle was found, so callers must check isObstacle as well.
  return true;
}

std::shared_ptr<zr::Mesh> DrawLineModel::GenerateMesh(const std::vector<zr::Vector3>& points,
                                                      const zr::Vector2& size) const {
  return MardleLib::GenerateMeshFromReferencePointsService::Generate(points, zr::Vector3(0.f, 0.f, 1.f),
                                                                     size.x, 0.f, size.y);
}

}  // namespace App::Game::Model
