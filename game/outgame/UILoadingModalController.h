#pragma once
// The loading modal: a dimmed screen with a card showing a player skin's icon
// that changes with each frame of its looping animation.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace zr {
class Animation;
class Canvas;
class Image;
}  // namespace zr

namespace App::Core {

class UILoadingModalController : public zr::Component {
  ZR_COMPONENT(UILoadingModalController)

 public:
  // The icon of a skin: this prefix and the skin id.
  static constexpr const char* kIconPrefix = "Skins/ic_skin_";

  // Shows the canvas with a new icon and plays the animation from its start.
  void Show();
  // Stops the animation and hides the canvas.
  void Hide();
  // Called by the animation at each frame change: a new icon.
  void FrameAnimation();
  bool shown() const;

  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::Canvas> _canvas;
  zr::Ref<zr::Image> _image;
  zr::Ref<zr::Animation> _animation;

 protected:
  void Start() override { FrameAnimation(); }

 private:
  void SetRandomImage();
};

}  // namespace App::Core
