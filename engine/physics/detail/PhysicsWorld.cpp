/*
 * Keeps a Bullet world and the scene's transforms in agreement. Registering a component makes an
 * entry that watches its transform; changes set a flag or fill a queue, and a catch-up pass
 * applies them before a step or a query. Step catches up, advances Bullet once, writes body poses
 * back to transforms, then handles broken joints, contacts and events. Sync does the catch-up
 * alone, and returns at once when nothing is pending. Entries point at each other and at
 * components with raw pointers, so unregistering must clear those links before it frees an entry.
 */
#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/EngineOwned.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorldInternal.h"

// The world itself: its Bullet setup, layer rules, registration, the step and
// the sync between transforms and Bullet's poses. Shapes, bodies, joints,
// contact events and queries live in the other PhysicsWorld*.cpp files.

namespace zr::detail {
namespace {

// An exact comparison with no tolerance: the smallest change counts as a move, and a NaN element
// never equals itself, so such a matrix is taken as moved on each sync.
bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i)
    if (a.m[i] != b.m[i]) return false;
  return true;
}

// Relative poses recomputed from moving world poses carry float noise; only
// a real change should touch the compound.
bool NearlySame(const btTransform& a, const btTransform& b) {
  // The limit is on the squared length, so 1e-10 stands for a distance of 1e-5 units. The same
  // limit is put on each row of the basis below.
  if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
  for (int r = 0; r < 3; ++r)
    if ((a.getBasis()[r] - b.getBasis()[r]).length2() > 1e-10f) return false;
  return true;
}

// Solves (1 - damping)^dt = 1 / (1 + dt * drag) for damping. With drag 1 and dt 0.02 that is 1 -
// 1.02^-50, about 0.63, and 0.37^0.02 gives back roughly 1 / 1.02. The result depends on dt, so it
// is set again before each step.
void ApplyDamping(btRigidBody& body, float drag, float angularDrag, float dt) {
  // The engine's drag scales velocity by 1 / (1 + dt * drag) each step; Bullet
  // scales by (1 - damping)^dt.
  auto convert = [dt](float d) {
    // Also keeps dt out of the division below when it is zero.
    if (d <= 0 || dt <= 0) return 0.f;
    return std::clamp(1.f - std::pow(1.f + dt * d, -1.f / dt), 0.f, 1.f);
  };
  body.setDamping(convert(drag), convert(angularDrag));
}

// Pair filter: the engine's rules for which colliders meet at all.
struct Filter final : btOverlapFilterCallback {
  explicit Filter(PhysicsWorld& w) : world(w) {}
  // Once a filter callback is installed, Bullet asks it instead of comparing collision groups and
  // masks, so PairAllowed decides alone whether a pair is kept.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    return world.PairAllowed(o0, o1);
  }
  PhysicsWorld& world;
};

// Drops contact points between children of a compound whose layers ignore
// each other (the pair filter sees whole bodies only).
class Dispatcher final : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, PhysicsWorld& w) : btCollisionDispatcher(config), _world(w) {}
  void dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override {
    // The contact points have to exist before they can be filtered, so Bullet's own pass runs
    // first.
    btCollisionDispatcher::dispatchAllCollisionPairs(cache, info, dispatcher);
    for (int i = 0; i < getNumManifolds(); ++i) {
      btPersistentManifold* m = getManifoldByIndexInternal(i);
      auto* own0 = static_cast<ObjectOwner*>(m->getBody0()->getUserPointer());
      auto* own1 = static_cast<ObjectOwner*>(m->getBody1()->getUserPointer());
      if (!own0 || !own1) continue;
      // A pair in which neither body is flagged as mixed keeps its points, which spares the lookup
      // per point.
      bool mixed = (own0->body && own0->body->mixedLayers) || (own1->body && own1->body->mixedLayers);
      if (!mixed) continue;
      // Runs backwards because removing a point moves the last one into its slot; going forwards
      // would skip that moved point.
      for (int p = m->getNumContacts() - 1; p >= 0; --p) {
        const btManifoldPoint& pt = m->getContactPoint(p);
        ColliderEntry* c0 = _world.ColliderOf(m->getBody0(), pt.m_index0);
        ColliderEntry* c1 = _world.ColliderOf(m->getBody1(), pt.m_index1);
        if (c0 && c1 && _world.GetIgnoreLayerCollision(c0->key.layer, c1->key.layer)) m->removeContactPoint(p);
      }
    }
  }

 private:
  PhysicsWorld& _world;
};

}  // namespace

