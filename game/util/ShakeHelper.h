#pragma once
// Camera shake. A first version: one short position shake; the camera rig's
// own shake routines come with the stage camera later.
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
