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
  // One frame's turn of `deltaTime` seconds.
  void Spin(float deltaTime);

  float _SpeedX = 0, _SpeedY = 0, _SpeedZ = 0;  // degrees per second
  bool _UseLocal = false;
  bool _canMove = false;
  zr::Vector3 _orgAngles;

 private:
  // Euler angles read back from a rotation fold past 90 degrees of pitch, so
  // the spin counts its own angles and rereads them only when something else
  // turned the object.
  zr::Vector3 _angles;
  bool _anglesLocal = false;
  bool _hasAngles = false;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace MardleLib
