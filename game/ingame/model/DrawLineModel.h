#pragma once
// Where a touch lands in the stage: the ray from the camera through the
// finger, against the surfaces that accept line points, and whether anything
// tagged as an obstacle lies anywhere along that ray.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace zr {
class Camera;
class Mesh;
}  // namespace zr

namespace App::Game::Model {

class DrawLineModel {
 public:
  DrawLineModel(zr::Ref<zr::Camera> camera, float distance, int layerMask, std::string obstacleTag);

  // True when the ray through the screen point `touchPoint` (pixels) meets a
  // collider on `layerMask` within the distance. Then `hitPoint` and `tag`
  // are that first hit's point and collider tag, and `isObstacle` tells
  // whether any collider on the default ray-cast layers within the distance,
  // in front of the surface or behind it, carries the obstacle tag. Without a
  // hit (or a camera) the outputs are zero, empty and false.
  bool DetectHitPoint(const zr::Vector3& touchPoint, zr::Vector3& hitPoint, std::string& tag,
                      bool& isObstacle) const;

  // The line's ribbon for `points`: `size` is (width, depth).
  std::shared_ptr<zr::Mesh> GenerateMesh(const std::vector<zr::Vector3>& points,
                                         const zr::Vector2& size) const;

  const zr::Ref<zr::Camera>& camera() const { return _camera; }
  float distance() const { return _distance; }
  int layerMask() const { return _layerMask; }
  const std::string& obstacleTag() const { return _obstacleTag; }

 private:
  zr::Ref<zr::Camera> _camera;
  float _distance;
  int _layerMask;
  std::string _obstacleTag;
};

}  // namespace App::Game::Model
