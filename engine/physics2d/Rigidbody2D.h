#pragma once
// A body of the 2D physics world (the x-y plane). Colliders2D on its object
// and on descendants without a nearer Rigidbody2D make up its shape. Dynamic
// bodies write their position (x, y; z is left alone) and their turn about z
// to the transform after each step; kinematic bodies follow their transform
// (a teleport) or MovePosition/MoveRotation (a move over the step, so bodies
// they push get proper contacts).
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Vector2.h"

namespace zr {

namespace detail {
class PhysicsWorld2D;
struct Body2DEntry;
}  // namespace detail

ZR_ENUM(RigidbodyType2D, int, Dynamic = 0, Kinematic = 1, Static = 2)

enum class ForceMode2D {
  Force,    // mass * distance / s^2, over the next step
  Impulse,  // mass * distance / s, at once
};

class Rigidbody2D final : public Component {
  ZR_COMPONENT(Rigidbody2D)
  Rigidbody2D();
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return _bodyType; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return _bodyType == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
  }

  // Mass of a dynamic body: a smaller one, zero or negative, sets kMinMass;
  // NaN and infinities are refused.
  static constexpr float kMinMass = 1e-4f;
  float mass() const { return _mass; }
  void SetMass(float mass);
  // Linear and angular drag, v *= 1 / (1 + dt * drag) each step: a negative
  // value sets 0, NaN is refused.
  float drag() const { return _drag; }
  void SetDrag(float drag);
  float angularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  // How much of the world's gravity acts on the body (NaN refused).
  float gravityScale() const { return _gravityScale; }
  void SetGravityScale(float scale);
  bool freezeRotation() const { return _freezeRotation; }
  void SetFreezeRotation(bool freeze);

  // World velocities: units per second, degrees per second (counter-clockwise).
  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // Local centre of mass: the colliders' unless set.
  Vector2 centerOfMass() const;
  void SetCenterOfMass(Vector2 local);
  Vector2 worldCenterOfMass() const;

  // Pose of the body: the transform's x and y and its turn about z (degrees).
  Vector2 position() const;
  void SetPosition(Vector2 p);
  float rotation() const;
  void SetRotation(float degrees);

  // Kinematic moves, reached exactly at the end of the next step. On a dynamic
  // body they teleport.
  void MovePosition(Vector2 p);
  void MoveRotation(float degrees);

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsAwake() const;
  void WakeUp();

  void Fields(FieldVisitor& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::PhysicsWorld2D;
  RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
  float _mass = 1.f;
  float _drag = 0.f;
  float _angularDrag = 0.05f;
  float _gravityScale = 1.f;
  bool _freezeRotation = false;
  bool _centerOfMassSet = false;
  Vector2 _centerOfMass;
  // Kept here while the body is not in the world.
  Vector2 _velocity;
  float _angularVelocity = 0;
  detail::Body2DEntry* _entry = nullptr;  // owned by the world while registered
};

}  // namespace zr
