/*
 * Subscribes to the collisions of the bodies found at Start, filters them by the other object's
 * tag and republishes the rest through one subject.
 */
#include "game/ingame/view/PlayerHitDetectView.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/ingame/const/TagsAndLayers.h"

namespace App::Game::View {

void PlayerHitDetectView::Fields(zr::FieldVisitor& f) {
  f("_clearDetectRigidbodies", _clearDetectRigidbodies);
}

void PlayerHitDetectView::Start() {
  namespace Tag = Const::InspectorData::Tag;
  // The bodies are gathered once, so one added below the player later is not listened to.
  for (auto* body : sceneObject().GetComponentsInChildren<zr::Rigidbody>(true)) {
    zr::OnCollisionEnterAsObservable(body->sceneObject())
        .Subscribe([this](const zr::Collision& c) {
          auto* other = c.sceneObject();
          if (!other || !(other->CompareTag(Tag::StageObject) || other->CompareTag(Tag::Floor) ||
                          other->CompareTag(Tag::Goal)))
            return;
          Const::CollisionHitData hit;
          // A collision without contacts is still published, with HitPoint left at its default.
          if (c.contactCount() > 0) hit.HitPoint = c.GetContact(0).point;
          _onHit.OnNext(hit);
        })
        .AddTo(*this);
  }
}

}  // namespace App::Game::View
