#pragma once
// Chases a target object over the navigation mesh with the NavMeshAgent on
// its object: every frame while moving the agent heads for the target's x
// and z at its own height (a fixed x or z heads for 0 on that axis).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/util/IMover.h"

namespace zr {
class NavMeshAgent;
}

namespace MardleLib {

class NavMeshMover3D : public zr::Component, public IMover3D {
  ZR_COMPONENT(NavMeshMover3D)
 public:
  using Fix = Fix3;
  void Fields(zr::FieldVisitor& f) override;

  void SetTarget(zr::SceneObject* target) override;
  void Play() override;
  void Resume() override { Play(); }
  void Stop() override;
  void Pause() override { Stop(); }
  bool isPlaying() const { return _isPlaying; }

  Fix _Fix;

 protected:
  void Start() override;
  void Update() override;

 private:
  zr::NavMeshAgent* Agent();

  bool _isPlaying = false;
  zr::Ref<zr::NavMeshAgent> _agent;
  zr::Ref<zr::SceneObject> _targetTransform;
};

}  // namespace MardleLib
