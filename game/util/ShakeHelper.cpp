/*
 * Starts a position shake lasting kDuration on the target and hooks the callback to its completion
 * if one was given.
 */
#include "game/util/ShakeHelper.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenHandle.h"

namespace MardleLib::Helper {

void ShakeHelper::Execute(zr::Transform& target, float strength, std::function<void()> onComplete) {
  auto handle = zr::DOShakePosition(target, kDuration, strength);
  if (onComplete) handle.OnComplete(std::move(onComplete));
}

}  // namespace MardleLib::Helper
