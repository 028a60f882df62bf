/*
 * Keeps a NavMeshAgent heading for a target that may move, by giving it a new destination on each
 * Update while playing. SetTarget comes before Play, which does nothing without a target; Play and
 * Stop also switch the agent's own stopped state.
 */
#include "game/util/NavMeshMover3D.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

namespace MardleLib {

void NavMeshMover3D::Fields(zr::FieldVisitor& f) { f("_Fix", _Fix); }

void NavMeshMover3D::Start() { Agent(); }

// The lookup is repeated while none is found, so an agent added later is picked up.
zr::NavMeshAgent* NavMeshMover3D::Agent() {
  if (!_agent) _agent = GetComponent<zr::NavMeshAgent>();
  return _agent.get();
}

void NavMeshMover3D::SetTarget(zr::SceneObject* target) { _targetTransform = target; }

void NavMeshMover3D::Play() {
  if (!_targetTransform) return;
  _isPlaying = true;
  if (zr::NavMeshAgent* agent = Agent()) agent->SetIsStopped(false);
}

void NavMeshMover3D::Stop() {
  _isPlaying = false;
  if (zr::NavMeshAgent* agent = Agent()) agent->SetIsStopped(true);
}

void NavMeshMover3D::Update() {
  if (!_isPlaying) return;
  zr::NavMeshAgent* agent = Agent();
  zr::SceneObject* target = _targetTransform.get();
  if (!agent || !target) return;
  const zr::Vector3 t = target->transform().position();
  // The agent's own height: the mesh decides where it stands.
  agent->SetDestination({_Fix.X ? 0.f : t.x, transform().position().y, _Fix.Z ? 0.f : t.z});
}

}  // namespace MardleLib
