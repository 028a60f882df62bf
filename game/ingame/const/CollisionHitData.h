#pragma once
// One contact of a rider's body part with something: what touched, what was
// touched, where, and whether it was a trigger overlap.
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace zr {
class SceneObject;
}

namespace App::Game::Const {

struct CollisionHitData {
  zr::Ref<zr::SceneObject> SelfSceneObject;       // the rider's body part
  zr::Ref<zr::SceneObject> CollisionSceneObject;  // the object touched
  zr::Vector3 HitPoint;                           // world position of the contact
  bool IsTrigger = false;                         // an overlap rather than a solid collision
};

}  // namespace App::Game::Const
