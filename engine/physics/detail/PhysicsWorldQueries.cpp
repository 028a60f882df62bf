/*
 * Answers ray casts and sphere overlaps against the Bullet world and gives a collider's world
 * bounds. Raycast and OverlapSphere call Sync first, then hand Bullet a collector that maps
 * reported objects back to ColliderEntry through ColliderOf and drops those with the wrong layer
 * or an unwanted trigger. The collectors hold entries only; the two methods turn them into results
 * once the Bullet call has returned.
 */
#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsWorldInternal.h"

// Queries: ray casts, sphere overlaps and collider bounds.

namespace zr::detail {
namespace {

// Keeps the ray's end point finite when the caller passes an infinite maxDistance.
constexpr float kMaxRayLength = 10000.f;

}  // namespace

// --------------------------------------------------------------- queries

Bounds PhysicsWorld::ColliderBounds(const ColliderEntry& c) const {
  // Without a shape the bounds have zero size and sit at the transform's position.
  if (!c.shape) return Bounds(c.collider->transform().position(), Vector3::zero);
  btTransform pose;
  // The pose comes from the collider's own object if it has one, else from its body and relPose,
  // else straight from the transform. No Sync runs here, so the first two give the pose the world
  // last had.
  if (c.object) pose = c.object->getWorldTransform();
  else if (c.body) pose = c.body->Frame() * c.relPose;
  else pose = ColliderFrame(c);
  btVector3 lo, hi;
  c.shape->getAabb(pose, lo, hi);
  Bounds b;
  b.SetMinMax(FromBt(lo), FromBt(hi));
  return b;
}

namespace {

bool WantTrigger(QueryTriggerInteraction q, bool global) {
  return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && global);
}

struct RayCollector final : btCollisionWorld::RayResultCallback {
  RayCollector(PhysicsWorld& w, LayerMask m, bool t, bool a) : world(w), mask(m), triggers(t), all(a) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    auto* own = static_cast<ObjectOwner*>(o->getUserPointer());
    if (!own) return false;
    // An own object is settled here. A body is only tested as a whole by its layerBits, so
    // addSingleResult must check the exact collider again.
    if (own->collider) return (triggers || !own->collider->trigger()) && mask.Contains(own->collider->key.layer);
    return (own->body->layerBits & mask.value) != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound shape Bullet reports the child's index in m_triangleIndex; a plain shape has
    // no shape info and gives -1.
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* c = world.ColliderOf(r.m_collisionObject, index);
    // Returning the fraction unchanged leaves the ray unclipped, so a rejected collider does not
    // hide one behind it.
    if (!c || !mask.Contains(c->key.layer) || (c->trigger() && !triggers)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A collider may be hit more than once, for example on several triangles; fractions 0.6 and
    // then 0.4 leave one entry at 0.4.
    auto it = std::find_if(hits.begin(), hits.end(), [c](const Hit& h) { return h.collider == c; });
    if (it == hits.end()) hits.push_back({c, r.m_hitFraction, n});
    else if (r.m_hitFraction < it->fraction) *it = {c, r.m_hitFraction, n};
    m_collisionObject = r.m_collisionObject;
    // Shrinking the fraction lets Bullet skip whatever lies farther away. When all hits are wanted
    // it must stay as it was, or the farther ones would be lost.
    if (!all) m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
    return all ? m_closestHitFraction : r.m_hitFraction;
  }
  struct Hit {
    ColliderEntry* collider;
    float fraction;
    btVector3 normal;
  };
  PhysicsWorld& world;
  LayerMask mask;
  bool triggers, all;
  std::vector<Hit> hits;
};

}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggerInteraction q,
                           RaycastHit* closest, std::vector<RaycastHit>* all) {
  Sync();
  // The negated test also turns away NaN. A unit direction has squared length 1 and a zero one 0,
  // so 0.5 tells them apart.
  if (!(maxDistance > 0) || ray.direction().sqrMagnitude() < 0.5f) return false;
  float length = std::min(maxDistance, kMaxRayLength);
  btVector3 from = ToBt(ray.origin());
  btVector3 to = ToBt(ray.GetPoint(length));
  RayCollector cb(*this, mask, WantTrigger(q, queriesHitTriggers), all != nullptr);
  _dynamics->rayTest(from, to, cb);
  if (cb.hits.empty()) return false;
  // Needed for a single hit too: Bullet reports in no set order, so 0.7 may be stored before 0.3.
  std::sort(cb.hits.begin(), cb.hits.end(), [](auto& x, auto& y) { return x.fraction < y.fraction; });
  auto make = [&](const RayCollector::Hit& h) {
    RaycastHit hit;
    // Fractions are relative to the capped length: 0.25 of 40 is a distance of 10.
    hit.distance = h.fraction * length;
    hit.point = ray.GetPoint(hit.distance);
    hit.normal = FromBt(h.normal).normalized();
    hit.collider = h.collider->ref;
    return hit;
  };
  if (closest) *closest = make(cb.hits.front());
  // Hits are appended, nearest first; what the vector already held stays.
  if (all)
    for (auto& h : cb.hits) all->push_back(make(h));
  return true;
}

namespace {

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
  OverlapCollector(PhysicsWorld& w, LayerMask m, bool t) : world(w), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    return o->getUserPointer() != nullptr;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet can report points that are close but still apart; only touching or overlapping ones
    // count.
    if (cp.getDistance() > 0) return 0;
    // One side is the query sphere (no owner); the other is the world's.
    bool firstIsWorld = w0->getCollisionObject()->getUserPointer() != nullptr;
    ColliderEntry* c = firstIsWorld ? world.ColliderOf(w0->getCollisionObject(), index0)
                                    : world.ColliderOf(w1->getCollisionObject(), index1);
    if (!c || !mask.Contains(c->key.layer) || (c->trigger() && !triggers)) return 0;
    // One collider can give several contact points but is listed once.
    if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
  PhysicsWorld& world;
  LayerMask mask;
  bool triggers;
  std::vector<ColliderEntry*> found;
};

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                                   QueryTriggerInteraction q) {
  Sync();
  std::vector<Collider*> out;
  // Turns away negative and NaN radii; zero passes and becomes a tiny sphere.
  if (!(radius >= 0)) return out;
  btSphereShape sphere(std::max(radius, 1e-4f));
  // The probe is never added to the world and gets no user pointer, which is how the collector
  // tells it from the world's objects.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCollector cb(*this, mask, WantTrigger(q, queriesHitTriggers));
  _dynamics->contactTest(&probe, cb);
  for (ColliderEntry* c : cb.found) out.push_back(c->collider);
  return out;
}

}  // namespace zr::detail
