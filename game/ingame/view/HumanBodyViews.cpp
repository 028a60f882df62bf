/*
 * Turns the physics bodies of a character into parts that report contacts and can be rewound.
 * Start gathers colliders and bodies and gives each accepted body a HumanParts and a MemoryObject;
 * recording, rewinding and the velocity measure work through the lists it fills, so before Start
 * they find nothing. Collisions and trigger overlaps become the same kind of hit record and go out
 * on one subject. The two concrete bodies differ in how they let go and in which bodies they
 * accept.
 */
#include "game/ingame/view/HumanBodyViews.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/ingame/view/HitParticles.h"
#include "game/ingame/view/HumanParts.h"
#include "game/ingame/view/MemoryObject.h"
#include "game/util/feedback/SoundManager.h"
#include "game/util/feedback/VibeHelper.h"

namespace App::Game::View {

// ------------------------------------------------------------ the shared body

zr::Transform& HumanBodyViewBase::GetTransform() { return transform(); }

void HumanBodyViewBase::Start() {
  _colliders.clear();
  _rigidbodies.clear();
  for (auto* collider : sceneObject().GetComponentsInChildren<zr::Collider>(true))
    _colliders.emplace_back(collider);
  for (auto* body : sceneObject().GetComponentsInChildren<zr::Rigidbody>(true))
    _rigidbodies.emplace_back(body);
  // An ignored body gets no part and no contact subscriptions here, yet it stays in _rigidbodies
  // and counts in GetVelocitySqrMagnitude.
  for (const auto& body : _rigidbodies)
    if (auto* b = body.get(); b && !IsIgnored(*b)) SetupPart(*b);
}

void HumanBodyViewBase::SetupPart(zr::Rigidbody& body) {
  zr::SceneObject& object = body.sceneObject();
  auto* parts = object.AddComponent<HumanParts>();
  auto* memory = object.AddComponent<MemoryObject>();
  parts->Setup(&body, memory);
  _humanPartsList.emplace_back(parts);

  zr::Ref<zr::SceneObject> self = object.ref();
  // The subscriptions end with the view's object.
  zr::OnCollisionEnterAsObservable(object)
      .Subscribe([this, self](const zr::Collision& c) {
        Const::CollisionHitData hit;
        hit.SelfSceneObject = self;
        if (auto* other = c.sceneObject()) hit.CollisionSceneObject = other->ref();
        // A collision may come without contact points; the part's own position then stands in.
        hit.HitPoint = c.contactCount() > 0 ? c.GetContact(0).point : self->transform().position();
        hit.IsTrigger = false;
        _onHitParts.OnNext(hit);
      })
      .AddTo(*this);
  zr::OnTriggerEnterAsObservable(object)
      .Subscribe([this, self](zr::Collider* trigger) {
        if (!trigger || !self) return;
        Const::CollisionHitData hit;
        hit.SelfSceneObject = self;
        hit.CollisionSceneObject = trigger->sceneObject().ref();
        // A trigger overlap carries no contact points, so the hit is placed on the trigger's
        // bounds, at the point nearest the part's position.
        hit.HitPoint = trigger->ClosestPointOnBounds(self->transform().position());
        hit.IsTrigger = true;
        _onHitParts.OnNext(hit);
      })
      .AddTo(*this);
}

void HumanBodyViewBase::PlayStart() {
  for (const auto& part : _humanPartsList)
    if (auto* p = part.get()) p->PlayStart();
}

void HumanBodyViewBase::Damage() {
  MardleLib::Helper::VibeHelper::I().Midium();
  if (auto* sound = MardleLib::SoundManager::I()) sound->PlaySe(_SeDamage);
}

void HumanBodyViewBase::Rewind(float duration) {
  // Colliders go off first, so the parts do not bump into things or report new hits while they
  // glide back. This covers the colliders of ignored bodies too.
  for (const auto& collider : _colliders)
    if (auto* c = collider.get()) c->SetEnabled(false);
  for (const auto& part : _humanPartsList)
    if (auto* p = part.get()) p->Reward(duration);
}

// A sum, not a mean, so a threshold compared with it depends on the number of bodies: speeds of 1
// and 2 give 1 + 4 = 5.
float HumanBodyViewBase::GetVelocitySqrMagnitude() const {
  float sum = 0.f;
  for (const auto& body : _rigidbodies)
    if (auto* b = body.get()) sum += b->velocity().sqrMagnitude();
  return sum;
}

void HumanBodyViewBase::DestroyFixedJoints() {
  for (const auto& joint : _fixedJoints)
    if (auto* j = joint.get()) zr::Destroy(j);
}

// ------------------------------------------------------------ the simple body

void HumanSimpleBodyView::Fields(zr::FieldVisitor& f) {
  f("_SeDamage", _SeDamage);
  f("_NeedDead", _NeedDead);
  f("_animator", _animator);
  f("_fixedJoints", _fixedJoints);
}

void HumanSimpleBodyView::PlayStart() {
  if (auto* animator = _animator.get()) animator->SetEnabled(false);
  HumanBodyViewBase::PlayStart();
}

void HumanSimpleBodyView::Fall() {
  if (_isFall) return;
  _isFall = true;
  DestroyFixedJoints();
}

// ----------------------------------------------------------- the scatter body

void HumanScatterBodyView::Fields(zr::FieldVisitor& f) {
  f("_SeDamage", _SeDamage);
  f("_fixedJoints", _fixedJoints);
  f("_ignoreCollisionRigidbodies", _ignoreCollisionRigidbodies);
  f("_PrefabHitParticle", _PrefabHitParticle);
}

// Compares identity, not content. Start asks this for each body, so the list must be filled before
// then; later additions do not undo a part.
bool HumanScatterBodyView::IsIgnored(const zr::Rigidbody& body) const {
  return std::any_of(_ignoreCollisionRigidbodies.begin(), _ignoreCollisionRigidbodies.end(),
                     [&](const zr::Ref<zr::Rigidbody>& r) { return r.get() == &body; });
}

void HumanScatterBodyView::ShowHitEffect(zr::SceneObject*, zr::SceneObject* partsObj,
                                         const zr::Vector3& contactPoint) {
  SpawnHitParticle(_PrefabHitParticle, transform(), contactPoint);
  if (!partsObj) return;
  // Only an object with a HumanParts can come loose; any other still gets the particles.
  if (auto* parts = partsObj->GetComponent<HumanParts>()) parts->Break();
}

}  // namespace App::Game::View
