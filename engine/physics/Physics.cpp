/*
 * Gives static access to the physics of the current engine. Settings and queries look up the
 * PhysicsWorld on each call and forward to it, so no state is kept here and nothing carries over
 * from one engine to the next. When there is no world to be had, as during shutdown before one was
 * made, setters do nothing, getters return defaults and queries find nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace zr {

using detail::PhysicsWorld;

Rigidbody* RaycastHit::rigidbody() const {
  // The hit holds a Ref, so these helpers return null once the collider is destroyed, and they
  // report its body as of now, not as of the query.
  Collider* c = collider.get();
  return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
  Collider* c = collider.get();
  if (!c) return nullptr;
  if (Rigidbody* rb = c->attachedRigidbody()) return &rb->transform();
  return &c->transform();
}

SceneObject* RaycastHit::sceneObject() const {
  Collider* c = collider.get();
  return c ? &c->sceneObject() : nullptr;
}

Vector3 Physics::gravity() {
  auto* w = PhysicsWorld::ForCurrentEngine();
  // Looking up the world may create it, even for a getter; the constant is returned only when that
  // is impossible.
  return w ? w->gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vector3& g) {
  if (auto* w = PhysicsWorld::ForCurrentEngine()) w->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
  auto* w = PhysicsWorld::ForCurrentEngine();
  return w ? w->queriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(bool hit) {
  if (auto* w = PhysicsWorld::ForCurrentEngine()) w->queriesHitTriggers = hit;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (auto* w = PhysicsWorld::ForCurrentEngine()) w->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  auto* w = PhysicsWorld::ForCurrentEngine();
  return w && w->GetIgnoreLayerCollision(layer1, layer2);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
  auto* w = PhysicsWorld::ForCurrentEngine();
  // The world's Raycast serves both query forms: a single-hit pointer asks for the closest hit, a
  // vector for all of them. Without a world `hit` is left as it was.
  return w && w->Raycast(ray, maxDistance, mask, triggers, &hit, nullptr);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
  RaycastHit ignored;
  return Raycast(ray, ignored, maxDistance, mask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction triggers) {
  return Raycast(Ray(origin, direction), hit, maxDistance, mask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
  RaycastHit ignored;
  return Raycast(Ray(origin, direction), ignored, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                            QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  if (auto* w = PhysicsWorld::ForCurrentEngine()) w->Raycast(ray, maxDistance, mask, triggers, nullptr, &hits);
  return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
  auto* w = PhysicsWorld::ForCurrentEngine();
  return w ? w->OverlapSphere(center, radius, mask, triggers) : std::vector<Collider*>{};
}

void Physics::SyncTransforms() {
  // Uses Existing because a world that has not been made yet has nothing to bring up to date.
  if (auto* w = PhysicsWorld::Existing()) w->Sync();
}

float Physics::SumSqrSpeed(std::span<const Ref<Rigidbody>> bodies) {
  // Velocities (3, 4, 0) and (0, 0, 2) give 25 + 4 = 29; an empty span gives 0.
  float sum = 0;
  for (const auto& r : bodies)
    if (Rigidbody* rb = r.get()) sum += rb->velocity().sqrMagnitude();
  return sum;
}

float Physics::SumSqrSpeed(std::span<Rigidbody* const> bodies) {
  float sum = 0;
  for (Rigidbody* rb : bodies)
    if (rb) sum += rb->velocity().sqrMagnitude();
  return sum;
}

}  // namespace zr
