/*
 * Drives the stage's cameras from two sources: settings published by the playing data, which
 * choose projection, placement and field of view, and a target followed sideways in Update. Awake
 * stores the original position and fields of view, and later changes are computed from these, so
 * it must run before a target is set or a scale can take effect on the cameras directly.
 */
#include "game/ingame/view/StageCameraView.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/data/PlayingDataManager.h"
#include "game/util/CameraViews.h"
#include "game/util/ShakeHelper.h"

namespace App::Game::View {

using App::Core::Manager::PlayingDataManager;

void StageCameraView::Fields(zr::FieldVisitor& f) {
  f("_cameras", _cameras);
  f("_cameraAdjust", _cameraAdjust);
  f("_multipleTransform", _multipleTransform);
}

void StageCameraView::Awake() {
  _orgPosition = transform().position();
  // An empty slot gets a filler of 60 so that both lists keep the same indexes.
  for (const auto& camera : _cameras) _orgFov.push_back(camera ? camera->fieldOfView() : 60.f);
  Disposables().Add(PlayingDataManager::I().ObservableCameraPosition().Subscribe(
      [this](const Const::kCameraPosition& p) { ApplyCameraPosition(static_cast<int>(p)); }));
}

void StageCameraView::ApplyCameraPosition(int position) {
  const bool orthographic = position == static_cast<int>(Const::kCameraPosition::Orthographic);
  for (const auto& ref : _cameras)
    if (auto* camera = ref.get()) camera->SetOrthographic(orthographic);
  auto* placements = _multipleTransform.get();
  if (!placements) return;
  // The orthographic view looks from the front placement.
  placements->AllImmediately(orthographic ? static_cast<int>(Const::kCameraPosition::Front) : position);
}

void StageCameraView::SetupChangeFovSubscribe() {
  // A new stage replaces the previous subscription.
  _fovSubscription.Dispose();
  _fovSubscription =
      PlayingDataManager::I().ObservableFovScale().Subscribe([this](float scale) { SetFovScale(scale); });
  // Ends with the component even when it never woke (and so gets no OnDestroy).
  Disposables().Add(_fovSubscription);
}

void StageCameraView::SetFovScale(float scale) {
  // Nonsense values leave the lens alone.
  if (!(scale > 0.01f) || !(scale < 100.f)) return;
  // With an adjuster present the scale goes to it alone; the cameras are not set here as well.
  if (auto* adjust = _cameraAdjust.get()) {
    adjust->SetFovScale(scale);
    return;
  }
  // Scales the original value, not the current one, so calls do not add up: 60 at scale 1.5 gives
  // 90, and scale 1 brings back 60.
  for (std::size_t i = 0; i < _cameras.size() && i < _orgFov.size(); ++i)
    if (auto* camera = _cameras[i].get()) camera->SetFieldOfView(_orgFov[i] * scale);
}

void StageCameraView::Shake() { MardleLib::Helper::ShakeHelper::Execute(transform(), kShakeStrength); }

void StageCameraView::SetFollowTarget(zr::SceneObject* target) {
  if (!target) return;
  _followTarget = target;
  _needFollow = true;
  // Measured from the camera's original position, not from where following may have taken it
  // since.
  _offset = target->transform().position() - _orgPosition;
}

// Turns the target's travel since it was set into a camera x. With the camera's origin at 2 and
// the target set at 5, the offset is 3; a target at 9 gives 6, which is 4 to the right of the
// origin. Travel to the left or within the dead zone keeps the origin, and travel to the right is
// capped at kFollowMax.
float StageCameraView::WantedFollowX(float targetX) const {
  const float x = targetX - _offset.x;
  if (x <= _orgPosition.x + kFollowDeadZone) return _orgPosition.x;
  return std::min(x, _orgPosition.x + kFollowMax);
}

void StageCameraView::Update() {
  if (!_needFollow) return;
  auto* target = _followTarget.get();
  if (!target) return;
  const zr::Vector3 wanted(WantedFollowX(target->transform().position().x), _orgPosition.y, _orgPosition.z);
  // The share of the remaining gap closed this frame: at 0.02 seconds a gap of 5 shrinks by 0.1.
  // The upper clamp keeps a very long frame from overshooting.
  const float k = std::clamp(zr::Time::deltaTime(), 0.f, 1.f);
  const zr::Vector3 current = transform().position();
  transform().SetPosition(current + (wanted - current) * k);
}

void StageCameraView::OnDestroy() { _fovSubscription.Dispose(); }

}  // namespace App::Game::View
