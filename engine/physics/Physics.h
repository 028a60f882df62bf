#pragma once
// Queries and settings of the current engine's physics world. The world is
// made on first use, steps in the engine's fixed step and goes away with the
// engine; its settings (gravity, layer matrix) start at the defaults for each
// new engine.
#include <span>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace zr {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Ref<Collider> collider;

  Rigidbody* rigidbody() const;
  // The body's transform when the collider is part of one, else the collider's.
  Transform* transform() const;
  // The collider's object.
  SceneObject* sceneObject() const;
};

class Physics {
 public:
  static Vector3 gravity();
  static void SetGravity(const Vector3& g);

  // Whether queries hit triggers under QueryTriggerInteraction::UseGlobal (default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // Layer collision matrix: ignored pairs neither collide nor raise events.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // The closest hit along the ray within maxDistance on the layers of the mask.
  // Queries see transforms as they are now (SyncTransforms runs first).
  // An infinite maxDistance is capped at 10000 units.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      LayerMask mask = LayerMask::DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                      LayerMask mask = LayerMask::DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = Mathf::Infinity, LayerMask mask = LayerMask::DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                      LayerMask mask = LayerMask::DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider the ray crosses (one hit each), nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                            LayerMask mask = LayerMask::DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Colliders touching or inside the sphere.
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                              LayerMask mask = LayerMask::Everything,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Brings the world up to date with the transforms now (otherwise done
  // before each step and each query).
  static void SyncTransforms();

  // Sum of the bodies' squared speeds; dead refs count as 0.
  static float SumSqrSpeed(std::span<const Ref<Rigidbody>> bodies);
  static float SumSqrSpeed(std::span<Rigidbody* const> bodies);
};

}  // namespace zr