// ------------------------------------------------------------------ world

PhysicsWorld::PhysicsWorld() {
  _config = std::make_unique<btDefaultCollisionConfiguration>();
  // Several contact points per step for resting shapes (a capsule lying on a
  // box), so bodies come to rest instead of rocking between single points.
  _config->setConvexConvexMultipointIterations(3, 3);
  _config->setPlaneConvexMultipointIterations(3, 3);
  // Bullet keeps plain pointers to these parts and owns none of them. They are declared before
  // _dynamics in the class, so they are destroyed after it.
  _dispatcher = std::make_unique<Dispatcher>(_config.get(), *this);
  _broadphase = std::make_unique<btDbvtBroadphase>();
  _filter = std::make_unique<Filter>(*this);
  _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_filter.get());
  _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  _dynamics =
      std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _config.get());
  _dynamics->setGravity(ToBt(_gravity));
  // Jointed chains (the rider hangs by his hands) need more than the default
  // ten passes to stay together under a fast-moving handle.
  _dynamics->getSolverInfo().m_numIterations = 20;
}

// Empties the Bullet world before the entries that own its objects are freed. Joints go first
// because their constraints refer to the bodies. Each ref is tested before the component is
// touched, since a component may be gone before the world is; those still alive lose their pointer
// to the entry.
PhysicsWorld::~PhysicsWorld() {
  for (auto& j : _joints) {
    ReleaseConstraint(*j);
    if (j->ref) j->joint->_entry = nullptr;
  }
  for (auto& c : _colliders) {
    RemoveOwnObject(*c);
    if (c->ref) {
      c->collider->transform().RemoveObserver(c.get());
      c->collider->_entry = nullptr;
    }
  }
  for (auto& b : _bodies) {
    RemoveBodyFromWorld(*b);
    if (b->ref) {
      b->rb->transform().RemoveObserver(b.get());
      b->rb->_entry = nullptr;
    }
  }
}

void ColliderEntry::TransformChanged(Transform&) { world->Queue(*this); }

// No queue is needed for bodies: SyncBodiesBeforeStep visits each one and finds the moved ones by
// comparing poses, so raising the flag is enough.
void BodyEntry::TransformChanged(Transform&) { world->NoteChange(); }

void PhysicsWorld::Queue(ColliderEntry& c) {
  _syncNeeded = true;
  // The flag keeps a collider that changes many times between syncs in the queue once.
  // SyncColliders clears it when it takes the entry up.
  if (c.queued) return;
  c.queued = true;
  _queue.push_back(&c);
}

PhysicsWorld* PhysicsWorld::Existing() { return EngineOwned<PhysicsWorld>::Existing(); }

PhysicsWorld* PhysicsWorld::ForCurrentEngine() {
  return EngineOwned<PhysicsWorld>::ForCurrentEngine(true, [](Engine& engine,
                                                              const std::shared_ptr<PhysicsWorld>& world) {
    // The hook holds a shared pointer, so the world lives at least as long as the hook. The step
    // length is read from the clock at each call, so a changed fixedDeltaTime counts from the next
    // step.
    engine.AddHook(FramePhase::FixedStep, [world, e = &engine] { world->Step(e->clock().fixedDeltaTime); });
  });
}

float PhysicsWorld::fixedDeltaTime() const {
  Engine* e = Engine::TryCurrent();
  return e ? e->clock().fixedDeltaTime : 0.02f;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
  _gravity = g;
  _dynamics->setGravity(ToBt(g));
  for (auto& b : _bodies)
    if (b->body) b->body->activate(true);
}

