#pragma once
// The stage camera rig: shows the stored placement of the camera-position
// setting (normal, front, orthographic front), applies the stage's zoom
// through the field-of-view adjuster, shakes, and can pan after a target
// within a small range.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Disposable.h"

namespace zr {
class Camera;
class SceneObject;
}  // namespace zr

namespace MardleLib::View {
class CameraAdjustFieldOfView;
class MultipleTransform;
}  // namespace MardleLib::View

namespace App::Game::View {

class StageCameraView : public zr::Component {
  ZR_COMPONENT(StageCameraView)
 public:
  static constexpr float kShakeStrength = 0.05f;
  // Pans start beyond this distance and never go past the cap.
  static constexpr float kFollowDeadZone = 1.0f;
  static constexpr float kFollowMax = 1.5f;

  // Follows the playing state's zoom factor from now on.
  void SetupChangeFovSubscribe();
  void SetFovScale(float scale);
  void Shake();
  void SetFollowTarget(zr::SceneObject* target);
  // The rig x the follow wants for a target at world x `targetX`.
  float WantedFollowX(float targetX) const;

  MardleLib::View::CameraAdjustFieldOfView* cameraAdjust() const { return _cameraAdjust.get(); }

  void Fields(zr::FieldVisitor& f) override;

  std::vector<zr::Ref<zr::Camera>> _cameras;
  zr::Ref<MardleLib::View::CameraAdjustFieldOfView> _cameraAdjust;
  zr::Ref<MardleLib::View::MultipleTransform> _multipleTransform;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ApplyCameraPosition(int position);

  zr::Ref<zr::SceneObject> _followTarget;
  zr::Vector3 _orgPosition;
  zr::Vector3 _offset;
  bool _needFollow = false;
  // Rigs without an adjuster scale their cameras' own lenses.
  std::vector<float> _orgFov;
  zr::Disposable _fovSubscription;
};

}  // namespace App::Game::View
