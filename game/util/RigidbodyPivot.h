#pragma once
// Set the centre of mass of the body on their object when they are created:
// a top-heavy model can be made to stand up or swing the way it should.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace MardleLib {

class RigidbodyPivot : public zr::Component {
  ZR_COMPONENT(RigidbodyPivot)
 public:
  void Fields(zr::FieldVisitor& f) override;
  zr::Vector3 center{0, -0.2f, 0};  // local

 protected:
  void Awake() override;
};

// The same for a Rigidbody2D (x and y of `center`).
class Rigidbody2DPivot : public zr::Component {
  ZR_COMPONENT(Rigidbody2DPivot)
 public:
  void Fields(zr::FieldVisitor& f) override;
  zr::Vector3 center;

 protected:
  void Awake() override;
};

}  // namespace MardleLib
