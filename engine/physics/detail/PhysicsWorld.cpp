#include "engine/physics/detail/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace zr::detail {
namespace {

constexpr float kMaxRayLength = 10000.f;
constexpr float kMinMass = 1e-4f;

// Which engine has which world. The engine's fixed-step hook owns the world;
// this only remembers it, so a world never outlives its engine.
struct WorldSlot {
  const Engine* engine;
  std::weak_ptr<PhysicsWorld> world;
};
std::vector<WorldSlot>& Slots() {
  static std::vector<WorldSlot> slots;
  return slots;
}

bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
bool Same(const btTransform& a, const btTransform& b) { return a == b; }

uintptr_t AncestryOf(const Transform& t) {
  uintptr_t h = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) h = h * 31 + reinterpret_cast<uintptr_t>(p);
  return h;
}

btTransform FrameOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

int KindOf(const Collider& c) {
  if (dynamic_cast<const BoxCollider*>(&c)) return 0;
  if (dynamic_cast<const SphereCollider*>(&c)) return 1;
  if (dynamic_cast<const CapsuleCollider*>(&c)) return 2;
  if (dynamic_cast<const MeshCollider*>(&c)) return 3;
  return -1;
}

// The collider's centre offset (already scaled), in its transform's frame.
Vector3 CenterOf(const Collider& c, int kind, const Vector3& scale) {
  switch (kind) {
    case 0: return Vector3::Scale(static_cast<const BoxCollider&>(c).center(), scale);
    case 1: return Vector3::Scale(static_cast<const SphereCollider&>(c).center(), scale);
    case 2: return Vector3::Scale(static_cast<const CapsuleCollider&>(c).center(), scale);
    default: return {};
  }
}

btTransform ColliderFrame(const ColliderEntry& e) {
  btTransform f = FrameOf(e.collider->transform());
  f.setOrigin(f * ToBt(CenterOf(*e.collider, e.kind, e.key.scale)));
  return f;
}

ShapeKey KeyOf(const Collider& c, int kind, const Vector3& scale) {
  ShapeKey k;
  k.kind = kind;
  k.scale = scale;
  k.trigger = c.isTrigger();
  // A layer outside the table (NameToLayer's -1 passed on) counts as Default.
  const int layer = c.sceneObject().layer();
  k.layer = layer >= 0 && layer < Layers::Count ? layer : Layers::Default;
  switch (kind) {
    case 0: k.size = static_cast<const BoxCollider&>(c).size(); break;
    case 1: k.radius = static_cast<const SphereCollider&>(c).radius(); break;
    case 2: {
      auto& p = static_cast<const CapsuleCollider&>(c);
      k.radius = p.radius();
      k.height = p.height();
      k.direction = p.direction();
      break;
    }
    case 3: {
      auto& m = static_cast<const MeshCollider&>(c);
      k.convex = m.convex();
      k.meshSize = m.vertices().size() * 131 + m.triangles().size();
      k.primitive = m.primitive();
      break;
    }
    default: break;
  }
  k.center = CenterOf(c, kind, {1, 1, 1});
  return k;
}

bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i)
    if (a.m[i] != b.m[i]) return false;
  return true;
}

// Relative poses recomputed from moving world poses carry float noise; only
// a real change should touch the compound.
bool NearlySame(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
  for (int r = 0; r < 3; ++r)
    if ((a.getBasis()[r] - b.getBasis()[r]).length2() > 1e-10f) return false;
  return true;
}

float ShapeVolume(const btCollisionShape& s) {
  btVector3 lo, hi;
  s.getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 d = hi - lo;
  if (s.getShapeType() == SPHERE_SHAPE_PROXYTYPE) return 0.5236f * d.x() * d.y() * d.z();
  return std::max(1e-6f, d.x() * d.y() * d.z());
}

