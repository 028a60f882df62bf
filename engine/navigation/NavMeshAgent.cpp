/*
 * Keeps an agent's point on the navigation mesh and moves the object with it. SetDestination plans
 * through Plan, which calls Snap first when the agent is off the mesh or the mesh version has
 * changed. Each Update then looks for mesh changes and outside moves, picks a speed, walks the
 * corners and lets Place write the transform. _navPosition is the position that paths and
 * distances are measured from, and the transform follows it with baseOffset added.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/detail/NavMeshData.h"

namespace zr {

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void NavMeshAgent::Fields(FieldVisitor& f) {
  f("speed", speed);
  f("angularSpeed", angularSpeed);
  f("acceleration", acceleration);
  f("stoppingDistance", stoppingDistance);
  f("autoBraking", autoBraking);
  f("radius", radius);
  f("height", height);
  f("baseOffset", baseOffset);
  f("updatePosition", updatePosition);
  f("updateRotation", updateRotation);
}

bool NavMeshAgent::Snap() {
  const Vector3 at = transform().position() - Vector3{0, baseOffset, 0};
  NavMeshHit hit;
  // With the default radius 0.5 and height 2 this is max(1, 2, 1) = 2 units.
  const float reach = std::max({radius * 2, height, 1.f});
  _onMesh = NavMesh::SamplePosition(at, hit, reach);
  if (_onMesh) _navPosition = hit.position;
  // Recorded even on a miss, so that Update does not search again every frame while the meshes
  // stay the same.
  _meshVersion = NavMesh::version();
  return _onMesh;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!Finite(target)) return false;
  // Repeating the current target keeps the path and the corner reached, so callers may set it
  // every frame without replanning.
  const bool same = _wantsDestination && !_pending && target == _destination && _hasPath;
  _destination = target;
  _wantsDestination = true;
  if (same) return true;
  if (detail::Meshes().empty()) {
    _pending = true;
    return false;
  }
  return Plan();
}

bool NavMeshAgent::Plan() {
  _pending = false;
  // Corner 0 is the start of the path, where the agent already stands.
  _corner = 1;
  if ((!_onMesh || _meshVersion != NavMesh::version()) && !Snap()) {
    // _wantsDestination stays set, so Update plans again once the mesh version changes.
    _hasPath = false;
    _path = {};
    return false;
  }
  _hasPath = NavMesh::CalculatePath(_navPosition, _destination, _path);
  if (!_hasPath) _path = {};
  return _hasPath;
}

void NavMeshAgent::ResetPath() {
  _wantsDestination = _pending = _hasPath = false;
  _path = {};
}

bool NavMeshAgent::Warp(const Vector3& position) {
  if (!Finite(position)) return false;
  // Must come before Snap, which reads the transform. The object stays at the new position even
  // when no mesh is found there.
  transform().SetPosition(position);
  ResetPath();
  _speedNow = 0;
  _velocity = Vector3::zero;
  if (!Snap()) return false;
  Place();
  return true;
}

float NavMeshAgent::remainingDistance() const {
  if (!_hasPath) return Mathf::Infinity;
  float d = 0;
  Vector3 from = _navPosition;
  for (size_t i = _corner; i < _path.corners.size(); ++i) {
    d += Vector3::Distance(from, _path.corners[i]);
    from = _path.corners[i];
  }
  return d;
}

void NavMeshAgent::Place() {
  if (!updatePosition) return;
  transform().SetPosition(_navPosition + Vector3{0, baseOffset, 0});
  // Read back instead of reusing the sum above: rounding in the transform would otherwise look
  // like an outside move in the next Update.
  _placed = transform().position();
}

void NavMeshAgent::Update() {
  const float dt = Time::deltaTime();
  if (!(dt > 0)) return;
  // A new mesh, or a move from outside: stand on the mesh again and replan.
  if (_meshVersion != NavMesh::version() ||
      (updatePosition && _onMesh && transform().position() != _placed)) {
    if (!Snap()) return;
    if (_wantsDestination) Plan();
  }
  if (_pending) Plan();
  if (!_onMesh) return;

  const float remaining = _hasPath ? remainingDistance() : 0;
  const float toStop = std::max(remaining - std::max(stoppingDistance, 0.f), 0.f);
  float desired = _hasPath && !_isStopped && toStop > 0 ? std::max(speed, 0.f) : 0.f;
  // Braking from v at rate a takes v * v / (2a) units, so this is the highest speed that can still
  // stop in time. With acceleration 8 and 0.25 units left it is 2; with 1 unit left it is 4, above
  // the default speed, so braking has not begun.
  if (desired > 0 && autoBraking && acceleration > 0)
    desired = std::min(desired, std::sqrt(2 * acceleration * toStop));
  const float change = acceleration > 0 ? acceleration * dt : Mathf::Infinity;
  _speedNow = Mathf::MoveTowards(_speedNow, desired, change);
  if (_hasPath && !_isStopped && !autoBraking && toStop > 0) _speedNow = std::max(_speedNow, 0.f);

  float step = std::min(_speedNow * dt, toStop);
  const Vector3 before = _navPosition;
  // One step may pass several corners: with 0.5 to walk and a corner 0.2 away, the other 0.3 goes
  // into the next leg. The cap by toStop above keeps a long frame from overshooting the stopping
  // point.
  while (step > 0 && _corner < _path.corners.size()) {
    const Vector3 corner = _path.corners[_corner];
    const float d = Vector3::Distance(_navPosition, corner);
    if (d <= step) {
      _navPosition = corner;
      step -= d;
      ++_corner;
    } else {
      _navPosition = Vector3::MoveTowards(_navPosition, corner, step);
      step = 0;
    }
  }
  if (_hasPath &&
      (remaining - Vector3::Distance(before, _navPosition)) <= std::max(stoppingDistance, 0.f) + 1e-4f &&
      _corner >= _path.corners.size())
    _speedNow = 0;
  _velocity = (_navPosition - before) / dt;

  if (updateRotation) {
    // The height is dropped so that slopes do not tilt the object, and speeds below about 0.0001
    // are skipped as they give no usable direction.
    Vector3 flat{_velocity.x, 0, _velocity.z};
    if (flat.sqrMagnitude() > 1e-8f) {
      const Quaternion look = Quaternion::LookRotation(flat);
      transform().SetRotation(Quaternion::RotateTowards(transform().rotation(), look, angularSpeed * dt));
    }
  }
  Place();
}

}  // namespace zr
