/*
 * Two components that each pass their `center` to the body on the same object once, in Awake, or
 * log a warning when that body is missing.
 */
#include "game/util/RigidbodyPivot.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace MardleLib {

void RigidbodyPivot::Fields(zr::FieldVisitor& f) { f("center", center); }

// `center` is read here and not again, so changing it later does not reach the body.
void RigidbodyPivot::Awake() {
  if (auto* body = GetComponent<zr::Rigidbody>())
    body->SetCenterOfMass(center);
  else
    zr::Log::Warning("RigidbodyPivot '" + sceneObject().name() + "' has no Rigidbody");
}

void Rigidbody2DPivot::Fields(zr::FieldVisitor& f) { f("center", center); }

void Rigidbody2DPivot::Awake() {
  if (auto* body = GetComponent<zr::Rigidbody2D>())
    body->SetCenterOfMass({center.x, center.y});
  else
    zr::Log::Warning("Rigidbody2DPivot '" + sceneObject().name() + "' has no Rigidbody2D");
}

}  // namespace MardleLib