void PhysicsWorld::IgnoreLayerCollision(int l1, int l2, bool ignore) {
  if (l1 < 0 || l1 > 31 || l2 < 0 || l2 > 31) {
    Log::Warning("Physics.IgnoreLayerCollision: layer out of range (" + std::to_string(l1) + ", " +
                 std::to_string(l2) + ")");
    return;
  }
  // A call that changes nothing stops here, as a rule change costs the removal and re-adding of
  // all objects in the world.
  if (GetIgnoreLayerCollision(l1, l2) == ignore) return;
  if (ignore) {
    // The table is kept symmetric, so either layer may be looked up first. For layers 3 and 5,
    // entry 3 gets the bit worth 32 and entry 5 the bit worth 8.
    _ignore[l1] |= 1u << l2;
    _ignore[l2] |= 1u << l1;
  } else {
    _ignore[l1] &= ~(1u << l2);
    _ignore[l2] &= ~(1u << l1);
  }
  // Bullet asks the pair filter when two boxes begin to overlap, not again while they stay so.
  // Existing pairs would keep the old rule without the reinsertion this flag requests from the
  // next catch-up.
  _rulesChanged = true;
  _syncNeeded = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int l1, int l2) const {
  if (l1 < 0 || l1 > 31 || l2 < 0 || l2 > 31) return false;
  return (_ignore[l1] >> l2) & 1u;
}

// True if at least one layer of the first set may meet at least one of the second. With layers 0
// and 3 against layer 5, where 0 ignores 5 but 3 does not, the loop fails at 0 and succeeds at 3.
// An empty set on either side gives false.
bool PhysicsWorld::LayersCollide(uint32_t bits0, uint32_t bits1) const {
  for (int l = 0; l < 32; ++l)
    if (((bits0 >> l) & 1u) && (bits1 & ~_ignore[l])) return true;
  return false;
}

// Applies the rules in order: an object without an owner is let through, parts of one body never
// meet, two bodiless colliders never meet, a solid pair needs a dynamic side, and last the layers
// must agree.
bool PhysicsWorld::PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const {
  auto* own0 = static_cast<const ObjectOwner*>(o0->getUserPointer());
  auto* own1 = static_cast<const ObjectOwner*>(o1->getUserPointer());
  if (!own0 || !own1) return true;
  // A trigger that rides on a body has its own collision object, so its body is reached through
  // the collider. A static collider yields null here.
  const BodyEntry* b0 = own0->body ? own0->body : own0->collider->body;
  const BodyEntry* b1 = own1->body ? own1->body : own1->collider->body;
  if (b0 && b0 == b1) return false;
  if (!b0 && !b1) return false;
  bool trig0 = own0->collider && own0->collider->trigger();
  bool trig1 = own1->collider && own1->collider->trigger();
  // Kinematic bodies meet static colliders and each other only when a trigger is involved, because
  // neither side of such a solid pair can be pushed.
  if (!trig0 && !trig1) {
    bool dyn0 = b0 && !b0->kinematicInWorld;
    bool dyn1 = b1 && !b1->kinematicInWorld;
    if (!dyn0 && !dyn1) return false;
  }
  uint32_t bits0 = own0->body ? own0->body->layerBits : (1u << own0->collider->key.layer);
  uint32_t bits1 = own1->body ? own1->body->layerBits : (1u << own1->collider->key.layer);
  return LayersCollide(bits0, bits1);
}

ColliderEntry* PhysicsWorld::ColliderOf(const btCollisionObject* object, int index) const {
  auto* own = static_cast<const ObjectOwner*>(object->getUserPointer());
  if (!own) return nullptr;
  if (own->collider) return own->collider;
  if (!own->body) return nullptr;
  // Triggers are passed over since they are not children of the compound. An index that matches no
  // solid collider gives null, which callers must handle.
  for (ColliderEntry* c : own->body->colliders)
    if (!c->trigger() && c->childIndex == index) return c;
  return nullptr;
}

// ------------------------------------------------------------ registration

void PhysicsWorld::Register(Collider& col) {
  if (col._entry) return;
  auto entry = std::make_unique<ColliderEntry>();
  ColliderEntry& c = *entry;
  c.world = this;
  c.collider = &col;
  c.ref = Ref<Collider>(&col);
  c.id = col.GetInstanceID();
  // Numbers are handed out once and never reused, so sorting by them restores registration order
  // however the queue was filled.
  c.order = _nextOrder++;
  c.owner.collider = &c;
  c.kind = KindOf(col);
  col._entry = &c;
  _colliders.push_back(std::move(entry));
  RebuildShape(c, KeyOf(col, c.kind, col.transform().lossyScale()));
  ResolveBody(c, nullptr);
  col.transform().AddObserver(&c);
  // Queued by hand because the observer reports later changes only; the first sync then gives the
  // collider its pose.
  Queue(c);
}

