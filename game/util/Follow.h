#pragma once
// Keeps its object at the offset from _target it had when it started; fixed
// axes keep their starting value.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace MardleLib {

class Follow : public zr::Component {
  ZR_COMPONENT(Follow)
 public:
  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::SceneObject> _target;
  bool _FixX = false, _FixY = false, _FixZ = false;

 protected:
  void Start() override;
  // After everything else of the frame moved, so the target is where it ends up.
  void LateUpdate() override;

 private:
  zr::Vector3 _offset;
  zr::Vector3 _orgPosition;
  bool _started = false;
};

}  // namespace MardleLib
