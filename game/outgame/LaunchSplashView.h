#pragma once
// The launch splash: title art with a progress bar, shown from the first
// frame until the first stage is ready. It lives across scene loads; the
// bar fills over 5 seconds whatever boot does, and jumps to full when the
// splash is dismissed.
#include <functional>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "game/util/SingletonComponent.h"

namespace zr {
class Image;
}

namespace App::Core::View {

class LaunchSplashView : public MardleLib::SingletonComponent<LaunchSplashView> {
  ZR_COMPONENT(LaunchSplashView)

 public:
  static constexpr float kBarSeconds = 5.f;
  static constexpr float kDismissSeconds = 0.3f;

  // Fills the bar, moves the splash into the active scene, fades the overlay
  // in over 0.3 s, then calls `callback` and destroys the splash.
  void Dismiss(std::function<void()> callback);
  bool dismissing() const { return _dismissing; }

  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::Image> _overlayImg;
  zr::Ref<zr::Image> _barImg;

 protected:
  void Start() override;

 private:
  zr::TweenHandle _seq;
  bool _dismissing = false;
};

}  // namespace App::Core::View
