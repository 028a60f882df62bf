/*
 * Runs the game-over overlay as two independent tweens: a background fade, and a chain of title
 * pop, one-second wait, retry and hiding. _scale holds whichever link of that chain is current, so
 * one Kill in Show is enough to stop a chain left from an earlier Show.
 */
#include "game/outgame/UIGameOverController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"

namespace App::Core::Controller {

void UIGameOverController::Fields(zr::FieldVisitor& f) {
  f("_mBgImage", _mBgImage);
  f("_mTitleRect", _mTitleRect);
  f("_btnRetry", _btnRetry);
}

void UIGameOverController::Awake() {
  Initialize();
  if (auto* button = _btnRetry.get())
    button->OnClickAsObservable().Subscribe([this](const zr::Unit&) { OnClickRetry(); }).AddTo(*this);
}

void UIGameOverController::Initialize() {
  // The alpha is read only once, before Show first sets it to 0; a later read could catch a
  // half-faded value and make that the fade's target. Show calls this too, so it works whether or
  // not Awake has run.
  if (_mIsInitialize) return;
  if (auto* bg = _mBgImage.get()) _mOriginalBgAlpha = bg->color().a;
  _mIsInitialize = true;
}

zr::TweenHandle UIGameOverController::ScaleSequence(zr::Transform& target, float delay,
                                                    std::function<void()> callback) {
  // Set at once rather than as a step of the sequence, so the target is already invisible during
  // the delay.
  target.SetLocalScale({0.f, 0.f, 0.f});
  auto sequence = zr::Tweens::Sequence();
  sequence.AppendInterval(delay)
      .Append(zr::DOScale(target, 1.2f, 0.2f))
      .Append(zr::DOScale(target, 1.f, 0.05f))
      .AppendCallback([callback = std::move(callback)] {
        if (callback) callback();
      });
  return sequence;
}

void UIGameOverController::Show() {
  Initialize();
  sceneObject().SetActive(true);
  if (auto* bg = _mBgImage.get()) {
    zr::Color c = bg->color();
    c.a = 0.f;
    bg->SetColor(c);
    _fade.Kill();
    _fade = zr::DOFade(*bg, _mOriginalBgAlpha, 1.f);
  }
  auto* title = _mTitleRect.get();
  // Without a title there is no chain to run, so the overlay asks for a retry only from its
  // button.
  if (!title) return;
  _scale.Kill();
  zr::Ref<UIGameOverController> self(this);
  _scale = ScaleSequence(title->transform(), 0.f, [self] {
    auto* me = self.get();
    if (!me) return;
    // Storing the wait in _scale lets the next Show cancel it as well. The pop takes 0.2 + 0.05 s,
    // so the automatic retry comes about 1.25 s after Show.
    me->_scale = zr::Tweens::DelayedCall(
        1.f,
        [self] {
          auto* again = self.get();
          if (!again) return;
          again->DelegateOnRetry();
          again->sceneObject().SetActive(false);
        },
        false);
    me->_scale.SetTarget(&me->sceneObject());
  });
  _scale.SetTarget(&sceneObject());
}

void UIGameOverController::OnClickRetry() { DelegateOnRetry(); }

void UIGameOverController::Hide() { sceneObject().SetActive(false); }

}  // namespace App::Core::Controller
