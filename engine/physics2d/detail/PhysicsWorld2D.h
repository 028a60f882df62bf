#pragma once
// The Box2D world behind the 2D physics components. Internal to
// engine/physics2d: only the module's .cpp files include this header.
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/Collision2D.h"

namespace zr {
class Collider2D;
class Rigidbody2D;
}  // namespace zr

namespace zr::detail {

class PhysicsWorld2D;
struct Body2DEntry;

// Everything a fixture is built from; a difference rebuilds it.
struct Shape2DKey {
  const Body2DEntry* body = nullptr;
  int kind = -1;  // 0 box, 1 circle
  Vector2 offset, size;
  float radius = 0, angle = 0;
  bool trigger = false;
  // Tolerant: shapes carried by a moving body see float noise in their relative pose.
  bool operator==(const Shape2DKey&) const;
};

struct Collider2DEntry {
  PhysicsWorld2D* world = nullptr;
  Collider2D* collider = nullptr;  // valid while registered
  Ref<Collider2D> ref;
  Body2DEntry* body = nullptr;   // the body it belongs to; null when static
  b2Body* staticBody = nullptr;  // its own static body when it has no Rigidbody2D
  b2Fixture* fixture = nullptr;
  Shape2DKey key;
  bool dirty = true;
  Vector2 staticPos;  // pose given to the static body
  float staticAngle = 0;
};

struct Body2DEntry {
  PhysicsWorld2D* world = nullptr;
  Rigidbody2D* rb = nullptr;  // valid while registered
  Ref<Rigidbody2D> ref;
  b2Body* body = nullptr;
  bool dirty = true;  // kind, mass or fixtures need a look
  bool hasWritten = false;
  Vector2 writtenPos;  // pose last written to (or taken from) the transform
  float writtenAngle = 0;
  bool hasMovePos = false, hasMoveRot = false;
  Vector2 movePos;
  float moveRot = 0;
  Vector2 force;
  float torque = 0;
  Vector2 preStepVelocity;
};

class PhysicsWorld2D final : b2ContactListener {
 public:
  PhysicsWorld2D();
  ~PhysicsWorld2D() override;
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  // The current engine's world, made on first use (null without an engine or
  // while it shuts down).
  static PhysicsWorld2D* ForCurrentEngine();
  static PhysicsWorld2D* Existing();

  void Register(Collider2D& c);
  void Unregister(Collider2D& c);
  void Register(Rigidbody2D& rb);
  void Unregister(Rigidbody2D& rb);
  void MarkDirty() { _dirty = true; }

  void Step(float dt);
  // Catches the world up with the scene: bodies, fixtures, teleports.
  void Sync();
  // Applies the body's settings to Box2D now.
  void ApplySettings(Body2DEntry& b);

  Vector2 gravity() const { return _gravity; }
  void SetGravity(Vector2 g);
  int bodyCount() const { return _world.GetBodyCount(); }
  float fixedDeltaTime() const;

 private:
  struct Event {
    Ref<Collider2D> a, b;
    bool trigger = false;
    bool begin = true;
    Vector2 velocityA, velocityB;
    std::vector<ContactPoint2D> points;  // seen from a
  };
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void Record(b2Contact* contact, bool begin);
  void Deliver();
  void CreateBody(Body2DEntry& b);
  void DestroyFixture(Collider2DEntry& c);
  void SyncCollider(Collider2DEntry& c);
  void UpdateMass(Body2DEntry& b);
  void WriteBack(float dt);

  b2World _world;
  Vector2 _gravity{0, -9.81f};
  std::vector<std::unique_ptr<Collider2DEntry>> _colliders;
  std::vector<std::unique_ptr<Body2DEntry>> _bodies;
  std::vector<Event> _events;
  bool _dirty = true;
  bool _quiet = false;  // fixtures going away on our side: their end-contacts are dropped
};

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

}  // namespace zr::detail
