/*
 * Awake gathers the bodies and colliders below the object once. Switch then drives them and the
 * animator in opposite directions, and On, Off, Scatter and Awake itself all go through it. The
 * lists hold refs that are resolved and null-checked on every use, so a part that no longer
 * resolves is passed over.
 */
#include "game/util/RagdollToggle.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"

namespace MardleLib {

void RagdollToggle::Fields(zr::FieldVisitor& f) {
  f("_isRagdoll", _isRagdoll);
  f("_animator", _animator);
}

void RagdollToggle::Awake() {
  for (auto* body : sceneObject().GetComponentsInChildren<zr::Rigidbody>(true))
    if (&body->sceneObject() != &sceneObject()) _rigidbodies.emplace_back(body);
  for (auto* collider : sceneObject().GetComponentsInChildren<zr::Collider>(true))
    if (&collider->sceneObject() != &sceneObject()) _colliders.emplace_back(collider);
  // Applies the stored flag even when nobody asked for a change, so bodies, colliders and animator
  // agree from the start.
  Switch(_isRagdoll);
}

void RagdollToggle::Switch(bool ragdoll) {
  _isRagdoll = ragdoll;
  for (const auto& body : _rigidbodies)
    if (auto* b = body.get()) b->SetIsKinematic(!ragdoll);
  for (const auto& collider : _colliders)
    if (auto* c = collider.get()) c->SetEnabled(ragdoll);
  if (auto* animator = _animator.get()) animator->SetEnabled(!ragdoll);
}

void RagdollToggle::On() { Switch(true); }
void RagdollToggle::Off() { Switch(false); }

void RagdollToggle::Scatter() {
  On();
  for (auto* joint : sceneObject().GetComponentsInChildren<zr::Joint>(true)) zr::Destroy(joint);
}

// Leaves _isRagdoll, the bodies and the animator as they are, so colliders can be on while
// animation still drives the character.
void RagdollToggle::EnableCollider() {
  for (const auto& collider : _colliders)
    if (auto* c = collider.get()) c->SetEnabled(true);
}

void RagdollToggle::AddForce(const zr::Vector3& force, zr::ForceMode mode) {
  for (const auto& body : _rigidbodies)
    if (auto* b = body.get()) b->AddForce(force, mode);
}

void RagdollToggle::DiscardRagdoll() {
  // Joints go first, since they tie together the bodies destroyed next.
  for (auto* joint : sceneObject().GetComponentsInChildren<zr::CharacterJoint>(true)) zr::Destroy(joint);
  for (const auto& body : _rigidbodies)
    if (auto* b = body.get()) zr::Destroy(b);
  for (const auto& collider : _colliders)
    if (auto* c = collider.get()) zr::Destroy(c);
}

}  // namespace MardleLib
