#pragma once
// Switches a character between animation and physics. The bodies and
// colliders below the object (not those on the object itself) are collected
// when it is created, and the switch takes the template's _isRagdoll then.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace zr {
class Animator;
class Collider;
}  // namespace zr

namespace MardleLib {

class RagdollToggle : public zr::Component {
  ZR_COMPONENT(RagdollToggle)

 public:
  zr::Animator* Animator() const { return _animator.get(); }
  // Physics on: bodies dynamic, colliders on, animator off. Off: the reverse.
  void On();
  void Off();
  // Physics on, then every joint below the object goes.
  void Scatter();
  void EnableCollider();
  void AddForce(const zr::Vector3& force, zr::ForceMode mode);
  // Every character joint below, then every collected body and collider.
  void DiscardRagdoll();

  const std::vector<zr::Ref<zr::Rigidbody>>& rigidbodies() const { return _rigidbodies; }
  bool isRagdoll() const { return _isRagdoll; }
  void Fields(zr::FieldVisitor& f) override;

  bool _isRagdoll = true;
  zr::Ref<zr::Animator> _animator;

 protected:
  void Awake() override;

 private:
  void Switch(bool ragdoll);

  std::vector<zr::Ref<zr::Rigidbody>> _rigidbodies;
  std::vector<zr::Ref<zr::Collider>> _colliders;
};

}  // namespace MardleLib
