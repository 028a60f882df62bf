#pragma once
// A spinner for handle skins (propellers, wheels): while it may move it turns
// its object by fixed degrees per second about each axis.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace MardleLib {

class RotationController : public zr::Component {
  ZR_COMPONENT(RotationController)
 public:
  void Fields(zr::FieldVisitor& f) override;

  void Play() { _canMove = true; }
  void Stop() { _canMove = false; }
  // Back to the world angles the object had when it was created.
  void Restart();

  float _SpeedX = 0, _SpeedY = 0, _SpeedZ = 0;  // degrees per second
  bool _UseLocal = false;
  bool _canMove = false;
  zr::Vector3 _orgAngles;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace MardleLib
