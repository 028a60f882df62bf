#pragma once
// Walks its object over the baked navigation mesh towards a destination, at
// `speed` with `acceleration`, braking to stop `stoppingDistance` short of it.
// A destination the mesh cannot reach is replaced by the reachable point
// nearest to it, where the agent stops (pathStatus PathPartial). It moves in
// Update, by the frame's time, and turns to face the way it walks.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMesh.h"

namespace zr {

class NavMeshAgent final : public Component {
  ZR_COMPONENT(NavMeshAgent)

  // Plans a path to `target`. False when the agent or the target is off the
  // mesh; with no mesh baked yet the destination is kept and planned as soon
  // as one appears.
  bool SetDestination(const Vector3& target);
  const Vector3& destination() const { return _destination; }
  void ResetPath();
  // Puts the agent on the mesh at `position` at once, without a path.
  bool Warp(const Vector3& position);

  bool isStopped() const { return _isStopped; }
  void SetIsStopped(bool stopped) { _isStopped = stopped; }
  bool hasPath() const { return _hasPath; }
  bool pathPending() const { return _pending; }
  bool isOnNavMesh() const { return _onMesh; }
  NavMeshPathStatus pathStatus() const { return _path.status; }
  const std::vector<Vector3>& pathCorners() const { return _path.corners; }
  // Distance left along the path (infinity without one).
  float remainingDistance() const;
  Vector3 velocity() const { return _velocity; }
  // Where it stands on the mesh (its position less baseOffset).
  Vector3 nextPosition() const { return _navPosition; }

  void Fields(FieldVisitor& f) override;

  float speed = 3.5f;
  float angularSpeed = 120.0f;  // degrees per second
  float acceleration = 8.0f;
  float stoppingDistance = 0.0f;
  bool autoBraking = true;
  float radius = 0.5f;
  float height = 2.0f;
  float baseOffset = 0.0f;  // the object stands this high above the mesh
  bool updatePosition = true;
  bool updateRotation = true;

 protected:
  void Update() override;

 private:
  bool Snap();
  bool Plan();
  void Place();

  Vector3 _destination;
  bool _wantsDestination = false;
  bool _pending = false;
  bool _hasPath = false;
  bool _isStopped = false;
  bool _onMesh = false;
  int _meshVersion = -1;
  NavMeshPath _path;
  size_t _corner = 1;  // the corner being walked to
  Vector3 _navPosition;
  Vector3 _placed;  // the object's position as last placed, to see outside moves
  Vector3 _velocity;
  float _speedNow = 0;
};

}  // namespace zr
