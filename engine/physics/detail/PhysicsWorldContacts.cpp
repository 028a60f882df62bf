#include <algorithm>
#include <span>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"

// Contacts after a step: the touching pairs gathered from Bullet's manifolds,
// compared with the last step's and delivered as enter, stay and exit events.

namespace zr::detail {

// -------------------------------------------------------------- contacts

void PhysicsWorld::CollectContacts() {
  // Every touching point as a record, then sorted by pair: the pairs come out
  // in key order with their points in the order Bullet gave them.
  _records.clear();
  for (int i = 0; i < _dispatcher->getNumManifolds(); ++i) {
    btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      ColliderEntry* c0 = ColliderOf(m->getBody0(), pt.m_index0);
      ColliderEntry* c1 = ColliderOf(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      bool trigger = c0->trigger() || c1->trigger();
      if (trigger && pt.getDistance() > 0) continue;  // near but not overlapping
      bool flip = c0->id > c1->id;
      ContactRecord& r = _records.emplace_back();
      r.key = flip ? std::make_pair(c1->id, c0->id) : std::make_pair(c0->id, c1->id);
      r.seen = _records.size();
      r.a = flip ? c1 : c0;
      r.b = flip ? c0 : c1;
      r.trigger = trigger;
      r.hasPoint = !trigger;
      if (trigger) continue;
      ContactPoint& cp = r.point;
      cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      // Bullet's normal points from body 1 towards body 0.
      Vector3 n = FromBt(pt.m_normalWorldOnB);
      cp.normal = flip ? -n : n;
      cp.separation = pt.getDistance();
      cp.thisCollider = r.a->ref;
      cp.otherCollider = r.b->ref;
    }
  }
  std::sort(_records.begin(), _records.end(), [](const ContactRecord& x, const ContactRecord& y) {
    return x.key != y.key ? x.key < y.key : x.seen < y.seen;
  });
  _current.clear();
  _points.clear();
  for (const ContactRecord& r : _records) {
    if (_current.empty() || _current.back().key != r.key) {
      // The pair as its first point saw it.
      PairContacts& pc = _current.emplace_back();
      pc.key = r.key;
      pc.a = r.a->ref;
      pc.b = r.b->ref;
      pc.trigger = r.trigger;
      pc.firstPoint = static_cast<uint32_t>(_points.size());
      pc.velocityA = r.a->body ? FromBt(r.a->body->preStepVelocity) : Vector3::zero;
      pc.velocityB = r.b->body ? FromBt(r.b->body->preStepVelocity) : Vector3::zero;
    }
    PairContacts& pc = _current.back();
    if (!pc.trigger && r.hasPoint) {
      _points.push_back(r.point);
      ++pc.pointCount;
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

Collision SideOf(const PairContacts& pc, std::span<const ContactPoint> points, bool sideA) {
  Collision c;
  c.collider = sideA ? pc.b : pc.a;
  if (Collider* other = c.collider.get()) c.rigidbody = Ref<Rigidbody>(other->attachedRigidbody());
  c.relativeVelocity = sideA ? pc.velocityB - pc.velocityA : pc.velocityA - pc.velocityB;
  c.contacts.assign(points.begin(), points.end());
  if (!sideA)
    for (auto& p : c.contacts) {
      p.normal = -p.normal;
      std::swap(p.thisCollider, p.otherCollider);
    }
  return c;
}

void Deliver(const PairContacts& pc, std::span<const ContactPoint> points, Phase phase) {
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
      Collision collision = SideOf(pc, points, side == 0);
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

void PhysicsWorld::RaiseEvents() {
  // Both lists are sorted by key: one walk finds what began, went on and ended.
  _events.clear();
  auto was = _previous.begin();
  for (const PairContacts& pc : _current) {
    while (was != _previous.end() && was->key < pc.key) ++was;
    const bool goesOn = was != _previous.end() && was->key == pc.key && was->trigger == pc.trigger;
    _events.push_back({pc, static_cast<int>(goesOn ? Phase::Stay : Phase::Enter)});
  }
  auto now = _current.begin();
  for (const PairContacts& pc : _previous) {
    // Gone, or turned from a collision into a trigger overlap (or back): the old kind ends.
    while (now != _current.end() && now->key < pc.key) ++now;
    if (now != _current.end() && now->key == pc.key && now->trigger == pc.trigger) continue;
    Collider* a = pc.a.get();
    Collider* b = pc.b.get();
    if (!a || !b || !a->_entry || !b->_entry) continue;
    PairContacts gone = pc;
    gone.pointCount = 0;
    _events.push_back({std::move(gone), static_cast<int>(Phase::Exit)});
  }
  _previous.swap(_current);
  // Unity-like order: triggers first, then collisions; enter, stay, exit;
  // as found within each.
  for (size_t i = 0; i < _events.size(); ++i) _events[i].seen = i;
  auto rank = [](const ContactEvent& e) { return (e.pair.trigger ? 0 : 3) + e.phase; };
  std::sort(_events.begin(), _events.end(), [&](const ContactEvent& x, const ContactEvent& y) {
    return rank(x) != rank(y) ? rank(x) < rank(y) : x.seen < y.seen;
  });
  // Callbacks may cast rays or destroy colliders; the events and this step's
  // points stay as they are until the next step.
  std::vector<ContactEvent> events;
  events.swap(_events);
  for (const ContactEvent& e : events)
    Deliver(e.pair, std::span<const ContactPoint>(_points).subspan(e.pair.firstPoint, e.pair.pointCount),
            static_cast<Phase>(e.phase));
  events.clear();
  _events.swap(events);
}

}  // namespace zr::detail
