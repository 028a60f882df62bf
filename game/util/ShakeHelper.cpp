/*
 * Starts a position shake tween: the two scalar forms build a strength vector and pass it to the
 * vector form, which starts the tween and returns its handle.
 */
#include "game/util/ShakeHelper.h"

#include "engine/tween/TransformTweens.h"

namespace MardleLib::Helper {

zr::TweenHandle ShakeHelper::Execute(zr::Transform& t, float strong, std::function<void()> callback) {
  return Execute(t, zr::Vector3(strong, strong, 0.f), std::move(callback));
}

zr::TweenHandle ShakeHelper::ExecuteFixY(zr::Transform& t, float strong, std::function<void()> callback) {
  return Execute(t, zr::Vector3(strong, 0.f, strong), std::move(callback));
}

zr::TweenHandle ShakeHelper::Execute(zr::Transform& t, const zr::Vector3& strong,
                                     std::function<void()> callback) {
  auto handle =
      zr::DOShakePosition(t, kDuration, strong, kVibrato, kRandomness, /*snapping=*/false, /*fadeOut=*/true);
  // An empty callback is not registered, so the handle is returned without a completion handler
  // from here.
  if (callback) handle.OnComplete(std::move(callback));
  return handle;
}

}  // namespace MardleLib::Helper