void ApplyDamping(btRigidBody& body, float drag, float angularDrag, float dt) {
  // The engine's drag scales velocity by 1 / (1 + dt * drag) each step; Bullet
  // scales by (1 - damping)^dt.
  auto convert = [dt](float d) {
    if (d <= 0 || dt <= 0) return 0.f;
    return std::clamp(1.f - std::pow(1.f + dt * d, -1.f / dt), 0.f, 1.f);
  };
  body.setDamping(convert(drag), convert(angularDrag));
}

// Pair filter: the engine's rules for which colliders meet at all.
struct Filter final : btOverlapFilterCallback {
  explicit Filter(PhysicsWorld& w) : world(w) {}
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
    btCollisionDispatcher::dispatchAllCollisionPairs(cache, info, dispatcher);
    for (int i = 0; i < getNumManifolds(); ++i) {
      btPersistentManifold* m = getManifoldByIndexInternal(i);
      auto* own0 = static_cast<ObjectOwner*>(m->getBody0()->getUserPointer());
      auto* own1 = static_cast<ObjectOwner*>(m->getBody1()->getUserPointer());
      if (!own0 || !own1) continue;
      bool mixed = (own0->body && own0->body->mixedLayers) || (own1->body && own1->body->mixedLayers);
      if (!mixed) continue;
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

bool ShapeKey::operator==(const ShapeKey& o) const {
  return kind == o.kind && Same(center, o.center) && Same(size, o.size) && Same(scale, o.scale) &&
         radius == o.radius && height == o.height && direction == o.direction && convex == o.convex &&
         meshSize == o.meshSize && primitive == o.primitive && trigger == o.trigger && layer == o.layer;
}

btTransform BodyEntry::Frame() const {
  btTransform t = body->getWorldTransform();
  t.setOrigin(t * (-com));
  return t;
}

// ------------------------------------------------------------------ world

PhysicsWorld::PhysicsWorld() {
  _config = std::make_unique<btDefaultCollisionConfiguration>();
  // Several contact points per step for resting shapes (a capsule lying on a
  // box), so bodies come to rest instead of rocking between single points.
  _config->setConvexConvexMultipointIterations(3, 3);
  _config->setPlaneConvexMultipointIterations(3, 3);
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

PhysicsWorld::~PhysicsWorld() {
  for (auto& j : _joints) {
    ReleaseConstraint(*j);
    if (j->ref) j->joint->_entry = nullptr;
  }
  for (auto& c : _colliders) {
    RemoveOwnObject(*c);
    if (c->ref) c->collider->_entry = nullptr;
  }
  for (auto& b : _bodies) {
    RemoveBodyFromWorld(*b);
    if (b->ref) b->rb->_entry = nullptr;
  }
}

PhysicsWorld* PhysicsWorld::Existing() {
  const Engine* engine = Engine::TryCurrent();
  if (!engine) return nullptr;
  for (auto& s : Slots())
    if (s.engine == engine)
      if (auto w = s.world.lock()) return w.get();
  return nullptr;
}

PhysicsWorld* PhysicsWorld::ForCurrentEngine() {
  if (PhysicsWorld* w = Existing()) return w;
  Engine* engine = Engine::TryCurrent();
  if (!engine || engine->isShuttingDown()) return nullptr;
  auto& slots = Slots();
  std::erase_if(slots, [engine](const WorldSlot& s) { return s.engine == engine || s.world.expired(); });
  auto world = std::make_shared<PhysicsWorld>();
  engine->AddHook(FramePhase::FixedStep, [world, engine] { world->Step(engine->clock().fixedDeltaTime); });
  slots.push_back({engine, world});
  return world.get();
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
  if (GetIgnoreLayerCollision(l1, l2) == ignore) return;
  if (ignore) {
    _ignore[l1] |= 1u << l2;
    _ignore[l2] |= 1u << l1;
  } else {
    _ignore[l1] &= ~(1u << l2);
    _ignore[l2] &= ~(1u << l1);
  }
  _rulesChanged = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int l1, int l2) const {
  if (l1 < 0 || l1 > 31 || l2 < 0 || l2 > 31) return false;
  return (_ignore[l1] >> l2) & 1u;
}

bool PhysicsWorld::LayersCollide(uint32_t bits0, uint32_t bits1) const {
  for (int l = 0; l < 32; ++l)
    if (((bits0 >> l) & 1u) && (bits1 & ~_ignore[l])) return true;
  return false;
}

bool PhysicsWorld::PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const {
  auto* own0 = static_cast<const ObjectOwner*>(o0->getUserPointer());
  auto* own1 = static_cast<const ObjectOwner*>(o1->getUserPointer());
  if (!own0 || !own1) return true;
  const BodyEntry* b0 = own0->body ? own0->body : own0->collider->body;
  const BodyEntry* b1 = own1->body ? own1->body : own1->collider->body;
  if (b0 && b0 == b1) return false;
  if (!b0 && !b1) return false;
  bool trig0 = own0->collider && own0->collider->trigger();
  bool trig1 = own1->collider && own1->collider->trigger();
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
  c.owner.collider = &c;
  c.kind = KindOf(col);
  col._entry = &c;
  _colliders.push_back(std::move(entry));
  RebuildShape(c, KeyOf(col, c.kind, col.transform().lossyScale()));
  ResolveBody(c, nullptr);
}

void PhysicsWorld::Unregister(Collider& col) {
  ColliderEntry* c = col._entry;
  if (!c) return;
  DetachCollider(*c);
  for (auto it = _previous.begin(); it != _previous.end();)
    it = (it->first.first == c->id || it->first.second == c->id) ? _previous.erase(it) : std::next(it);
  col._entry = nullptr;
  std::erase_if(_colliders, [c](const std::unique_ptr<ColliderEntry>& e) { return e.get() == c; });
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
  b.body->setLinearVelocity(ToBt(rb._velocity));
  b.body->setAngularVelocity(ToBt(rb._angularVelocity));
  // Colliders below that now have this as their nearest body move into it.
  for (auto& c : _colliders)
    if (c->collider->transform().IsChildOf(rb.transform())) ResolveBody(*c, nullptr);
  RebuildBody(b);
  for (auto& j : _joints)
    if (!j->constraint) TryCreateConstraint(*j);
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
  BodyEntry* b = rb._entry;
  if (!b) return;
  rb._velocity = FromBt(b->body->getLinearVelocity());
  rb._angularVelocity = FromBt(b->body->getAngularVelocity());
  for (auto& j : _joints)
    if (j->a == b || j->b == b) ReleaseConstraint(*j);
  std::vector<ColliderEntry*> colliders = b->colliders;
  for (ColliderEntry* c : colliders) ResolveBody(*c, &rb);
  RemoveBodyFromWorld(*b);
  rb._entry = nullptr;
  std::erase_if(_bodies, [b](const std::unique_ptr<BodyEntry>& e) { return e.get() == b; });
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
  TryCreateConstraint(j);
}

void PhysicsWorld::Unregister(Joint& jt) {
  JointEntry* j = jt._entry;
  if (!j) return;
  ReleaseConstraint(*j);
  jt._entry = nullptr;
  std::erase_if(_joints, [j](const std::unique_ptr<JointEntry>& e) { return e.get() == j; });
}

// ------------------------------------------------------------- colliders

void PhysicsWorld::RefreshParent(ColliderEntry& c) {
  if (AncestryOf(c.collider->transform()) != c.ancestry) ResolveBody(c, nullptr);
}

void PhysicsWorld::ResolveBody(ColliderEntry& c, const Rigidbody* leaving) {
  c.ancestry = AncestryOf(c.collider->transform());
  BodyEntry* found = nullptr;
  for (const Transform* t = &c.collider->transform(); t && !found; t = t->parent())
    for (auto& comp : t->sceneObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb != leaving && rb->_entry) {
        found = rb->_entry;
        break;
      }
  if (found == c.body && (c.body || c.inWorld)) return;
  DetachCollider(c);
  AttachCollider(c, found);
}

void PhysicsWorld::AttachCollider(ColliderEntry& c, BodyEntry* body) {
  c.body = body;
  // A concave mesh is a hull on a body and a triangle mesh when static.
  if (c.key.kind == 3 && !c.key.convex && (body ? c.mesh != nullptr : c.mesh == nullptr)) RebuildShape(c, c.key);
  if (body) {
    body->colliders.push_back(&c);
    body->dirty = true;
    if (c.trigger()) AddOwnObject(c);
  } else {
    AddOwnObject(c);
  }
}

void PhysicsWorld::DetachCollider(ColliderEntry& c) {
  RemoveOwnObject(c);
  if (c.body) {
    std::erase(c.body->colliders, &c);
    c.body->dirty = true;
    c.childIndex = -1;
    c.body = nullptr;
  }
}

void PhysicsWorld::AddOwnObject(ColliderEntry& c) {
  RemoveOwnObject(c);
  if (!c.shape) return;
  c.object = std::make_unique<btCollisionObject>();
  c.object->setCollisionShape(c.shape.get());
  c.object->setUserPointer(&c.owner);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c.object->setCollisionFlags(flags);
  if (c.trigger()) c.object->setActivationState(DISABLE_DEACTIVATION);
  btTransform pose = ColliderFrame(c);
  if (c.body) {
    c.relPose = FrameOf(c.body->rb->transform()).inverse() * pose;
    pose = c.body->Frame() * c.relPose;
  }
  c.object->setWorldTransform(pose);
  c.lastPose = pose;
  c.hasPose = true;
  _dynamics->addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  c.inWorld = true;
}

void PhysicsWorld::RemoveOwnObject(ColliderEntry& c) {
  if (c.object) {
    if (c.inWorld) _dynamics->removeCollisionObject(c.object.get());
    c.object.reset();
  }
  c.inWorld = false;
}

void PhysicsWorld::RebuildShape(ColliderEntry& c, const ShapeKey& key) {
  bool hadObject = c.object != nullptr;
  RemoveOwnObject(c);
  if (int layer = c.collider->sceneObject().layer(); layer != key.layer)
    Log::Warning("Collider on \"" + c.collider->sceneObject().name() + "\": layer " + std::to_string(layer) +
                 " is outside 0..31; it counts as Default");
  c.key = key;
  c.shape.reset();
  c.mesh.reset();
  const Vector3 s = Abs(key.scale);
  auto maxOf = [](float a, float b) { return std::max(a, b); };
  switch (key.kind) {
    case 0: {
      Vector3 half = Abs(Vector3::Scale(key.size, s)) * 0.5f;
      half = Vector3::Max(half, {1e-4f, 1e-4f, 1e-4f});
      c.shape = std::make_unique<btBoxShape>(ToBt(half));
      break;
    }
    case 1: {
      float r = std::fabs(key.radius) * maxOf(s.x, maxOf(s.y, s.z));
      c.shape = std::make_unique<btSphereShape>(std::max(r, 1e-4f));
      break;
    }
    case 2: {
      int axis = (key.direction == 0 || key.direction == 2) ? key.direction : 1;
      float along = s[axis];
      float across = axis == 0 ? maxOf(s.y, s.z) : (axis == 1 ? maxOf(s.x, s.z) : maxOf(s.x, s.y));
      float r = std::max(std::fabs(key.radius) * across, 1e-4f);
      float cyl = std::max(0.f, std::fabs(key.height) * along - 2 * r);
      if (axis == 0) c.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (axis == 2) c.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
      else c.shape = std::make_unique<btCapsuleShape>(r, cyl);
      break;
    }
    case 3: {
      auto* mc = static_cast<MeshCollider*>(c.collider);
      std::vector<Vector3> verts;
      std::vector<int> tris;
      mc->GetTriangles(verts, tris);
      if (verts.empty()) {
        Log::Warning("MeshCollider on \"" + mc->sceneObject().name() + "\" has no triangles; it stays out of the world");
        break;
      }
      // A concave mesh can only be static; on a body its hull stands in.
      bool hull = key.convex || c.body != nullptr;
      if (hull) {
        auto shape = std::make_unique<btConvexHullShape>();
        for (const Vector3& v : verts) shape->addPoint(ToBt(Vector3::Scale(v, key.scale)), false);
        shape->recalcLocalAabb();
        shape->setMargin(0.01f);
        c.shape = std::move(shape);
      } else {
        c.mesh = std::make_unique<btTriangleMesh>();
        int count = 0;
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
          int i0 = tris[i], i1 = tris[i + 1], i2 = tris[i + 2];
          int n = static_cast<int>(verts.size());
          if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) continue;
          c.mesh->addTriangle(ToBt(Vector3::Scale(verts[size_t(i0)], key.scale)),
                              ToBt(Vector3::Scale(verts[size_t(i1)], key.scale)),
                              ToBt(Vector3::Scale(verts[size_t(i2)], key.scale)));
          ++count;
        }
        if (count == 0) {
          Log::Warning("MeshCollider on \"" + mc->sceneObject().name() + "\" has no valid triangles");
          c.mesh.reset();
          break;
        }
        c.shape = std::make_unique<btBvhTriangleMeshShape>(c.mesh.get(), true);
      }
      break;
    }
    default: break;
  }
  if (c.body) c.body->dirty = true;
  if (hadObject && (!c.body || c.trigger())) AddOwnObject(c);
}

void PhysicsWorld::SyncColliders() {
  for (auto& ce : _colliders) {
    ColliderEntry& c = *ce;
    RefreshParent(c);
    const Transform& t = c.collider->transform();
    const Matrix4x4& m = t.localToWorldMatrix();
    const Matrix4x4* bm = c.body ? &c.body->rb->transform().localToWorldMatrix() : nullptr;
    const bool moved = !c.seenValid || !SameMatrix(m, c.seen) || (bm && !SameMatrix(*bm, c.seenBody));
    ShapeKey key = KeyOf(*c.collider, c.kind, moved ? t.lossyScale() : c.key.scale);
    bool rebuilt = false;
    if (!(key == c.key)) {
      rebuilt = true;
      bool triggerChanged = key.trigger != c.key.trigger;
      BodyEntry* body = c.body;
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
      btTransform rel = FrameOf(c.body->rb->transform()).inverse() * ColliderFrame(c);
      if (!NearlySame(rel, c.relPose)) {
        c.relPose = rel;
        if (!c.trigger() && c.childIndex >= 0 && !c.body->dirty) {
          btTransform child = rel;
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
  float mass = std::max(rb._mass, kMinMass);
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

void PhysicsWorld::SyncBodiesBeforeStep(float dt, bool stepping) {
  for (auto& be : _bodies) {
    BodyEntry& b = *be;
    Rigidbody& rb = *b.rb;
    if (b.dirty || b.kinematicInWorld != rb._isKinematic) RebuildBody(b);
    btRigidBody& body = *b.body;
    const Transform& t = rb.transform();
    const Vector3 p = t.position();
    const Quaternion q = t.rotation();
    if (!rb._isKinematic) {
      if (!b.hasWritten || !Same(p, b.writtenPos) || !Same(q, b.writtenRot)) {
        // Moved from outside the physics (or new): teleport.
        btTransform w(ToBt(q), ToBt(p));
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
        b.preStepVelocity = body.getLinearVelocity();
      }
    } else {
      btTransform frame(ToBt(q), ToBt(p));
      if (!b.hasWritten || !Same(p, b.writtenPos) || !Same(q, b.writtenRot)) {
        btTransform w = frame;
        w.setOrigin(frame * b.com);
        body.setWorldTransform(w);
        body.setInterpolationWorldTransform(w);
        b.writtenPos = p;
        b.writtenRot = q;
        b.hasWritten = true;
      }
      if (stepping && (b.hasMovePos || b.hasMoveRot)) {
        btTransform target = b.Frame();
        if (b.hasMovePos) target.setOrigin(ToBt(b.movePos));
        if (b.hasMoveRot) target.setRotation(ToBt(b.moveRot.normalized()));
        // Only the pose moves: Bullet derives the velocity over the step from
        // the old pose, so pushed and jointed bodies follow properly.
        btTransform w = target;
        w.setOrigin(target * b.com);
        body.setWorldTransform(w);
        b.hasMovePos = b.hasMoveRot = false;
        b.moved = true;
      }
      if (stepping) b.preStepVelocity = (body.getWorldTransform().getOrigin() -
                                         body.getInterpolationWorldTransform().getOrigin()) /
                                        std::max(dt, 1e-6f);
    }
  }
}

void PhysicsWorld::SyncOwnObjects() {
  for (auto& ce : _colliders) {
    ColliderEntry& c = *ce;
    if (!c.object || !c.inWorld) continue;
    if (!c.body && !c.poseDirty && c.hasPose) continue;  // a static collider that did not move
    c.poseDirty = false;
    btTransform pose = c.body ? c.body->Frame() * c.relPose : ColliderFrame(c);
    if (c.body && c.body->kinematicInWorld && c.body->moved) {
      // Triggers of a kinematic body sit where the body is going this step.
      btTransform w = c.body->body->getWorldTransform();
      w.setOrigin(w * (-c.body->com));
      pose = w * c.relPose;
    }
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
    if (b->kinematicInWorld && !b->moved) continue;
    int depth = 0;
    for (const Transform* t = b->rb->transform().parent(); t; t = t->parent()) ++depth;
    order.emplace_back(depth, b.get());
  }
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
    b->writtenPos = t.position();
    b->writtenRot = t.rotation();
    b->hasWritten = true;
  }
}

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

// ------------------------------------------------------------------ step

void PhysicsWorld::Sync() {
  if (_stepping) return;
  if (_rulesChanged) ReinsertAll();
  SyncColliders();
  SyncBodiesBeforeStep(fixedDeltaTime(), false);
  for (auto& j : _joints)
    if (!j->constraint) TryCreateConstraint(*j);
  SyncOwnObjects();
  // Queries find candidates by their broadphase boxes: bodies teleported here,
  // compounds whose children moved and bodies the last step integrated past
  // their boxes must be found where they are now.
  _dynamics->updateAabbs();
}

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
  if (dt <= 0 || _stepping) return;
  if (_rulesChanged) ReinsertAll();
  SyncColliders();
  SyncBodiesBeforeStep(dt, true);
  for (auto& j : _joints)
    if (!j->constraint) TryCreateConstraint(*j);
  SyncOwnObjects();

  _stepping = true;
  _dynamics->stepSimulation(dt, 0, dt);
  _stepping = false;

  WriteBodiesAfterStep();
  CheckBrokenJoints();
  std::map<std::pair<int, int>, PairContacts> current;
  CollectContacts(current);
  RaiseEvents(current);
}

// -------------------------------------------------------------- contacts

void PhysicsWorld::CollectContacts(std::map<std::pair<int, int>, PairContacts>& out) {
  for (int i = 0; i < _dispatcher->getNumManifolds(); ++i) {
    btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      ColliderEntry* c0 = ColliderOf(m->getBody0(), pt.m_index0);
      ColliderEntry* c1 = ColliderOf(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      bool trigger = c0->trigger() || c1->trigger();
      if (trigger && pt.getDistance() > 0) continue;  // near but not overlapping
      bool flip = c0->id > c1->id;
      auto key = flip ? std::make_pair(c1->id, c0->id) : std::make_pair(c0->id, c1->id);
      auto [it, fresh] = out.try_emplace(key);
      PairContacts& pc = it->second;
      if (fresh) {
        pc.a = flip ? c1->ref : c0->ref;
        pc.b = flip ? c0->ref : c1->ref;
        pc.trigger = trigger;
        ColliderEntry* ea = flip ? c1 : c0;
        ColliderEntry* eb = flip ? c0 : c1;
        pc.velocityA = ea->body ? FromBt(ea->body->preStepVelocity) : Vector3::zero;
        pc.velocityB = eb->body ? FromBt(eb->body->preStepVelocity) : Vector3::zero;
      }
      if (trigger) continue;
      ContactPoint cp;
      cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      // Bullet's normal points from body 1 towards body 0.
      Vector3 n = FromBt(pt.m_normalWorldOnB);
      cp.normal = flip ? -n : n;
      cp.separation = pt.getDistance();
      cp.thisCollider = pc.a;
      cp.otherCollider = pc.b;
      pc.points.push_back(std::move(cp));
    }
  }
}

namespace {

enum class Phase { Enter, Stay, Exit };

// Handlers of T on the collider's object and, for a child collider, on its body's object.
template <class T>
std::vector<Ref<T>> HandlersOf(Collider& c) {
  std::vector<Ref<T>> out;
  auto add = [&out](SceneObject& o) {
    for (auto& comp : o.components())
      if (T* h = dynamic_cast<T*>(comp.get())) out.emplace_back(comp.get(), h);
  };
  add(c.sceneObject());
  if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->sceneObject() != &c.sceneObject()) add(rb->sceneObject());
  return out;
}

bool Deliverable(const Ref<ICollisionHandler>& h) {
  auto* comp = dynamic_cast<Component*>(h.get());
  return comp && comp->isActiveAndEnabled();
}
bool Deliverable(const Ref<ITriggerHandler>& h) {
  auto* comp = dynamic_cast<Component*>(h.get());
  return comp && comp->isActiveAndEnabled();
}

Collision SideOf(const PairContacts& pc, bool sideA) {
  Collision c;
  c.collider = sideA ? pc.b : pc.a;
  if (Collider* other = c.collider.get()) c.rigidbody = Ref<Rigidbody>(other->attachedRigidbody());
  c.relativeVelocity = sideA ? pc.velocityB - pc.velocityA : pc.velocityA - pc.velocityB;
  c.contacts = pc.points;
  if (!sideA)
    for (auto& p : c.contacts) {
      p.normal = -p.normal;
      std::swap(p.thisCollider, p.otherCollider);
    }
  return c;
}

void Deliver(const PairContacts& pc, Phase phase) {
  for (int side = 0; side < 2; ++side) {
    const Ref<Collider>& self = side == 0 ? pc.a : pc.b;
    const Ref<Collider>& other = side == 0 ? pc.b : pc.a;
    if (!self || !other) return;
    if (pc.trigger) {
      for (auto& h : HandlersOf<ITriggerHandler>(*self)) {
        if (!self || !other) return;
        if (!Deliverable(h)) continue;
        switch (phase) {
          case Phase::Enter: h->OnTriggerEnter(*other); break;
          case Phase::Stay: h->OnTriggerStay(*other); break;
          case Phase::Exit: h->OnTriggerExit(*other); break;
        }
      }
    } else {
      auto handlers = HandlersOf<ICollisionHandler>(*self);
      if (handlers.empty()) continue;
      Collision collision = SideOf(pc, side == 0);
      for (auto& h : handlers) {
        if (!self || !other) return;
        if (!Deliverable(h)) continue;
        switch (phase) {
          case Phase::Enter: h->OnCollisionEnter(collision); break;
          case Phase::Stay: h->OnCollisionStay(collision); break;
          case Phase::Exit: h->OnCollisionExit(collision); break;
        }
      }
    }
  }
}

}  // namespace

void PhysicsWorld::RaiseEvents(std::map<std::pair<int, int>, PairContacts>& current) {
  struct Event {
    PairContacts pair;
    Phase phase;
  };
  std::vector<Event> events;
  for (auto& [key, pc] : current) {
    auto was = _previous.find(key);
    events.push_back({pc, was != _previous.end() && was->second.trigger == pc.trigger ? Phase::Stay : Phase::Enter});
  }
  for (auto& [key, pc] : _previous) {
    // Gone, or turned from a collision into a trigger overlap (or back): the old kind ends.
    auto now = current.find(key);
    if (now != current.end() && now->second.trigger == pc.trigger) continue;
    Collider* a = pc.a.get();
    Collider* b = pc.b.get();
    if (!a || !b || !a->_entry || !b->_entry) continue;
    PairContacts gone = pc;
    gone.points.clear();
    events.push_back({std::move(gone), Phase::Exit});
  }
  _previous.swap(current);
  // Unity-like order: triggers first, then collisions; enter, stay, exit.
  auto rank = [](const Event& e) { return (e.pair.trigger ? 0 : 3) + static_cast<int>(e.phase); };
  std::stable_sort(events.begin(), events.end(), [&](const Event& x, const Event& y) { return rank(x) < rank(y); });
  for (auto& e : events) Deliver(e.pair, e.phase);
}

// --------------------------------------------------------------- queries

Bounds PhysicsWorld::ColliderBounds(const ColliderEntry& c) const {
  if (!c.shape) return Bounds(c.collider->transform().position(), Vector3::zero);
  btTransform pose;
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
    if (own->collider) return (triggers || !own->collider->trigger()) && mask.Contains(own->collider->key.layer);
    return (own->body->layerBits & mask.value) != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* c = world.ColliderOf(r.m_collisionObject, index);
    if (!c || !mask.Contains(c->key.layer) || (c->trigger() && !triggers)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    auto it = std::find_if(hits.begin(), hits.end(), [c](const Hit& h) { return h.collider == c; });
    if (it == hits.end()) hits.push_back({c, r.m_hitFraction, n});
    else if (r.m_hitFraction < it->fraction) *it = {c, r.m_hitFraction, n};
    m_collisionObject = r.m_collisionObject;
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
  if (!(maxDistance > 0) || ray.direction().sqrMagnitude() < 0.5f) return false;
  float length = std::min(maxDistance, kMaxRayLength);
  btVector3 from = ToBt(ray.origin());
  btVector3 to = ToBt(ray.GetPoint(length));
  RayCollector cb(*this, mask, WantTrigger(q, queriesHitTriggers), all != nullptr);
  _dynamics->rayTest(from, to, cb);
  if (cb.hits.empty()) return false;
  std::sort(cb.hits.begin(), cb.hits.end(), [](auto& x, auto& y) { return x.fraction < y.fraction; });
  auto make = [&](const RayCollector::Hit& h) {
    RaycastHit hit;
    hit.distance = h.fraction * length;
    hit.point = ray.GetPoint(hit.distance);
    hit.normal = FromBt(h.normal).normalized();
    hit.collider = h.collider->ref;
    return hit;
  };
  if (closest) *closest = make(cb.hits.front());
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
    if (cp.getDistance() > 0) return 0;
    // One side is the query sphere (no owner); the other is the world's.
    bool firstIsWorld = w0->getCollisionObject()->getUserPointer() != nullptr;
    ColliderEntry* c = firstIsWorld ? world.ColliderOf(w0->getCollisionObject(), index0)
                                    : world.ColliderOf(w1->getCollisionObject(), index1);
    if (!c || !mask.Contains(c->key.layer) || (c->trigger() && !triggers)) return 0;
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
  if (!(radius >= 0)) return out;
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCollector cb(*this, mask, WantTrigger(q, queriesHitTriggers));
  _dynamics->contactTest(&probe, cb);
  for (ColliderEntry* c : cb.found) out.push_back(c->collider);
  return out;
}

}  // namespace zr::detail
