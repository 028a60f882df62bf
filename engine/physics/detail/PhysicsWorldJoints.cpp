#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsWorldInternal.h"

// Joints in the world: the Bullet constraint behind a joint, made when both
// its bodies are there, and joints past their break force.

namespace zr::detail {

// ---------------------------------------------------------------- joints

void PhysicsWorld::ReleaseConstraint(JointEntry& j) {
  if (j.constraint) {
    _dynamics->removeConstraint(j.constraint.get());
    j.constraint.reset();
  }
  if (j.a) std::erase(j.a->joints, &j);
  if (j.b) std::erase(j.b->joints, &j);
  j.a = j.b = nullptr;
}

void PhysicsWorld::TryCreateConstraint(JointEntry& j) {
  if (j.constraint || j.broken || !j.ref) return;
  Joint& jt = *j.joint;
  if (!jt.isActiveAndEnabled()) return;
  Rigidbody* own = jt.GetComponent<Rigidbody>();
  if (!own || !own->_entry) return;
  Rigidbody* other = jt._connectedBody.get();
  if (j.hadConnectedBody && !other) return;  // its body is gone: stay free
  if (other && !other->_entry) return;       // not in the world yet
  if (other == own) return;
  BodyEntry* a = own->_entry;
  BodyEntry* b = other ? other->_entry : nullptr;
  if (a->dirty) RebuildBody(*a);
  if (b && b->dirty) RebuildBody(*b);
  if (j.constraint) return;  // a rebuild above made it already

  if (!j.framesSet) {
    // The joint's frame: anchor and axes on this body, held where they are now.
    Vector3 scale = own->transform().lossyScale();
    btVector3 x = ToBt(jt._axis.normalized());
    if (x.length2() < 1e-8f) x = btVector3(1, 0, 0);
    Vector3 swing = {0, 1, 0};
    if (auto* cj = dynamic_cast<CharacterJoint*>(&jt)) swing = cj->swingAxis();
    btVector3 y = ToBt(swing);
    y = y - x * x.dot(y);
    if (y.length2() < 1e-8f) {
      btVector3 unused;
      btPlaneSpace1(x, y, unused);
    }
    y.normalize();
    btVector3 z = x.cross(y);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    j.frameA = btTransform(basis, ToBt(Vector3::Scale(jt._anchor, scale)));
    btTransform worldFrame = FrameOf(own->transform()) * j.frameA;
    j.frameB = other ? FrameOf(other->transform()).inverse() * worldFrame : worldFrame;
    j.framesSet = true;
  }
  btTransform fa = j.frameA;
  fa.setOrigin(fa.getOrigin() - a->com);
  btTransform fb = j.frameB;
  if (b) fb.setOrigin(fb.getOrigin() - b->com);
  btRigidBody& rbB = b ? *b->body : btTypedConstraint::getFixedBody();

  if (auto* cj = dynamic_cast<CharacterJoint*>(&jt)) {
    // Bullet's twist limit is symmetric: turn this body's frame about the
    // twist axis to the middle of [low, high] and limit by half the range
    // (turning this side leaves the swing cone where it is).
    float low = std::min(cj->lowTwistLimit(), cj->highTwistLimit());
    float high = std::max(cj->lowTwistLimit(), cj->highTwistLimit());
    float twist = (high - low) * 0.5f;
    float mid = (high + low) * 0.5f;
    fa.setBasis(fa.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), -mid * Mathf::Deg2Rad)));
    auto c = std::make_unique<btConeTwistConstraint>(*a->body, rbB, fa, fb);
    // Bullet's cone twist: swing span 1 turns about the frame's z, span 2 about its y.
    c->setLimit(cj->swing2Limit() * Mathf::Deg2Rad, cj->swing1Limit() * Mathf::Deg2Rad, twist * Mathf::Deg2Rad);
    j.constraint = std::move(c);
  } else {
    auto c = std::make_unique<btFixedConstraint>(*a->body, rbB, fa, fb);
    for (int axis = 0; axis < 6; ++axis) c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
    j.constraint = std::move(c);
  }
  if (std::isfinite(jt._breakForce)) j.constraint->setBreakingImpulseThreshold(jt._breakForce * fixedDeltaTime());
  _dynamics->addConstraint(j.constraint.get(), !jt._enableCollision);
  j.a = a;
  j.b = b;
  a->joints.push_back(&j);
  if (b) b->joints.push_back(&j);
  a->body->activate(true);
  if (b) b->body->activate(true);
}

void PhysicsWorld::Reconfigure(JointEntry& j) {
  bool broken = j.hadConnectedBody && !j.joint->_connectedBody;
  ReleaseConstraint(j);
  if (broken) return;
  j.framesSet = false;
  TryCreateConstraint(j);
}

void PhysicsWorld::CheckBrokenJoints() {
  std::vector<Ref<Joint>> broken;
  for (auto& j : _joints)
    if (j->constraint && !j->constraint->isEnabled()) {
      ReleaseConstraint(*j);
      j->broken = true;  // never takes hold again, not even before its destroy at the end of the frame
      broken.push_back(j->ref);
    }
  for (auto& r : broken)
    if (Joint* jt = r.get()) Engine::Current().Destroy(jt);
}

}  // namespace zr::detail
