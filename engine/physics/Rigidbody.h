#pragma once
// A simulated body. Colliders on its object and on descendants that have no
// nearer Rigidbody make up its shape. Dynamic bodies write their pose to the
// transform after each physics step; kinematic bodies follow their transform
// (a teleport) or MovePosition/MoveRotation (a move over the step, so bodies
// they push get proper contacts).
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace zr {

namespace detail {
class PhysicsWorld;
struct BodyEntry;
}  // namespace detail

enum class ForceMode {
  Force,           // mass * distance / s^2, over the next step
  Acceleration,    // distance / s^2, over the next step, mass ignored
  Impulse,         // mass * distance / s, at once
  VelocityChange,  // distance / s, at once, mass ignored
};

// Bits of Rigidbody::constraints.
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 2, FreezePositionY = 4, FreezePositionZ = 8;
inline constexpr int FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64;
inline constexpr int FreezePosition = 14, FreezeRotation = 112, FreezeAll = 126;
}  // namespace RigidbodyConstraints

class Rigidbody final : public Component {
  ZR_COMPONENT(Rigidbody)
  Rigidbody();
  ~Rigidbody() override;

  // The lightest body there is: a smaller mass, zero or negative, sets this
  // one; NaN and infinities are refused (the mass stays).
  static constexpr float kMinMass = 1e-4f;
  float mass() const { return _mass; }
  void SetMass(float mass);
  // Linear and angular drag: a negative value sets 0, NaN is refused.
  float drag() const { return _drag; }
  void SetDrag(float drag);
  float angularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return _useGravity; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return _isKinematic; }
  void SetIsKinematic(bool kinematic);
  int constraints() const { return _constraints; }
  void SetConstraints(int bits);

  // World-space velocities (angular in radians per second).
  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& w);

  // Local-space centre of mass: computed from the colliders unless set.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(const Vector3& local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  // Pose of the body (the transform's world pose).
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);

  // Kinematic moves, reached at the end of the next step. On a dynamic body
  // they teleport.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void Fields(FieldVisitor& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::PhysicsWorld;
  float _mass = 1.f;
  float _drag = 0.f;
  float _angularDrag = 0.05f;
  bool _useGravity = true;
  bool _isKinematic = false;
  int _constraints = 0;
  bool _centerOfMassSet = false;
  Vector3 _centerOfMass;
  // Kept here while the body is not in the world.
  Vector3 _velocity, _angularVelocity;
  detail::BodyEntry* _entry = nullptr;  // owned by the world while registered
};

}  // namespace zr
