#pragma once
// The Bullet world behind the physics components. Internal to engine/physics:
// only the module's .cpp files include this header (it pulls in Bullet).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

namespace zr {
class Collider;
class Rigidbody;
class Joint;
class Transform;
}  // namespace zr

namespace zr::detail {

class PhysicsWorld;
struct BodyEntry;
struct ColliderEntry;

// What a Bullet collision object stands for (its user pointer).
struct ObjectOwner {
  BodyEntry* body = nullptr;          // a body's compound object
  ColliderEntry* collider = nullptr;  // a collider's own object (static or trigger)
};

// Everything a collider's shape is built from; a difference rebuilds it.
struct ShapeKey {
  int kind = -1;
  Vector3 center, size, scale;
  float radius = 0, height = 0;
  int direction = 0;
  bool convex = false;
  size_t meshSize = 0;
  std::string primitive;
  bool trigger = false;
  int layer = 0;
  bool operator==(const ShapeKey&) const;
};

// A collider in the world. It watches its transform, so a sync visits only
// the colliders that moved or changed since the last one.
struct ColliderEntry final : TransformObserver {
  PhysicsWorld* world = nullptr;
  Collider* collider = nullptr;  // valid while registered
  Ref<Collider> ref;
  int id = 0;
  uint64_t order = 0;         // registration order: the order syncs work in
  bool queued = false;        // waits for the next sync
  BodyEntry* body = nullptr;  // the body it belongs to; null when static
  ShapeKey key;
  std::unique_ptr<btTriangleMesh> mesh;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // own object: static or trigger colliders
  bool inWorld = false;
  int childIndex = -1;   // in the body's compound (solid colliders of a body)
  btTransform relPose;   // relative to the body's transform frame (unscaled)
  btTransform lastPose;  // last world pose given to the own object
  uintptr_t ancestry = 0;  // hash of the parent chain: a change re-finds the body
  int kind = -1;           // 0 box, 1 sphere, 2 capsule, 3 mesh
  // World matrices seen at the last sync: unchanged ones skip the pose work.
  Matrix4x4 seen, seenBody;
  bool seenValid = false;
  bool poseDirty = true;
  bool hasPose = false;
  ObjectOwner owner;
  bool trigger() const { return key.trigger; }
  void TransformChanged(Transform&) override;
};

struct JointEntry {
  PhysicsWorld* world = nullptr;
  Joint* joint = nullptr;
  Ref<Joint> ref;
  bool hadConnectedBody = false;  // a connected body was named: never fall back to the world
  bool broken = false;            // past its breakForce: waits for its destroy
  std::unique_ptr<btTypedConstraint> constraint;
  BodyEntry* a = nullptr;
  BodyEntry* b = nullptr;
  bool framesSet = false;
  btTransform frameA, frameB;  // in the transform frames (unscaled) of a and b (or world)
};

// A body in the world; it watches its transform for moves from outside.
struct BodyEntry final : TransformObserver {
  PhysicsWorld* world = nullptr;
  Rigidbody* rb = nullptr;  // valid while registered
  Ref<Rigidbody> ref;
  int id = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // keeps an empty compound's box valid
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderEntry*> colliders;  // solid and trigger colliders that belong to it
  std::vector<JointEntry*> joints;        // joints touching it
  btVector3 com{0, 0, 0};                 // centre of mass in the transform frame
  bool dirty = true;                      // shape, mass or kind needs a rebuild
  bool inWorld = false;
  bool kinematicInWorld = false;
  bool mixedLayers = false;
  uint32_t layerBits = 0;  // layers of its solid colliders
  bool hasWritten = false;
  Vector3 writtenPos;
  Quaternion writtenRot;
  bool hasMovePos = false, hasMoveRot = false;
  Vector3 movePos;
  Quaternion moveRot;
  bool moved = false;  // a kinematic move happened this step: write the transform
  btVector3 preStepVelocity{0, 0, 0};
  ObjectOwner owner;
  btTransform Frame() const;  // the transform frame: body pose without the centre-of-mass offset
  void TransformChanged(Transform&) override;
};

// One touching pair in a step, keyed by its collider ids (lower first).
struct PairContacts {
  std::pair<int, int> key;
  Ref<Collider> a, b;
  bool trigger = false;
  // Its points (seen from a: normal from b towards a) in the step's point list.
  uint32_t firstPoint = 0, pointCount = 0;
  Vector3 velocityA, velocityB;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The current engine's world, made on first use (null without an engine or
  // while it shuts down).
  static PhysicsWorld* ForCurrentEngine();
  static PhysicsWorld* Existing();

  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);
  void Register(Joint& j);
  void Unregister(Joint& j);
  void MarkDirty(BodyEntry& b) {
    b.dirty = true;
    _syncNeeded = true;
  }
  // The collider changed (moved, or a setting its shape is built from): the
  // next sync catches it up.
  void Queue(ColliderEntry& c);
  // Something the next sync must see changed (a body moved from outside).
  void NoteChange() { _syncNeeded = true; }

