#pragma once
// The coin balance on screen: the stored balance, counted up when a redraw
// with animation is asked for and the text is on screen, written at once
// otherwise (PlayingDataManager::RedrawCoinText).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zr {
class RichText;
}

namespace App::Core::View {

class UICoinText : public zr::Component {
  ZR_COMPONENT(UICoinText)

 public:
  // What the counting is asked to take (it counts for the number
  // animation's own 0.2 s, like every count from the current text).
  static constexpr float kAnimationSeconds = 0.5f;

 protected:
  void Awake() override;

 private:
  zr::Ref<zr::RichText> _mText;
};

}  // namespace App::Core::View
