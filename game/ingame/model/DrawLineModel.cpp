/*
 * Answers where a screen touch lands in the scene and builds the mesh for a drawn path.
 * DetectHitPoint casts one ray from the camera and sorts its hits into a surface to draw on and a
 * possible obstacle. Both methods are const and keep nothing between calls; the camera, reach,
 * mask and tag are fixed at construction.
 */
#include "game/ingame/model/DrawLineModel.h"

#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/util/GenerateMeshFromReferencePointsService.h"

namespace App::Game::Model {

namespace {
// The layer the physics casts by: one outside the table counts as Default.
int CastLayer(const zr::SceneObject& object) {
  const int layer = object.layer();
  return layer >= 0 && layer < zr::Layers::Count ? layer : zr::Layers::Default;
}
}  // namespace

DrawLineModel::DrawLineModel(zr::Ref<zr::Camera> camera, float distance, int layerMask,
                             std::string obstacleTag)
    : _camera(std::move(camera)),
      _distance(distance),
      _layerMask(layerMask),
      _obstacleTag(std::move(obstacleTag)) {}

bool DrawLineModel::DetectHitPoint(const zr::Vector3& touchPoint, zr::Vector3& hitPoint, std::string& tag,
                                   bool& isObstacle) const {
  // The outputs are reset first, so a call that returns false leaves a zero point, an empty tag
  // and no obstacle.
  hitPoint = zr::Vector3::zero;
  tag.clear();
  isObstacle = false;
  const zr::Camera* camera = _camera.get();
  if (!camera) return false;

  const zr::Ray ray = camera->ScreenPointToRay(zr::Vector3(touchPoint.x, touchPoint.y, 0.f));
  // One cast answers both questions: the nearest hit on the surfaces, and
  // whether an obstacle lies anywhere along the ray, in front of the surface
  // or behind it.
  const zr::LayerMask surfaces(static_cast<uint32_t>(_layerMask));
  const zr::LayerMask anything(zr::LayerMask::DefaultRaycastLayers);
  const std::vector<zr::RaycastHit> hits = zr::Physics::RaycastAll(ray, _distance, surfaces | anything);
  const zr::RaycastHit* surface = nullptr;
  bool obstacle = false;
  for (const zr::RaycastHit& any : hits) {
    const zr::SceneObject* object = any.sceneObject();
    // A hit without an object counts as Default: it can serve as the surface, but not as an
    // obstacle, which needs a tag.
    const int layer = object ? CastLayer(*object) : zr::Layers::Default;
    // The first match is kept, so this relies on the hits coming nearest first.
    if (!surface && surfaces.Contains(layer)) surface = &any;
    if (!obstacle && anything.Contains(layer) && object && object->tag() == _obstacleTag) obstacle = true;
  }
  // An obstacle alone is not a hit. With an obstacle at distance 2 and a surface at 5, the point
  // is the one at 5 and isObstacle is true; without the surface the call returns false.
  if (!surface) return false;
  hitPoint = surface->point;
  if (const zr::SceneObject* object = surface->sceneObject()) tag = object->tag();
  isObstacle = obstacle;
  return true;
}

std::shared_ptr<zr::Mesh> DrawLineModel::GenerateMesh(const std::vector<zr::Vector3>& points,
                                                      const zr::Vector2& size) const {
  return MardleLib::GenerateMeshFromReferencePointsService::Generate(points, zr::Vector3(0.f, 0.f, 1.f),
                                                                     size.x, 0.f, size.y);
}

}  // namespace App::Game::Model
