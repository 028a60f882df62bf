#pragma once
// The stage camera rig: applies the stage's field-of-view scale to the
// rig's cameras.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"

namespace zr {
class Camera;
}

namespace App::Game::View {

class StageCameraView : public zr::Component {
  ZR_COMPONENT(StageCameraView)
 public:
  // Follows the playing state's field-of-view scale from now on.
  void SetupChangeFovSubscribe();

  void Fields(zr::FieldVisitor& f) override;

  std::vector<zr::Ref<zr::Camera>> _cameras;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<float> _orgFov;
  zr::Disposable _fovSubscription;
};

}  // namespace App::Game::View
