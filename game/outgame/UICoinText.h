#pragma once
// The coin balance on screen. It follows the playing state's redraw pulse:
// an animated redraw counts up from what it shows to the stored balance
// while the text is on screen; any other redraw, or one while it is hidden,
// writes the balance at once.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"

namespace zr {
class Text;
}

namespace App::Core::View {

class UICoinText final : public zr::Component {
  ZR_COMPONENT(UICoinText)

 public:
  // How long the count takes.
  static constexpr float kCountSeconds = 0.2f;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Count(int to);

  zr::Ref<zr::Text> _mText;
  zr::TweenHandle _count;
};

}  // namespace App::Core::View
