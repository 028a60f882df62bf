#pragma once
// Joints hold the body on their object (a Rigidbody is needed there) to
// connectedBody, or to the world when connectedBody is empty. Both ends keep
// the relative pose they have when the joint takes hold (again after any
// setting changes). Destroying or
// disabling the joint frees the bodies; a joint whose connected body is
// destroyed lets go too.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace zr {

class Rigidbody;
namespace detail {
class PhysicsWorld;
struct JointEntry;
}  // namespace detail

class Joint : public Component {
 public:
  Joint();
  ~Joint() override;

  const Ref<Rigidbody>& connectedBody() const { return _connectedBody; }
  void SetConnectedBody(Rigidbody* body);
  // Local-space point on this body where the joint sits.
  const Vector3& anchor() const { return _anchor; }
  void SetAnchor(const Vector3& a) {
    _anchor = a;
    Reconfigure();
  }
  // Local-space primary axis (the twist axis of a character joint).
  const Vector3& axis() const { return _axis; }
  void SetAxis(const Vector3& a) {
    _axis = a;
    Reconfigure();
  }
  // Force above which the joint breaks (and its component is destroyed).
  float breakForce() const { return _breakForce; }
  void SetBreakForce(float f) {
    _breakForce = f;
    Reconfigure();
  }
  // Whether the two joined bodies still collide with each other.
  bool enableCollision() const { return _enableCollision; }
  void SetEnableCollision(bool e) {
    _enableCollision = e;
    Reconfigure();
  }

  // True while the joint holds in the world.
  bool isHolding() const;

  void Fields(FieldVisitor& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // A setting changed: the joint takes hold again from the pose the bodies
  // have now.
  void Reconfigure();

 private:
  friend class detail::PhysicsWorld;
  Ref<Rigidbody> _connectedBody;
  Vector3 _anchor;
  Vector3 _axis{1, 0, 0};
  float _breakForce = Mathf::Infinity;
  bool _enableCollision = false;
  detail::JointEntry* _entry = nullptr;  // owned by the world while registered
};

// Locks all six degrees of freedom.
class FixedJoint final : public Joint {
  ZR_COMPONENT(FixedJoint)
};

// A ball joint with twist limits about `axis` and swing limits about
// `swingAxis` (swing1) and the axis perpendicular to both (swing2). Degrees.
class CharacterJoint final : public Joint {
  ZR_COMPONENT(CharacterJoint)
  const Vector3& swingAxis() const { return _swingAxis; }
  void SetSwingAxis(const Vector3& a) {
    _swingAxis = a;
    Reconfigure();
  }
  float lowTwistLimit() const { return _lowTwistLimit; }
  float highTwistLimit() const { return _highTwistLimit; }
  void SetTwistLimits(float low, float high) {
    _lowTwistLimit = low;
    _highTwistLimit = high;
    Reconfigure();
  }
  float swing1Limit() const { return _swing1Limit; }
  float swing2Limit() const { return _swing2Limit; }
  void SetSwingLimits(float swing1, float swing2) {
    _swing1Limit = swing1;
    _swing2Limit = swing2;
    Reconfigure();
  }
  void Fields(FieldVisitor& f) override;

 private:
  Vector3 _swingAxis{0, 1, 0};
  float _lowTwistLimit = -20.f;
  float _highTwistLimit = 70.f;
  float _swing1Limit = 40.f;
  float _swing2Limit = 40.f;
};

}  // namespace zr
