#pragma once
// The coin balance on screen. It follows the playing state's redraw pulse:
// an animated redraw counts up from what it shows to the stored balance
// while the text is on screen (TextExtentions' number animation); a redraw
// without animation, or one while it is hidden, writes the balance at once.
// The pulse's closing None changes nothing: acting on it would show the end
// value for a frame before the count.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zr {
class Text;
}

namespace App::Core::View {

class UICoinText final : public zr::Component {
  ZR_COMPONENT(UICoinText)

 public:
  // What the count is asked to take; like every count from the text's
  // current value it runs TextExtentions::kCurrentTextDuration (0.2 s).
  static constexpr float kCountSeconds = 0.5f;

 protected:
  void Awake() override;

 private:
  void Count(int to);

  zr::Ref<zr::Text> _mText;
};

}  // namespace App::Core::View