void PhysicsWorld::Unregister(Collider& col) {
  ColliderEntry* c = col._entry;
  if (!c) return;
  col.transform().RemoveObserver(c);
  // The queue holds a raw pointer to the entry, which is freed at the end of this method.
  if (c->queued) std::erase(_queue, c);
  DetachCollider(*c);
  // The last step's pairs are found by instance id, and those naming this collider are dropped
  // along with it.
  std::erase_if(_previous,
                [id = c->id](const PairContacts& p) { return p.key.first == id || p.key.second == id; });
  col._entry = nullptr;
  std::erase_if(_colliders, [c](const std::unique_ptr<ColliderEntry>& e) { return e.get() == c; });
  _syncNeeded = true;
}

void PhysicsWorld::Register(Rigidbody& rb) {
  if (rb._entry) return;
  auto entry = std::make_unique<BodyEntry>();
  BodyEntry& b = *entry;
  b.world = this;
  b.rb = &rb;
  b.ref = Ref<Rigidbody>(&rb);
  b.id = rb.GetInstanceID();
  b.owner.body = &b;
  rb._entry = &b;
  _bodies.push_back(std::move(entry));
  b.compound = std::make_unique<btCompoundShape>();
  b.placeholder = std::make_unique<btSphereShape>(0.01f);
  btRigidBody::btRigidBodyConstructionInfo info(rb._mass, nullptr, b.compound.get());
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b.owner);
  b.body->setWorldTransform(FrameOf(rb.transform()));
  // Velocities kept in the component while it was out of the world are handed to the new body;
  // unregistering stores them there again.
  b.body->setLinearVelocity(ToBt(rb._velocity));
  b.body->setAngularVelocity(ToBt(rb._angularVelocity));
  // Colliders below that now have this as their nearest body move into it.
  for (auto& c : _colliders)
    if (c->collider->transform().IsChildOf(rb.transform())) {
      ResolveBody(*c, nullptr);
      Queue(*c);
    }
  RebuildBody(b);
  // A joint registered before this body may have been waiting for it, so those without a
  // constraint get another try.
  for (auto& j : _joints)
    if (!j->constraint) TryCreateConstraint(*j);
  rb.transform().AddObserver(&b);
  _syncNeeded = true;
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
  BodyEntry* b = rb._entry;
  if (!b) return;
  // Must be read before the Bullet body is freed, so that the motion survives a disable and a
  // later enable.
  rb._velocity = FromBt(b->body->getLinearVelocity());
  rb._angularVelocity = FromBt(b->body->getAngularVelocity());
  // A constraint may not outlive a body it refers to. The joint entry itself stays registered, and
  // later catch-ups try to build its constraint again.
  for (auto& j : _joints)
    if (j->a == b || j->b == b) ReleaseConstraint(*j);
  // Works on a copy, because finding a new body for a collider takes it out of the list being
  // walked.
  std::vector<ColliderEntry*> colliders = b->colliders;
  for (ColliderEntry* c : colliders) {
    // Names the departing body so the search can pass over it: its component is still in place and
    // its entry is not yet cleared.
    ResolveBody(*c, &rb);
    Queue(*c);
  }
  RemoveBodyFromWorld(*b);
  rb.transform().RemoveObserver(b);
  rb._entry = nullptr;
  std::erase_if(_bodies, [b](const std::unique_ptr<BodyEntry>& e) { return e.get() == b; });
  _syncNeeded = true;
}

void PhysicsWorld::Register(Joint& jt) {
  if (jt._entry) return;
  auto entry = std::make_unique<JointEntry>();
  JointEntry& j = *entry;
  j.world = this;
  j.joint = &jt;
  j.ref = Ref<Joint>(&jt);
  j.hadConnectedBody = static_cast<bool>(jt._connectedBody);
  jt._entry = &j;
  _joints.push_back(std::move(entry));
  // May leave the joint without a constraint, for instance when a body it needs is not registered
  // yet; each catch-up tries again.
  TryCreateConstraint(j);
  _syncNeeded = true;
}

void PhysicsWorld::Unregister(Joint& jt) {
  JointEntry* j = jt._entry;
  if (!j) return;
  ReleaseConstraint(*j);
  jt._entry = nullptr;
  std::erase_if(_joints, [j](const std::unique_ptr<JointEntry>& e) { return e.get() == j; });
  _syncNeeded = true;
}

// ------------------------------------------------------------------ step

