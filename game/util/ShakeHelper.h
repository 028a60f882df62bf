#pragma once
// Camera shake: one short position shake.
#include <functional>

namespace zr {
class Transform;
}

namespace MardleLib::Helper {

class ShakeHelper {
 public:
  ShakeHelper() = delete;
  // Shakes `target` by up to `strength` world units; `onComplete` may be empty.
  static void Execute(zr::Transform& target, float strength, std::function<void()> onComplete = {});
  static constexpr float kDuration = 0.3f;
};

}  // namespace MardleLib::Helper
