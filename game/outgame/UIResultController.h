#pragma once
// The plain result screen: the clear or failed banner drops in, the coins
// earned show, and half a second after the entrance it moves on by itself
// (next after a clear, retry after a failure). No button.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "game/outgame/ResultData.h"
#include "game/util/MulticastDelegate.h"

namespace zr {
class Animator;
class Image;
class Text;
}  // namespace zr

namespace App::Core::Controller {

class UIResultController final : public zr::Component {
  ZR_COMPONENT(UIResultController)

 public:
  using Delegate = MardleLib::MulticastDelegate<>;
  // How long the screen stays after its entrance.
  static constexpr float kNextDelaySeconds = 0.5f;

  void Show(const Const::ResultData& resultData);
  void Hide();
  // The entrance animation's last frame.
  void DidShow_FrameEvent();

  const Const::ResultData& resultData() const { return _resultData; }

  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::Animator> _animator;
  zr::Ref<zr::Image> _titleImage;
  std::string _TitleClearSprite;
  std::string _TitleFailedSprite;
  // The banner's caption and the coins line, written for the result.
  zr::Ref<zr::Text> _titleText;
  zr::Ref<zr::Text> _claimCoinText;
  Delegate DelegateOnNext;
  Delegate DelegateOnRetry;
  Delegate DelegateOnShown;

 private:
  void Next();

  Const::ResultData _resultData;
  zr::Disposable _nextTimer;
};

}  // namespace App::Core::Controller