void PhysicsWorld::Sync() {
  // Nothing moved or changed since the last sync (or step): the world is
  // where the scene is, whatever its size.
  if (_stepping || !_syncNeeded) return;
  // The step length has no effect here, as it is used only when stepping. Kinematic move targets
  // also stay pending until a real step.
  CatchUp(fixedDeltaTime(), false);
  // Queries find candidates by their broadphase boxes: bodies teleported here,
  // compounds whose children moved and bodies the last step integrated past
  // their boxes must be found where they are now. Static objects got theirs
  // when they were posed.
  UpdateBodyBoxes();
  // Colliders queued while catching up were not handled by this pass, so the flag stays up for
  // them.
  _syncNeeded = !_queue.empty();
}

void PhysicsWorld::CatchUp(float dt, bool stepping) {
  // The order matters: colliders settle their bodies and relative poses first, bodies then rebuild
  // and take their poses, joints need finished bodies, and own objects come last because they are
  // placed from the body poses and use the list SyncColliders leaves in _syncing.
  if (_rulesChanged) ReinsertAll();
  SyncColliders();
  SyncBodiesBeforeStep(dt, stepping);
  for (auto& j : _joints)
    if (!j->constraint) TryCreateConstraint(*j);
  SyncOwnObjects();
}

void PhysicsWorld::UpdateBodyBoxes() {
  // In the world's own order, as Bullet's update of every box goes.
  _boxes.clear();
  for (auto& b : _bodies)
    if (b->inWorld) _boxes.push_back(b.get());
  std::sort(_boxes.begin(), _boxes.end(), [](const BodyEntry* x, const BodyEntry* y) {
    return x->body->getWorldArrayIndex() < y->body->getWorldArrayIndex();
  });
  for (BodyEntry* b : _boxes) _dynamics->updateSingleAabb(b->body.get());
}

