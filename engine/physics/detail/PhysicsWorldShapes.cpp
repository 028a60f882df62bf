/*
 * Builds Bullet shapes from collider settings and ties a collider either to the nearest body above
 * it or to a static collision object of its own. KeyOf snapshots the settings into a ShapeKey,
 * RebuildShape turns that key into a shape, and ResolveBody picks the body, then moves the
 * collider with DetachCollider and AttachCollider. A solid collider on a body gets no object here:
 * the body is marked dirty, and RebuildBody puts the shape into its compound. Static colliders and
 * triggers go through AddOwnObject, which does nothing until a shape exists.
 */
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsWorldInternal.h"

// Colliders in the world: the Bullet shape built from a collider's settings,
// the body it belongs to and the own collision object of a static or trigger
// collider.

namespace zr::detail {
namespace {

// Folds the parents' addresses, nearest first, into one number, so a change anywhere up the chain
// shows without storing the chain. The transform itself is left out, and a root gives 0.
uintptr_t AncestryOf(const Transform& t) {
  uintptr_t h = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) h = h * 31 + reinterpret_cast<uintptr_t>(p);
  return h;
}

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The collider's centre offset (already scaled), in its transform's frame.
Vector3 CenterOf(const Collider& c, int kind, const Vector3& scale) {
  switch (kind) {
    case 0: return Vector3::Scale(static_cast<const BoxCollider&>(c).center(), scale);
    case 1: return Vector3::Scale(static_cast<const SphereCollider&>(c).center(), scale);
    case 2: return Vector3::Scale(static_cast<const CapsuleCollider&>(c).center(), scale);
    default: return {};
  }
}

}  // namespace

int KindOf(const Collider& c) {
  if (dynamic_cast<const BoxCollider*>(&c)) return 0;
  if (dynamic_cast<const SphereCollider*>(&c)) return 1;
  if (dynamic_cast<const CapsuleCollider*>(&c)) return 2;
  if (dynamic_cast<const MeshCollider*>(&c)) return 3;
  return -1;
}

btTransform ColliderFrame(const ColliderEntry& e) {
  btTransform f = FrameOf(e.collider->transform());
  // Uses the scale stored in the key, not the transform's current one, so the frame matches the
  // shape built from that key.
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
  // Must stay a valid bit index: RebuildBody shifts 1 by it to build the body's layer mask.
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
      // The two counts stand in for the mesh contents: 4 vertices and 6 indices give 4 * 131 + 6 =
      // 530.
      k.meshSize = m.vertices().size() * 131 + m.triangles().size();
      k.primitive = m.primitive();
      break;
    }
    default: break;
  }
  // Kept unscaled, by passing a scale of one, because the scale is a field of its own and
  // ColliderFrame applies it later.
  k.center = CenterOf(c, kind, {1, 1, 1});
  return k;
}

bool ShapeKey::operator==(const ShapeKey& o) const {
  return kind == o.kind && Same(center, o.center) && Same(size, o.size) && Same(scale, o.scale) &&
         radius == o.radius && height == o.height && direction == o.direction && convex == o.convex &&
         meshSize == o.meshSize && primitive == o.primitive && trigger == o.trigger && layer == o.layer;
}

// ------------------------------------------------------------- colliders

void PhysicsWorld::RefreshParent(ColliderEntry& c) {
  if (AncestryOf(c.collider->transform()) != c.ancestry) ResolveBody(c, nullptr);
}

// Searches from the collider's own object upwards, so the nearest registered Rigidbody wins. The
// one passed as leaving is skipped although it may still have its entry, which lets its colliders
// fall to a body further up or become static.
void PhysicsWorld::ResolveBody(ColliderEntry& c, const Rigidbody* leaving) {
  c.ancestry = AncestryOf(c.collider->transform());
  BodyEntry* found = nullptr;
  for (const Transform* t = &c.collider->transform(); t && !found; t = t->parent())
    for (auto& comp : t->sceneObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb != leaving && rb->_entry) {
        found = rb->_entry;
        break;
      }
  // With no body before or after, the collider still goes on to be attached unless its own object
  // is already in the world.
  if (found == c.body && (c.body || c.inWorld)) return;
  DetachCollider(c);
  AttachCollider(c, found);
}

