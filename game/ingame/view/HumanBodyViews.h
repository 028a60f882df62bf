#pragma once
// The rider's body: every physics body below the view is one body part with a
// motion recorder; every contact of a part goes out on ObservableOnHitParts
// for the player presenter to judge. The simple body is the rider of the
// game (animated before the ride, lets go once); the scatter body lets go on
// every call and may leave some bodies out of the parts.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subject.h"
#include "game/ingame/const/CollisionHitData.h"
#include "game/ingame/view/IHumanViews.h"
#include "game/util/DefineSe.h"

namespace zr {
class Animator;
class Collider;
class FixedJoint;
class Rigidbody;
}  // namespace zr

namespace App::Game::View {

class HumanParts;

// What both bodies share: collecting the parts, reporting their contacts,
// damage feedback, recording and rewind, the stillness measure.
class HumanBodyViewBase : public zr::Component, public IHumanBodyView {
 public:
  zr::Observable<Const::CollisionHitData> ObservableOnHitParts() const override {
    return _onHitParts.AsObservable();
  }
  zr::Transform& GetTransform() override;
  void PlayStart() override;
  void Damage() override;
  void Rewind(float duration) override;
  float GetVelocitySqrMagnitude() const override;

  const std::vector<zr::Ref<HumanParts>>& humanPartsList() const { return _humanPartsList; }
  const std::vector<zr::Ref<zr::Rigidbody>>& rigidbodies() const { return _rigidbodies; }

  App::Core::Const::Define::kSe _SeDamage = App::Core::Const::Define::kSe::DamageMan;
  // The joints that hold the rider to the handle.
  std::vector<zr::Ref<zr::FixedJoint>> _fixedJoints;

 protected:
  void Start() override;
  // Bodies that are not body parts (none by default).
  virtual bool IsIgnored(const zr::Rigidbody&) const { return false; }
  void DestroyFixedJoints();

  zr::Subject<Const::CollisionHitData> _onHitParts;
  std::vector<zr::Ref<HumanParts>> _humanPartsList;
  std::vector<zr::Ref<zr::Rigidbody>> _rigidbodies;
  std::vector<zr::Ref<zr::Collider>> _colliders;

 private:
  void SetupPart(zr::Rigidbody& body);
};

class HumanSimpleBodyView final : public HumanBodyViewBase {
  ZR_COMPONENT(HumanSimpleBodyView)

 public:
  bool NeedDead() const override { return _NeedDead; }
  // Also switches the animator off: physics takes the body from here.
  void PlayStart() override;
  // Only the first call lets go.
  void Fall() override;
  void Fields(zr::FieldVisitor& f) override;

  bool _NeedDead = true;
  zr::Ref<zr::Animator> _animator;

 private:
  bool _isFall = false;
};

class HumanScatterBodyView final : public HumanBodyViewBase {
  ZR_COMPONENT(HumanScatterBodyView)

 public:
  bool NeedDead() const override { return true; }
  void Fall() override { DestroyFixedJoints(); }
  // Particles at the contact, then the part comes loose.
  void ShowHitEffect(zr::SceneObject* hitObj, zr::SceneObject* partsObj, const zr::Vector3& contactPoint);
  void Fields(zr::FieldVisitor& f) override;

  std::vector<zr::Ref<zr::Rigidbody>> _ignoreCollisionRigidbodies;
  zr::ResourcePath _PrefabHitParticle;

 protected:
  bool IsIgnored(const zr::Rigidbody& body) const override;
};

}  // namespace App::Game::View