// Taking an object out discards its overlapping pairs, and adding it back makes Bullet ask the
// pair filter afresh under the current rules.
void PhysicsWorld::ReinsertAll() {
  _rulesChanged = false;
  for (auto& b : _bodies)
    if (b->inWorld) {
      RemoveBodyFromWorld(*b);
      AddBodyToWorld(*b);
    }
  for (auto& c : _colliders)
    if (c->object && c->inWorld) {
      _dynamics->removeCollisionObject(c->object.get());
      _dynamics->addCollisionObject(c->object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
}

void PhysicsWorld::Step(float dt) {
  // The second test stops a step from being started inside a running one.
  if (dt <= 0 || _stepping) return;
  CatchUp(dt, true);

  _stepping = true;
  // With zero as the substep limit Bullet advances by exactly dt in a single step, with no time
  // carried over and no interpolation between steps.
  _dynamics->stepSimulation(dt, 0, dt);
  _stepping = false;
  // Bodies moved past their boxes: the next query catches up.
  _syncNeeded = true;

  // Transforms are written before events are raised, so handlers see the poses this step produced.
  // Since _stepping is already off, a query made from a handler can sync.
  WriteBodiesAfterStep();
  CheckBrokenJoints();
  CollectContacts();
  RaiseEvents();
}

// ----------------------------------------------------------- transform sync

void PhysicsWorld::SyncColliders() {
  // Only the colliders that moved or changed, in the order a walk over every
  // collider would meet them (the order Bullet gets its objects in matters).
  _syncing.clear();
  // Swapping empties the queue before the work starts, so anything queued during the loop lands in
  // the next sync and does not disturb this one.
  _syncing.swap(_queue);
  std::sort(_syncing.begin(), _syncing.end(),
            [](const ColliderEntry* x, const ColliderEntry* y) { return x->order < y->order; });
  for (ColliderEntry* ce : _syncing) {
    ColliderEntry& c = *ce;
    c.queued = false;
    // Comes before anything reads c.body, because a changed parent chain may give the collider
    // another body.
    RefreshParent(c);
    const Transform& t = c.collider->transform();
    const Matrix4x4& m = t.localToWorldMatrix();
    const Matrix4x4* bm = c.body ? &c.body->rb->transform().localToWorldMatrix() : nullptr;
    // The body's matrix counts too: the relative pose depends on both, and a body can move while
    // its collider stays put in the world.
    const bool moved = !c.seenValid || !SameMatrix(m, c.seen) || (bm && !SameMatrix(*bm, c.seenBody));
    // The world scale is worked out again only after a move; otherwise the last one still holds.
    ShapeKey key = KeyOf(*c.collider, c.kind, moved ? t.lossyScale() : c.key.scale);
    bool rebuilt = false;
    if (!(key == c.key)) {
      rebuilt = true;
      bool triggerChanged = key.trigger != c.key.trigger;
      BodyEntry* body = c.body;
      // Solid colliders of a body are children of its compound, while triggers have an object of
      // their own. A switch between the two therefore leaves the body under the old kind and joins
      // it again under the new one.
      if (triggerChanged && body) {
        DetachCollider(c);
        RebuildShape(c, key);
        AttachCollider(c, body);
      } else {
        RebuildShape(c, key);
        if (!c.object && (!c.body || c.trigger())) AddOwnObject(c);
      }
    }
    if (c.body && (moved || rebuilt)) {
      // The collider's pose seen from the body. With no rotation, a body at x = 10 and a collider
      // at x = 12 give 2.
      btTransform rel = FrameOf(c.body->rb->transform()).inverse() * ColliderFrame(c);
      if (!NearlySame(rel, c.relPose)) {
        c.relPose = rel;
        // A dirty body is skipped, since its rebuild follows in SyncBodiesBeforeStep.
        if (!c.trigger() && c.childIndex >= 0 && !c.body->dirty) {
          btTransform child = rel;
          // The compound's origin is the centre of mass, not the transform's origin. A relative x
          // of 2 with the centre at 0.5 puts the child at 1.5.
          child.setOrigin(rel.getOrigin() - c.body->com);
          c.body->compound->updateChildTransform(c.childIndex, child, true);
        }
      }
    }
    if (moved || rebuilt) c.poseDirty = true;
    c.seen = c.collider->transform().localToWorldMatrix();
    if (c.body) c.seenBody = c.body->rb->transform().localToWorldMatrix();
    c.seenValid = true;
  }
}

void PhysicsWorld::SyncBodiesBeforeStep(float dt, bool stepping) {
  for (auto& be : _bodies) {
    BodyEntry& b = *be;
    Rigidbody& rb = *b.rb;
    // A body whose kinematic setting differs from the one it has in the world is rebuilt before
    // its pose is looked at, so the branches below work on the right kind.
    if (b.dirty || b.kinematicInWorld != rb._isKinematic) RebuildBody(b);
    btRigidBody& body = *b.body;
    const Transform& t = rb.transform();
    const Vector3 p = t.position();
    const Quaternion q = t.rotation();
    if (!rb._isKinematic) {
      // The written pose is the last one the physics and the transform agreed on, so a difference
      // means something else moved the object.
      if (!b.hasWritten || !Same(p, b.writtenPos) || !Same(q, b.writtenRot)) {
        // Moved from outside the physics (or new): teleport.
        btTransform w(ToBt(q), ToBt(p));
        // Bullet places a body by its centre of mass. An unrotated object at (5, 0, 0) with its
        // centre at (0, 1, 0) goes in at (5, 1, 0).
        w.setOrigin(w * b.com);
        body.setWorldTransform(w);
        body.setInterpolationWorldTransform(w);
        body.activate(true);
        b.writtenPos = p;
        b.writtenRot = q;
        b.hasWritten = true;
      }
      if (stepping) {
        ApplyDamping(body, rb._drag, rb._angularDrag, dt);
        // Taken before the solver changes it, as the velocity after the step already contains the
        // response to contacts.
        b.preStepVelocity = body.getLinearVelocity();
      }
    } else {
      btTransform frame(ToBt(q), ToBt(p));
      if (!b.hasWritten || !Same(p, b.writtenPos) || !Same(q, b.writtenRot)) {
        btTransform w = frame;
        w.setOrigin(frame * b.com);
        body.setWorldTransform(w);
        // Bullet derives a kinematic body's velocity from the gap between this pose and the world
        // pose. Setting both makes a teleport carry no speed.
        body.setInterpolationWorldTransform(w);
        b.writtenPos = p;
        b.writtenRot = q;
        b.hasWritten = true;
      }
      if (stepping && (b.hasMovePos || b.hasMoveRot)) {
        // Starts from the present frame, so a move of position alone keeps the rotation and the
        // reverse.
        btTransform target = b.Frame();
        if (b.hasMovePos) target.setOrigin(ToBt(b.movePos));
        if (b.hasMoveRot) target.setRotation(ToBt(b.moveRot.normalized()));
        // Only the pose moves: Bullet derives the velocity over the step from
        // the old pose, so pushed and jointed bodies follow properly.
        btTransform w = target;
        w.setOrigin(target * b.com);
        // The interpolation pose is left behind on purpose here, unlike in the teleport above; the
        // distance between the two becomes the velocity.
        body.setWorldTransform(w);
        b.hasMovePos = b.hasMoveRot = false;
        b.moved = true;
      }
      // Going from x = 1 to x = 1.1 in 0.02 s gives 5 units per second. A body that was not moved
      // has equal poses and gets zero.
      if (stepping) b.preStepVelocity = (body.getWorldTransform().getOrigin() -
                                         body.getInterpolationWorldTransform().getOrigin()) /
                                        std::max(dt, 1e-6f);
    }
  }
}

void PhysicsWorld::SyncOwnObjects() {
  // The static colliders just synced, and every own object that rides on a
  // body, in registration order.
  _posing.clear();
  // Static colliders come from the synced list alone, while those on bodies are all gathered,
  // because a simulated body can move without its colliders being queued.
  for (ColliderEntry* c : _syncing)
    if (!c->body) _posing.push_back(c);
  for (auto& b : _bodies)
    for (ColliderEntry* c : b->colliders)
      if (c->object) _posing.push_back(c);
  std::sort(_posing.begin(), _posing.end(),
            [](const ColliderEntry* x, const ColliderEntry* y) { return x->order < y->order; });
  _posing.erase(std::unique(_posing.begin(), _posing.end()), _posing.end());
  _syncing.clear();
  for (ColliderEntry* ce : _posing) {
    ColliderEntry& c = *ce;
    if (!c.object || !c.inWorld) continue;
    if (!c.body && !c.poseDirty && c.hasPose) continue;  // a static collider that did not move
    c.poseDirty = false;
    // Chains the body's frame with the stored relative pose; a static collider takes its pose
    // straight from its transform.
    btTransform pose = c.body ? c.body->Frame() * c.relPose : ColliderFrame(c);
    if (c.body && c.body->kinematicInWorld && c.body->moved) {
      // Triggers of a kinematic body sit where the body is going this step.
      btTransform w = c.body->body->getWorldTransform();
      // Undoes the centre-of-mass offset: a body held at (5, 1, 0) with its centre at (0, 1, 0)
      // gives back the frame origin (5, 0, 0).
      w.setOrigin(w * (-c.body->com));
      pose = w * c.relPose;
    }
    // An unchanged pose costs no box update, which matters for triggers on resting bodies as they
    // come through here on each pass.
    if (!c.hasPose || !Same(pose, c.lastPose)) {
      c.object->setWorldTransform(pose);
      c.lastPose = pose;
      c.hasPose = true;
      _dynamics->updateSingleAabb(c.object.get());
    }
  }
}

void PhysicsWorld::WriteBodiesAfterStep() {
  // Parents first, so a child body's pose is not moved again by its parent's.
  std::vector<std::pair<int, BodyEntry*>> order;
  order.reserve(_bodies.size());
  for (auto& b : _bodies) {
    // A kinematic body follows its transform, so there is something to write back only after a
    // move reached by this step.
    if (b->kinematicInWorld && !b->moved) continue;
    int depth = 0;
    for (const Transform* t = b->rb->transform().parent(); t; t = t->parent()) ++depth;
    order.emplace_back(depth, b.get());
  }
  // Bodies at the same depth keep their registration order, which makes the writes repeatable.
  std::stable_sort(order.begin(), order.end(), [](auto& x, auto& y) { return x.first < y.first; });
  for (auto& [depth, b] : order) {
    b->moved = false;
    Transform& t = b->rb->transform();
    // Asleep and not carried off by a parent body: nothing to write.
    if (!b->kinematicInWorld && !b->body->isActive() && b->hasWritten && Same(t.position(), b->writtenPos) &&
        Same(t.rotation(), b->writtenRot))
      continue;
    btTransform f = b->Frame();
    t.SetPositionAndRotation(FromBt(f.getOrigin()), FromBt(f.getRotation()));
    // Read back from the transform instead of taken from the frame, since passing through parent
    // spaces can round the values. The next sync compares against these and would otherwise risk
    // taking this write for a move from outside.
    b->writtenPos = t.position();
    b->writtenRot = t.rotation();
    b->hasWritten = true;
  }
}

}  // namespace zr::detail
