#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsWorldInternal.h"

// Rigidbodies in the world: the compound of a body's solid colliders, its
// centre of mass, mass, inertia and settings, and its place in the world.

namespace zr::detail {
namespace {

float ShapeVolume(const btCollisionShape& s) {
  btVector3 lo, hi;
  s.getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 d = hi - lo;
  if (s.getShapeType() == SPHERE_SHAPE_PROXYTYPE) return 0.5236f * d.x() * d.y() * d.z();
  return std::max(1e-6f, d.x() * d.y() * d.z());
}

}  // namespace

btTransform BodyEntry::Frame() const {
  btTransform t = body->getWorldTransform();
  t.setOrigin(t * (-com));
  return t;
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::RemoveBodyFromWorld(BodyEntry& b) {
  if (b.inWorld) _dynamics->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void PhysicsWorld::AddBodyToWorld(BodyEntry& b) {
  if (b.inWorld) return;
  _dynamics->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.inWorld = true;
}

void PhysicsWorld::RebuildBody(BodyEntry& b) {
  Rigidbody& rb = *b.rb;
  btTransform frame = b.inWorld ? b.Frame() : FrameOf(rb.transform());
  RemoveBodyFromWorld(b);

  // Children: the solid colliders with their poses in the transform frame.
  const Vector3 scale = rb.transform().lossyScale();
  btTransform inv = FrameOf(rb.transform()).inverse();
  std::vector<ColliderEntry*> solid;
  b.layerBits = 0;
  for (ColliderEntry* c : b.colliders) {
    if (c->trigger() || !c->shape) continue;
    c->relPose = inv * ColliderFrame(*c);
    solid.push_back(c);
    b.layerBits |= 1u << c->key.layer;
  }
  b.mixedLayers = b.layerBits && (b.layerBits & (b.layerBits - 1)) != 0;

  btVector3 com(0, 0, 0);
  if (rb._centerOfMassSet) {
    com = ToBt(Vector3::Scale(rb._centerOfMass, scale));
  } else if (!solid.empty()) {
    float total = 0;
    for (ColliderEntry* c : solid) {
      float v = ShapeVolume(*c->shape);
      com += c->relPose.getOrigin() * v;
      total += v;
    }
    com /= total;
  }
  b.com = com;

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solid.size()) + 1);
  const float mass = rb._mass;  // at least Rigidbody::kMinMass: only SetMass writes it
  btVector3 inertia(0, 0, 0);
  float total = 0;
  for (ColliderEntry* c : solid) total += ShapeVolume(*c->shape);
  for (ColliderEntry* c : solid) {
    btTransform child = c->relPose;
    child.setOrigin(c->relPose.getOrigin() - com);
    c->childIndex = compound->getNumChildShapes();
    compound->addChildShape(child, c->shape.get());
    // Each child's inertia turned into the body frame, plus the parallel-axis term.
    float m = mass * ShapeVolume(*c->shape) / total;
    btVector3 local;
    c->shape->calculateLocalInertia(m, local);
    btMatrix3x3 r(child.getRotation());
    btMatrix3x3 i = r.scaled(local) * r.transpose();
    btVector3 d = child.getOrigin();
    inertia += btVector3(i[0][0] + m * (d.y() * d.y() + d.z() * d.z()), i[1][1] + m * (d.x() * d.x() + d.z() * d.z()),
                         i[2][2] + m * (d.x() * d.x() + d.y() * d.y()));
  }
  if (solid.empty()) {
    compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
    inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
  }
  b.body->setCollisionShape(compound.get());
  b.compound = std::move(compound);

  // Keep the transform pose: only the centre-of-mass offset moves.
  btTransform world = frame;
  world.setOrigin(frame * com);
  b.body->setWorldTransform(world);
  b.body->setInterpolationWorldTransform(world);

  int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  b.kinematicInWorld = rb._isKinematic;
  if (rb._isKinematic) {
    b.body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.body->setMassProps(0, btVector3(0, 0, 0));
    b.body->setActivationState(DISABLE_DEACTIVATION);
  } else {
    b.body->setCollisionFlags(flags);
    b.body->setMassProps(mass, inertia);
    // Sleep below the engine's usual energy threshold (0.005 per unit mass):
    // thin limbs may turn faster than bulky bodies before they count as still.
    const float energy = 0.005f;
    float maxInertia = std::max(inertia.x(), std::max(inertia.y(), inertia.z())) / mass;
    b.body->setSleepingThresholds(std::sqrt(2 * energy), std::sqrt(2 * energy / std::max(maxInertia, 1e-6f)));
    if (b.body->getActivationState() == DISABLE_DEACTIVATION) b.body->forceActivationState(ACTIVE_TAG);
    b.body->activate(true);
  }
  b.body->updateInertiaTensor();
  int bits = rb._constraints;
  b.body->setLinearFactor(btVector3((bits & 2) ? 0 : 1, (bits & 4) ? 0 : 1, (bits & 8) ? 0 : 1));
  b.body->setAngularFactor(btVector3((bits & 16) ? 0 : 1, (bits & 32) ? 0 : 1, (bits & 64) ? 0 : 1));
  if (rb._useGravity) b.body->setFlags(b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  else b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  AddBodyToWorld(b);
  b.body->setGravity(rb._useGravity ? ToBt(_gravity) : btVector3(0, 0, 0));
  b.dirty = false;

  // Joint frames are relative to the centre of mass: rebuild the ones touching it.
  for (auto& j : _joints)
    if (j->a == &b || j->b == &b) {
      ReleaseConstraint(*j);
      TryCreateConstraint(*j);
    }
}

}  // namespace zr::detail