void PhysicsWorld::AttachCollider(ColliderEntry& c, BodyEntry* body) {
  // Set before the rebuild below, since RebuildShape looks at the body to choose between hull and
  // triangle mesh.
  c.body = body;
  // A concave mesh is a hull on a body and a triangle mesh when static.
  if (c.key.kind == 3 && !c.key.convex && (body ? c.mesh != nullptr : c.mesh == nullptr)) RebuildShape(c, c.key);
  if (body) {
    body->colliders.push_back(&c);
    body->dirty = true;
    // RebuildBody leaves triggers out of the compound, so a trigger needs its own object even on a
    // body.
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
    // The offset comes from the transforms but is applied to the simulated body's frame.
    // Unrotated, with the body's transform at x = 2, the collider at 3 and the simulated frame at
    // 2.5, the object lands at 3.5.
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
    // Bullet keeps a raw pointer to the object, so it has to leave the world before it is
    // destroyed.
    if (c.inWorld) _dynamics->removeCollisionObject(c.object.get());
    c.object.reset();
  }
  c.inWorld = false;
}

void PhysicsWorld::RebuildShape(ColliderEntry& c, const ShapeKey& key) {
  // Noted before the removal below clears it; the end of the function uses it to decide whether to
  // put an object back.
  bool hadObject = c.object != nullptr;
  RemoveOwnObject(c);
  if (int layer = c.collider->sceneObject().layer(); layer != key.layer)
    Log::Warning("Collider on \"" + c.collider->sceneObject().name() + "\": layer " + std::to_string(layer) +
                 " is outside 0..31; it counts as Default");
  c.key = key;
  // The shape goes before the mesh because a triangle mesh shape refers to the mesh data without
  // owning it.
  c.shape.reset();
  c.mesh.reset();
  // Sizes are magnitudes already (the colliders' setters see to that); a
  // mirroring scale only flips the shape.
  const Vector3 s = Abs(key.scale);
  auto maxOf = [](float a, float b) { return std::max(a, b); };
  switch (key.kind) {
    case 0: {
      Vector3 half = Vector3::Scale(key.size, s) * 0.5f;
      half = Vector3::Max(half, {1e-4f, 1e-4f, 1e-4f});
      c.shape = std::make_unique<btBoxShape>(ToBt(half));
      break;
    }
    case 1: {
      // A sphere can't be stretched, so the largest axis decides: radius 0.5 at scale (1, 2, 3)
      // becomes 1.5.
      float r = key.radius * maxOf(s.x, maxOf(s.y, s.z));
      c.shape = std::make_unique<btSphereShape>(std::max(r, 1e-4f));
      break;
    }
    case 2: {
      int axis = (key.direction == 0 || key.direction == 2) ? key.direction : 1;
      float along = s[axis];
      float across = axis == 0 ? maxOf(s.y, s.z) : (axis == 1 ? maxOf(s.x, s.z) : maxOf(s.x, s.y));
      float r = std::max(key.radius * across, 1e-4f);
      // Bullet's capsule height runs between the cap centres, so both caps come off: height 2 with
      // radius 0.5 leaves 1. A height below the diameter leaves 0, a plain sphere.
      float cyl = std::max(0.f, key.height * along - 2 * r);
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
        // The signed scale is used here, so a mirrored mesh really is mirrored. Passing false puts
        // off the bounds update until all points are in.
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
          // Triangles with an index outside the vertex list are skipped, and the count tells
          // whether any were left.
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
  // A collider that had no object gets none here; when the call comes from AttachCollider, that
  // function adds it afterwards.
  if (hadObject && (!c.body || c.trigger())) AddOwnObject(c);
}

}  // namespace zr::detail
