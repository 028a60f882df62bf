#pragma once
// Camera shakes: one short, fading position shake of half a second. The plain
// form keeps the depth axis still, ExecuteFixY keeps the height still, and
// the vector form shakes by the given strength per axis.
#include <functional>

#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

namespace zr {
class Transform;
}

namespace MardleLib::Helper {

class ShakeHelper {
 public:
  ShakeHelper() = delete;
  // Strength (strong, strong, 0); `callback` may be empty.
  static zr::TweenHandle Execute(zr::Transform& t, float strong, std::function<void()> callback = {});
  // Strength (strong, 0, strong).
  static zr::TweenHandle ExecuteFixY(zr::Transform& t, float strong, std::function<void()> callback = {});
  static zr::TweenHandle Execute(zr::Transform& t, const zr::Vector3& strong,
                                 std::function<void()> callback = {});

  static constexpr float kDuration = 0.5f;
  static constexpr int kVibrato = 10;
  static constexpr float kRandomness = 90.f;
};

}  // namespace MardleLib::Helper
