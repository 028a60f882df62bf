/*
 * Mirrors enabled 2D components in a Box2D world and carries the results back. Registration makes
 * an entry that the component and the world both point to. Each step runs in a fixed order: Sync
 * brings transforms, shapes and masses into Box2D, the solver runs, WriteBack copies poses to the
 * transforms, and Deliver calls the contact handlers. Contacts are only queued during the solver
 * run, so handlers are called once Box2D allows changes again. The written pose kept for each body
 * tells an outside transform change from the world's own.
 */
#include "engine/physics2d/detail/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/EngineOwned.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

// The world itself: registration, the sync between transforms and Box2D's
// poses before a step, the write-back after it, and the contact events.

namespace zr::detail {
namespace {

// Box2D refuses degenerate polygons; this is its own smallest length.
constexpr float kMinExtent = b2_linearSlop;

Vector2 XY(const Vector3& v) { return {v.x, v.y}; }

// The object's turn about z, in degrees.
float AngleOf(const Transform& t) { return t.eulerAngles().z; }

// Counter-clockwise for positive degrees: (1, 0) turned by 90 gives (0, 1).
Vector2 Rotate(Vector2 v, float degrees) {
  const float r = degrees * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}

// Box2D scales velocity by 1 / (1 + dt * damping) each step: the engine's drag as it is.
void ApplyBodySettings(b2Body& body, const Rigidbody2D& rb) {
  // Changing the type or the fixed rotation makes Box2D recompute the mass from the fixtures. Both
  // callers therefore mark the entry dirty, so that UpdateMass puts the component's mass back.
  if (body.GetType() != ToB2(rb.bodyType())) body.SetType(ToB2(rb.bodyType()));
  body.SetLinearDamping(rb.drag());
  body.SetAngularDamping(rb.angularDrag());
  body.SetGravityScale(rb.gravityScale());
  body.SetFixedRotation(rb.freezeRotation());
}

// Gathers the handlers before any is called, because a callback may add or remove components while
// the list is in use. The body's object is added only if it differs from the collider's, or its
// handlers would be called twice.
template <class T>
std::vector<Ref<T>> HandlersOf(Collider2D& c) {
  std::vector<Ref<T>> out;
  auto add = [&out](SceneObject& o) {
    for (auto& comp : o.components())
      if (T* h = dynamic_cast<T*>(comp.get())) out.emplace_back(comp.get(), h);
  };
  add(c.sceneObject());
  if (Rigidbody2D* rb = c.attachedRigidbody(); rb && &rb->sceneObject() != &c.sceneObject())
    add(rb->sceneObject());
  return out;
}

// Asked again right before each call: an earlier callback may have destroyed or disabled this
// handler.
template <class T>
bool Deliverable(const Ref<T>& h) {
  auto* comp = dynamic_cast<Component*>(h.get());
  return comp && comp->isActiveAndEnabled();
}

}  // namespace

// Decides whether a fixture can be kept. Angles are compared by their wrapped difference, so
// 359.9995 and 0.0002 degrees count as equal, and rounding in the Euler angles doesn't rebuild the
// shape.
bool Shape2DKey::operator==(const Shape2DKey& o) const {
  return body == o.body && kind == o.kind && offset == o.offset && size == o.size && radius == o.radius &&
         std::fabs(Mathf::DeltaAngle(angle, o.angle)) < 1e-3f && trigger == o.trigger;
}

PhysicsWorld2D::PhysicsWorld2D() : _world(b2Vec2(0, -9.81f)) {
  _world.SetGravity(ToB2(_gravity));
  _world.SetContactListener(this);
}

// Components can outlive the world, so their _entry is cleared to keep a later Unregister or
// setter from following a freed entry. The ref is tested first because the raw pointers can't tell
// whether the component still exists.
PhysicsWorld2D::~PhysicsWorld2D() {
  _quiet = true;
  _world.SetContactListener(nullptr);
  for (auto& c : _colliders)
    if (c->ref) c->collider->_entry = nullptr;
  for (auto& b : _bodies)
    if (b->ref) b->rb->_entry = nullptr;
  // b2World frees its bodies and fixtures itself.
}

PhysicsWorld2D* PhysicsWorld2D::Existing() { return EngineOwned<PhysicsWorld2D>::Existing(); }

PhysicsWorld2D* PhysicsWorld2D::ForCurrentEngine() {
  return EngineOwned<PhysicsWorld2D>::ForCurrentEngine(
      true, [](Engine& engine, const std::shared_ptr<PhysicsWorld2D>& world) {
        // The hook holds a shared pointer, so the world lives at least as long as the hook. The
        // step length is read at each call, so a changed fixedDeltaTime counts from the next step.
        engine.AddHook(FramePhase::FixedStep,
                       [world, e = &engine] { world->Step(e->clock().fixedDeltaTime); });
      });
}

float PhysicsWorld2D::fixedDeltaTime() const {
  Engine* e = Engine::TryCurrent();
  return e ? e->clock().fixedDeltaTime : 0.02f;
}

void PhysicsWorld2D::SetGravity(Vector2 g) {
  _gravity = g;
  _world.SetGravity(ToB2(g));
  // Box2D doesn't apply gravity to sleeping bodies; a box at rest would stay put if gravity were
  // reversed.
  for (b2Body* b = _world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

// ------------------------------------------------------------ registration

void PhysicsWorld2D::Register(Collider2D& c) {
  if (c._entry) return;
  auto entry = std::make_unique<Collider2DEntry>();
  entry->world = this;
  entry->collider = &c;
  entry->ref = Ref<Collider2D>(&c);
  // The entry is held by unique_ptr, so its address stays valid for _entry and the fixture's user
  // data when the vector grows. The fixture itself is made in the next sync.
  c._entry = entry.get();
  _colliders.push_back(std::move(entry));
  _dirty = true;
}

void PhysicsWorld2D::DestroyFixture(Collider2DEntry& c) {
  // Destroying a touching fixture makes Box2D call EndContact; _quiet keeps that from being queued
  // as an exit event.
  _quiet = true;
  if (c.fixture) {
    b2Body* owner = c.fixture->GetBody();
    owner->DestroyFixture(c.fixture);
    c.fixture = nullptr;
    // The body has lost part of its shape, so its mass data must be worked out again.
    if (c.body) c.body->dirty = true;
  }
  if (c.staticBody) {
    _world.DestroyBody(c.staticBody);
    c.staticBody = nullptr;
  }
  _quiet = false;
  c.key = {};
}

void PhysicsWorld2D::Unregister(Collider2D& c) {
  if (!c._entry) return;
  Collider2DEntry* e = c._entry;
  DestroyFixture(*e);
  c._entry = nullptr;
  std::erase_if(_colliders, [e](const auto& p) { return p.get() == e; });
  _dirty = true;
}

void PhysicsWorld2D::Register(Rigidbody2D& rb) {
  if (rb._entry) return;
  auto entry = std::make_unique<Body2DEntry>();
  entry->world = this;
  entry->rb = &rb;
  entry->ref = Ref<Rigidbody2D>(&rb);
  rb._entry = entry.get();
  CreateBody(*entry);
  _bodies.push_back(std::move(entry));
  // Colliders below it may belong to it now.
  for (auto& c : _colliders) c->dirty = true;
  _dirty = true;
}

void PhysicsWorld2D::Unregister(Rigidbody2D& rb) {
  if (!rb._entry) return;
  Body2DEntry* e = rb._entry;
  if (e->body) {
    // Saved so that CreateBody can restore the motion: a body disabled while moving at (3, 0)
    // starts again at (3, 0).
    rb._velocity = FromB2(e->body->GetLinearVelocity());
    rb._angularVelocity = e->body->GetAngularVelocity() * Mathf::Rad2Deg;
  }
  // The body's fixtures go with it; their colliders find a new home next sync.
  for (auto& c : _colliders)
    if (c->body == e) {
      // Cleared by hand, not through DestroyFixture, since DestroyBody below frees these fixtures
      // and they must not be destroyed twice.
      c->fixture = nullptr;
      c->body = nullptr;
      c->key = {};
      c->dirty = true;
    }
  _quiet = true;
  if (e->body) _world.DestroyBody(e->body);
  _quiet = false;
  rb._entry = nullptr;
  std::erase_if(_bodies, [e](const auto& p) { return p.get() == e; });
  _dirty = true;
}

void PhysicsWorld2D::CreateBody(Body2DEntry& b) {
  Transform& t = b.rb->transform();
  b2BodyDef def;
  def.type = ToB2(b.rb->bodyType());
  // Recording the starting pose as written keeps the first sync from taking it for an outside
  // move.
  b.writtenPos = XY(t.position());
  b.writtenAngle = AngleOf(t);
  b.hasWritten = true;
  def.position = ToB2(b.writtenPos);
  def.angle = b.writtenAngle * Mathf::Deg2Rad;
  def.linearVelocity = ToB2(b.rb->_velocity);
  def.angularVelocity = b.rb->_angularVelocity * Mathf::Deg2Rad;
  b.body = _world.CreateBody(&def);
  ApplyBodySettings(*b.body, *b.rb);
  b.dirty = true;
}

void PhysicsWorld2D::ApplySettings(Body2DEntry& b) {
  if (!b.body) return;
  ApplyBodySettings(*b.body, *b.rb);
  b.dirty = true;
  _dirty = true;
}

// ------------------------------------------------------------------ sync

void PhysicsWorld2D::SyncCollider(Collider2DEntry& c) {
  Collider2D& col = *c.collider;
  Transform& t = col.transform();
  Body2DEntry* body = nullptr;
  if (Rigidbody2D* rb = col.GetComponentInParent<Rigidbody2D>(); rb && rb->_entry) body = rb->_entry;

  Shape2DKey key;
  key.body = body;
  key.trigger = col.isTrigger();
  const Vector3 scale = t.lossyScale();
  // A mirrored object has negative scale, but a shape needs positive lengths: size (1, 2) at scale
  // (-2, 1) gives (2, 2).
  const Vector2 scale2{std::fabs(scale.x), std::fabs(scale.y)};
  if (auto* box = dynamic_cast<BoxCollider2D*>(&col)) {
    key.kind = 0;
    key.size = Vector2::Scale(box->size(), scale2);
  } else if (auto* circle = dynamic_cast<CircleCollider2D*>(&col)) {
    key.kind = 1;
    // A circle can't become an ellipse, so the larger axis wins: radius 0.5 at scale (2, 3) gives
    // 1.5.
    key.radius = circle->radius() * std::max(scale2.x, scale2.y);
  }
  // The shape's centre and turn in its body's frame (or in its own, when static).
  const Vector2 centre = XY(t.TransformPoint({col.offset().x, col.offset().y, 0}));
  const float angle = AngleOf(t);
  if (body) {
    const Transform& bt = body->rb->transform();
    const float bodyAngle = AngleOf(bt);
    // Turns the world offset back into the body's axes. With the body at (1, 0) turned by 90
    // degrees and the centre at (1, 2), the difference (0, 2) becomes (2, 0).
    key.offset = Rotate(centre - XY(bt.position()), -bodyAngle);
    key.angle = angle - bodyAngle;
  } else {
    // The angle is left out of the key because the static body carries it. A moved static collider
    // can thus keep its fixture and have only its body moved.
    key.offset = Rotate(centre - XY(t.position()), -angle);
  }

  if (!(key == c.key) || !c.fixture) {
    // Comes before the new key and body are stored: it resets the key, and it must mark the old
    // body dirty. The new body is marked after the fixture is made, so a collider changing bodies
    // updates both masses.
    DestroyFixture(c);
    c.key = key;
    c.body = body;
    b2Body* owner = body ? body->body : nullptr;
    if (!owner) {
      b2BodyDef def;
      def.type = b2_staticBody;
      c.staticPos = XY(t.position());
      c.staticAngle = angle;
      def.position = ToB2(c.staticPos);
      def.angle = angle * Mathf::Deg2Rad;
      c.staticBody = _world.CreateBody(&def);
      owner = c.staticBody;
    }
    b2FixtureDef fd;
    fd.isSensor = key.trigger;
    // Only sets how mass is spread between the fixtures; UpdateMass scales the total to the
    // component's mass.
    fd.density = 1;
    fd.friction = 0.4f;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    b2PolygonShape box;
    b2CircleShape circle;
    if (key.kind == 0) {
      box.SetAsBox(std::max(key.size.x / 2, kMinExtent), std::max(key.size.y / 2, kMinExtent),
                   ToB2(key.offset), key.angle * Mathf::Deg2Rad);
      fd.shape = &box;
    } else {
      circle.m_radius = std::max(key.radius, kMinExtent);
      circle.m_p = ToB2(key.offset);
      fd.shape = &circle;
    }
    // Box2D copies the shape, so the local box and circle may go out of scope.
    c.fixture = owner->CreateFixture(&fd);
    if (body) body->dirty = true;
  } else if (c.staticBody) {
    const Vector2 pos = XY(t.position());
    if (pos != c.staticPos || std::fabs(Mathf::DeltaAngle(angle, c.staticAngle)) > 1e-4f) {
      c.staticPos = pos;
      c.staticAngle = angle;
      c.staticBody->SetTransform(ToB2(pos), angle * Mathf::Deg2Rad);
    }
  }
  c.dirty = false;
}

// Keeps the fixtures' mass distribution but gives it the component's mass and centre. Box2D states
// inertia about the body's origin, so it is moved to the centre of mass, scaled, and moved back. A
// 1 by 2 box centred at (1, 0) has mass 2 and inertia 2.83, or 0.83 about its centre; for mass 6
// that becomes 2.5, then 2.5 + 6 * 1 = 8.5.
void PhysicsWorld2D::UpdateMass(Body2DEntry& b) {
  b.dirty = false;
  if (!b.body || b.body->GetType() != b2_dynamicBody) return;
  Rigidbody2D& rb = *b.rb;
  b.body->ResetMassData();  // from the fixtures, density 1
  b2MassData md;
  b.body->GetMassData(&md);
  const b2Vec2 centre = rb._centerOfMassSet ? ToB2(rb._centerOfMass) : md.center;
  float inertiaAtCentre = md.I - md.mass * b2Dot(md.center, md.center);
  if (md.mass > 0) inertiaAtCentre *= rb._mass / md.mass;
  // Fixed rotation or a lack of fixtures leaves no inertia, and rounding may take it below zero;
  // zero is then passed on.
  if (!(inertiaAtCentre > 0)) inertiaAtCentre = 0;
  md.mass = rb._mass;
  md.center = centre;
  md.I = inertiaAtCentre > 0 ? inertiaAtCentre + md.mass * b2Dot(centre, centre) : 0;
  b.body->SetMassData(&md);
}

void PhysicsWorld2D::Sync() {
  // Bodies come first because fixtures are attached to them, and masses last because they are
  // computed from the fixtures.
  for (auto& b : _bodies) {
    if (!b->body) CreateBody(*b);
    // A transform moved from outside: the body goes there.
    Transform& t = b->rb->transform();
    const Vector2 pos = XY(t.position());
    const float angle = AngleOf(t);
    if (pos != b->writtenPos || std::fabs(Mathf::DeltaAngle(angle, b->writtenAngle)) > 1e-3f) {
      b->writtenPos = pos;
      b->writtenAngle = angle;
      b->body->SetTransform(ToB2(pos), angle * Mathf::Deg2Rad);
      b->body->SetAwake(true);
    }
  }
  // Shapes follow their transforms, their settings and their body; checking
  // every one is cheap for the few 2D objects a stage has.
  for (auto& c : _colliders)
    if (c->collider->isActiveAndEnabled()) SyncCollider(*c);
  for (auto& b : _bodies)
    if (b->dirty) UpdateMass(*b);
  _dirty = false;
}

// ------------------------------------------------------------------ step

void PhysicsWorld2D::Step(float dt) {
  // Written this way to refuse NaN as well as zero, since moves are divided by dt below.
  if (!(dt > 0)) return;
  Sync();
  for (auto& e : _bodies) {
    Body2DEntry& b = *e;
    b2Body& body = *b.body;
    b.preStepVelocity = FromB2(body.GetLinearVelocity());
    if (b.force != Vector2::zero || b.torque != 0) {
      body.ApplyForceToCenter(ToB2(b.force), true);
      body.ApplyTorque(b.torque, true);
      // Cleared so that a force acts for one step only.
      b.force = Vector2::zero;
      b.torque = 0;
    }
    if (body.GetType() == b2_kinematicBody) {
      // Moves become the velocity that reaches them over the step.
      if (b.hasMovePos) body.SetLinearVelocity(ToB2((b.movePos - FromB2(body.GetPosition())) / dt));
      if (b.hasMoveRot)
        body.SetAngularVelocity(Mathf::DeltaAngle(body.GetAngle() * Mathf::Rad2Deg, b.moveRot) *
                                Mathf::Deg2Rad / dt);
    } else if (b.hasMovePos || b.hasMoveRot) {
      body.SetTransform(b.hasMovePos ? ToB2(b.movePos) : body.GetPosition(),
                        b.hasMoveRot ? b.moveRot * Mathf::Deg2Rad : body.GetAngle());
      // Cleared before WriteBack, which would otherwise treat the teleport as a finished move and
      // set the velocity to zero.
      b.hasMovePos = b.hasMoveRot = false;
    }
  }
  // 8 velocity and 3 position iterations. Box2D is locked during this call, so the contact
  // callbacks only record.
  _world.Step(dt, 8, 3);
  // Runs before Deliver so that handlers read the transforms as they are after the step.
  WriteBack(dt);
  Deliver();
}

void PhysicsWorld2D::WriteBack(float) {
  for (auto& e : _bodies) {
    Body2DEntry& b = *e;
    b2Body& body = *b.body;
    const bool moved = b.hasMovePos || b.hasMoveRot;
    if (moved) {
      // Land exactly where the move asked, and stop there.
      const b2Vec2 pos = b.hasMovePos ? ToB2(b.movePos) : body.GetPosition();
      const float angle = b.hasMoveRot ? b.moveRot * Mathf::Deg2Rad : body.GetAngle();
      body.SetTransform(pos, angle);
      if (b.hasMovePos) body.SetLinearVelocity({0, 0});
      if (b.hasMoveRot) body.SetAngularVelocity(0);
      b.hasMovePos = b.hasMoveRot = false;
    }
    // A sleeping body hasn't moved, unless a requested move has just placed it.
    if (body.GetType() == b2_staticBody || (!body.IsAwake() && !moved)) continue;
    Transform& t = b.rb->transform();
    const Vector2 pos = FromB2(body.GetPosition());
    const float angle = body.GetAngle() * Mathf::Rad2Deg;
    if (pos != b.writtenPos) {
      const Vector3 now = t.position();
      t.SetPosition({pos.x, pos.y, now.z});
    }
    // Box2D's angle isn't wrapped, so only the difference is applied: from 90 to 450.5 is a turn
    // of 0.5. Turning the present rotation also keeps any tilt about x and y.
    const float turn = Mathf::DeltaAngle(b.writtenAngle, angle);
    if (std::fabs(turn) > 1e-4f) t.SetRotation(Quaternion::AngleAxis(turn, Vector3::forward) * t.rotation());
    // What the transform reads now, so the next sync sees no outside move.
    b.writtenPos = XY(t.position());
    b.writtenAngle = AngleOf(t);
  }
}

// -------------------------------------------------------------- contacts

void PhysicsWorld2D::BeginContact(b2Contact* contact) { Record(contact, true); }
void PhysicsWorld2D::EndContact(b2Contact* contact) {
  if (!_quiet) Record(contact, false);
}

void PhysicsWorld2D::Record(b2Contact* contact, bool begin) {
  auto* ea = reinterpret_cast<Collider2DEntry*>(contact->GetFixtureA()->GetUserData().pointer);
  auto* eb = reinterpret_cast<Collider2DEntry*>(contact->GetFixtureB()->GetUserData().pointer);
  if (!ea || !eb) return;
  Event ev;
  // Refs, not entry pointers, go into the event, because a handler may destroy either collider
  // before its turn comes.
  ev.a = ea->ref;
  ev.b = eb->ref;
  ev.begin = begin;
  ev.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  ev.velocityA = FromB2(contact->GetFixtureA()->GetBody()->GetLinearVelocity());
  ev.velocityB = FromB2(contact->GetFixtureB()->GetBody()->GetLinearVelocity());
  // Contact points exist only for a solid contact that begins; trigger and exit events have none.
  // Box2D's normal points from A to B and is negated to match side A's view, from the other
  // collider towards this one.
  if (begin && !ev.trigger) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const int count = contact->GetManifold()->pointCount;
    for (int i = 0; i < count; ++i)
      ev.points.push_back({FromB2(wm.points[i]), -FromB2(wm.normal), wm.separations[i]});
  }
  _events.push_back(std::move(ev));
}

void PhysicsWorld2D::Deliver() {
  if (_events.empty()) return;
  std::vector<Event> events;
  // Taking the queue first keeps the loop valid if a callback causes new events; those wait for
  // the next delivery.
  events.swap(_events);
  for (const Event& ev : events) {
    for (int side = 0; side < 2; ++side) {
      const Ref<Collider2D>& self = side == 0 ? ev.a : ev.b;
      const Ref<Collider2D>& other = side == 0 ? ev.b : ev.a;
      if (!self || !other) break;
      if (ev.trigger) {
        for (auto& h : HandlersOf<ITriggerHandler2D>(*self)) {
          // Tested before each handler, since the previous one may have destroyed a collider that
          // *other would then reach.
          if (!self || !other) break;
          if (!Deliverable(h)) continue;
          if (ev.begin)
            h->OnTriggerEnter2D(*other);
          else
            h->OnTriggerExit2D(*other);
        }
        continue;
      }
      auto handlers = HandlersOf<ICollisionHandler2D>(*self);
      if (handlers.empty()) continue;
      Collision2D c;
      c.collider = other;
      c.otherCollider = self;
      c.rigidbody = Ref<Rigidbody2D>(other->attachedRigidbody());
      c.relativeVelocity = side == 0 ? ev.velocityB - ev.velocityA : ev.velocityA - ev.velocityB;
      c.contacts = ev.points;
      // The points were stored for side A. If A rests on B, A gets the normal (0, 1) and B gets
      // (0, -1).
      if (side == 1)
        for (auto& p : c.contacts) p.normal = -p.normal;
      for (auto& h : handlers) {
        if (!self || !other) break;
        if (!Deliverable(h)) continue;
        if (ev.begin)
          h->OnCollisionEnter2D(c);
        else
          h->OnCollisionExit2D(c);
      }
    }
  }
}

}  // namespace zr::detail
