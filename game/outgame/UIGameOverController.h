#pragma once
// A game-over overlay: the background fades in, the title pops in, and a
// second later it asks for a retry by itself (or at once from its button).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "game/util/MulticastDelegate.h"

namespace zr {
class Button;
class Image;
class RectTransform;
class Transform;
}  // namespace zr

namespace App::Core::Controller {

class UIGameOverController final : public zr::Component {
  ZR_COMPONENT(UIGameOverController)

 public:
  using Delegate = MardleLib::MulticastDelegate<>;

  void Initialize();
  void Show();
  void Hide();
  void OnClickRetry();

  // Scale to zero, wait `delay`, to 1.2 in 0.2 s, to 1 in 0.05 s, then `callback`.
  static zr::TweenHandle ScaleSequence(zr::Transform& target, float delay, std::function<void()> callback);

  float originalBgAlpha() const { return _mOriginalBgAlpha; }

  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::Image> _mBgImage;
  zr::Ref<zr::RectTransform> _mTitleRect;
  zr::Ref<zr::Button> _btnRetry;
  Delegate DelegateOnRetry;

 protected:
  void Awake() override;

 private:
  bool _mIsInitialize = false;
  float _mOriginalBgAlpha = 0.f;
  zr::TweenHandle _fade;
  zr::TweenHandle _scale;
};

}  // namespace App::Core::Controller