  void Step(float dt);
  void Sync();
  // Takes hold again with the joint's current settings and the bodies' pose now.
  void Reconfigure(JointEntry& j);
  // Finds the collider's body again when its parents changed.
  void RefreshParent(ColliderEntry& c);
  // Applies pending changes of the body's settings now.
  void Flush(BodyEntry& b) {
    if (b.dirty) RebuildBody(b);
  }

  Vector3 gravity() const { return _gravity; }
  void SetGravity(const Vector3& g);
  bool queriesHitTriggers = true;
  void IgnoreLayerCollision(int l1, int l2, bool ignore);
  bool GetIgnoreLayerCollision(int l1, int l2) const;
  bool LayersCollide(uint32_t bits0, uint32_t bits1) const;

  bool Raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggerInteraction q, RaycastHit* closest,
               std::vector<RaycastHit>* all);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask mask, QueryTriggerInteraction q);

  Bounds ColliderBounds(const ColliderEntry& c) const;
  // The collider behind a collision object (and child index for compounds).
  ColliderEntry* ColliderOf(const btCollisionObject* object, int index) const;
  bool PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const;

  btDiscreteDynamicsWorld& dynamics() { return *_dynamics; }
  float fixedDeltaTime() const;

 private:
  void AttachCollider(ColliderEntry& c, BodyEntry* body);
  void DetachCollider(ColliderEntry& c);
  void ResolveBody(ColliderEntry& c, const Rigidbody* leaving);
  void AddOwnObject(ColliderEntry& c);
  void RemoveOwnObject(ColliderEntry& c);
  void RebuildShape(ColliderEntry& c, const ShapeKey& key);
  void RebuildBody(BodyEntry& b);
  void RemoveBodyFromWorld(BodyEntry& b);
  void AddBodyToWorld(BodyEntry& b);
  void ReleaseConstraint(JointEntry& j);
  void TryCreateConstraint(JointEntry& j);
  void CatchUp(float dt, bool stepping);
  void SyncColliders();
  void SyncBodiesBeforeStep(float dt, bool stepping);
  void SyncOwnObjects();
  void UpdateBodyBoxes();
  void WriteBodiesAfterStep();
  void CheckBrokenJoints();
  void CollectContacts();
  void RaiseEvents();
  void ReinsertAll();

  std::unique_ptr<btDefaultCollisionConfiguration> _config;
  std::unique_ptr<btCollisionDispatcher> _dispatcher;
  std::unique_ptr<btBroadphaseInterface> _broadphase;
  std::unique_ptr<btOverlapFilterCallback> _filter;
  std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
  std::unique_ptr<btDiscreteDynamicsWorld> _dynamics;

  std::vector<std::unique_ptr<ColliderEntry>> _colliders;
  std::vector<std::unique_ptr<BodyEntry>> _bodies;
  std::vector<std::unique_ptr<JointEntry>> _joints;
  // Catching up: colliders changed since the last sync, the ones the running
  // sync works on, and whether anything at all changed (nothing: a query
  // skips the sync).
  std::vector<ColliderEntry*> _queue, _syncing, _posing;
  std::vector<BodyEntry*> _boxes;
  uint64_t _nextOrder = 1;
  bool _syncNeeded = true;
  // Contacts: this step's and the last step's pairs (sorted by key) and this
  // step's points, kept from step to step so gathering allocates nothing once
  // warm.
  struct ContactRecord {
    std::pair<int, int> key;
    size_t seen = 0;  // encounter order, which points keep within a pair
    ColliderEntry* a = nullptr;
    ColliderEntry* b = nullptr;
    bool trigger = false;
    bool hasPoint = false;  // trigger pairs count without points
    ContactPoint point;
  };
  struct ContactEvent {
    PairContacts pair;
    int phase = 0;    // enter, stay, exit
    size_t seen = 0;  // found order, kept among equal ranks
  };
  std::vector<ContactRecord> _records;
  std::vector<PairContacts> _current, _previous;
  std::vector<ContactPoint> _points;
  std::vector<ContactEvent> _events;
  uint32_t _ignore[32] = {};  // bit j of _ignore[i]: layers i and j ignore each other
  bool _rulesChanged = false;
  Vector3 _gravity{0, -9.81f, 0};
  bool _stepping = false;
};

// Conversions between the engine's types and Bullet's.
inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace zr::detail
