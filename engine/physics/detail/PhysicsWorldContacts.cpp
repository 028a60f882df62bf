/*
 * Turns Bullet's contact manifolds into one record per touching collider pair, then into calls on
 * the handlers of both colliders. CollectContacts fills a map keyed by the two collider ids, and
 * RaiseEvents compares it with _previous to choose enter, stay or exit. The chosen events are
 * queued as copies, sorted and handed to Deliver, which serves side a, then side b. _previous
 * carries the pairs from one call to the next, so RaiseEvents needs the full set of touching pairs
 * each time.
 */
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"

// Contacts after a step: the touching pairs gathered from Bullet's manifolds,
// compared with the last step's and delivered as enter, stay and exit events.

namespace zr::detail {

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
      // The lower id becomes a, so the key doesn't depend on Bullet's body order: ids 7 and 3 give
      // key (3, 7) with flip set.
      bool flip = c0->id > c1->id;
      auto key = flip ? std::make_pair(c1->id, c0->id) : std::make_pair(c0->id, c1->id);
      // Children are resolved per point, so one compound's manifold can feed several pairs, and
      // several manifolds can add points to the same pair.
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
      // A trigger pair stores no points; its entry in the map is enough to mark the overlap.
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

// The order matters: RaiseEvents uses the numeric values to rank events.
enum class Phase { Enter, Stay, Exit };

// Handlers of T on the collider's object and, for a child collider, on its body's object.
template <class T>
std::vector<Ref<T>> HandlersOf(Collider& c) {
  // Handlers are gathered before any is called, so a callback that changes the component list
  // cannot upset this loop.
  std::vector<Ref<T>> out;
  auto add = [&out](SceneObject& o) {
    for (auto& comp : o.components())
      if (T* h = dynamic_cast<T*>(comp.get())) out.emplace_back(comp.get(), h);
  };
  add(c.sceneObject());
  // The object comparison keeps a body on the collider's own object from being notified twice.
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

// Builds the view of one side. Points are stored as a sees them, so b gets a copy with normals and
// colliders swapped. Velocity is the other's minus one's own: with a at 3 along x and b at rest, a
// sees -3 and b sees 3.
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
        // An earlier handler may have destroyed either collider, which ends delivery for both
        // sides.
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
    // No exit is raised once either collider is destroyed or has lost its entry.
    if (!a || !b || !a->_entry || !b->_entry) continue;
    PairContacts gone = pc;
    gone.points.clear();
    events.push_back({std::move(gone), Phase::Exit});
  }
  // Swapped before delivery, so _previous already describes this step while handlers run; the
  // caller's map is left with the old pairs.
  _previous.swap(current);
  // Unity-like order: triggers first, then collisions; enter, stay, exit.
  auto rank = [](const Event& e) { return (e.pair.trigger ? 0 : 3) + static_cast<int>(e.phase); };
  // Ranks run from 0 for trigger enter to 5 for collision exit; the stable sort keeps id order
  // within a rank.
  std::stable_sort(events.begin(), events.end(), [&](const Event& x, const Event& y) { return rank(x) < rank(y); });
  for (auto& e : events) Deliver(e.pair, e.phase);
}

}  // namespace zr::detail
