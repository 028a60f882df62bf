/*
 * Drives two tween-based effects on out-game elements: a squash that follows a button's pressed
 * state, and an entrance replayed whenever the object is enabled. Both keep handles to their
 * running tweens and kill them before starting new ones, so two tweens never fight over the same
 * value. Both also put the object back to rest in OnDisable, taking a scale of 1 as the resting
 * size.
 */
#include "game/outgame/OutGameWidgets.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"

namespace App::Core::View {

void UIPressScale::Fields(zr::FieldVisitor& f) { f("_PressedScale", _PressedScale); }

void UIPressScale::Awake() { _selectable = GetComponent<zr::Selectable>(); }

// Acts only on the frame where the pressed state changes; tweening on every frame would keep
// restarting the motion. Each tween starts from the current scale, so a quick tap that lets go at
// 0.95 springs back from there. Without a Selectable nothing happens.
void UIPressScale::Update() {
  if (!_selectable) return;
  const bool pressed = _selectable->isPressed();
  if (pressed == _wasPressed) return;
  _wasPressed = pressed;
  _tween.Kill();
  if (pressed)
    _tween = zr::DOScale(transform(), _PressedScale, 0.08f).SetEase(zr::Ease::OutQuad);
  else
    _tween = zr::DOScale(transform(), 1.f, 0.25f).SetEase(zr::Ease::OutBack, 3.f);
}

void UIPressScale::OnDisable() {
  _tween.Kill();
  // Forgetting the press along with the scale means a button still held when the object comes back
  // is seen as a new press and squashes again.
  _wasPressed = false;
  transform().SetLocalScale({1.f, 1.f, 1.f});
}

void UIEntrance::Fields(zr::FieldVisitor& f) {
  f("_Kind", _Kind);
  f("_Delay", _Delay);
  f("_Duration", _Duration);
  f("_FromScale", _FromScale);
  f("_FromOffset", _FromOffset);
  f("_Loop", _Loop);
  f("_LoopScale", _LoopScale);
  f("_LoopPeriod", _LoopPeriod);
}

// The rest position and alpha are read once, before the first Play moves or fades the element.
// Reading them later could catch a value in mid-entrance and make that the new resting place.
void UIEntrance::Awake() {
  if (auto* rect = GetComponent<zr::RectTransform>()) {
    _restPosition = rect->anchoredPosition();
    _hasRest = true;
  }
  if (auto* graphic = GetComponent<zr::Graphic>()) _restAlpha = graphic->color().a;
}

void UIEntrance::OnEnable() { Play(); }

void UIEntrance::OnDisable() {
  _tween.Kill();
  _loopTween.Kill();
  transform().SetLocalScale({1.f, 1.f, 1.f});
  if (auto* rect = GetComponent<zr::RectTransform>(); rect && _hasRest)
    rect->SetAnchoredPosition(_restPosition);
  // Only the Fade kind changes the alpha, so the other kinds leave the colour's alpha as other
  // code has set it.
  if (_Kind == kKind::Fade)
    if (auto* graphic = GetComponent<zr::Graphic>()) {
      zr::Color c = graphic->color();
      c.a = _restAlpha;
      graphic->SetColor(c);
    }
}

void UIEntrance::Play() {
  _tween.Kill();
  _loopTween.Kill();
  auto* rect = GetComponent<zr::RectTransform>();
  // The pulse starts from a tween callback, so it goes through a Ref and checks it, in case the
  // component is gone by then.
  zr::Ref<UIEntrance> self(this);
  auto startLoop = [self] {
    auto* me = self.get();
    if (!me || !me->_Loop) return;
    // A yoyo loop counts one direction as one pass, hence half the period. With the defaults the
    // scale takes 0.35 s to reach 1.06 and 0.35 s to return, which makes the full 0.7 s, and -1
    // repeats it without end.
    me->_loopTween = zr::DOScale(me->transform(), me->_LoopScale, me->_LoopPeriod * 0.5f)
                         .SetEase(zr::Ease::InOutSine)
                         .SetLoops(-1, zr::LoopType::Yoyo);
  };
  switch (_Kind) {
    case kKind::Pop:
      transform().SetLocalScale({_FromScale, _FromScale, _FromScale});
      _tween = zr::DOScale(transform(), 1.f, _Duration).SetEase(zr::Ease::OutBack, 2.2f).SetDelay(_Delay);
      break;
    case kKind::Slide:
      if (!rect || !_hasRest) return;
      // Jumps to the start at once, so the element already waits out its delay in the offset
      // place. A rest position of (0, 50) with an offset of (0, -200) starts at (0, -150).
      rect->SetAnchoredPosition(_restPosition + _FromOffset);
      _tween =
          zr::DOAnchorPos(*rect, _restPosition, _Duration).SetEase(zr::Ease::OutBack, 1.4f).SetDelay(_Delay);
      break;
    case kKind::Fade:
      if (auto* graphic = GetComponent<zr::Graphic>()) {
        zr::Color c = graphic->color();
        c.a = 0.f;
        graphic->SetColor(c);
        // Fades to the alpha stored in Awake and not to the current one, which has just been set
        // to 0.
        _tween = zr::DOFade(*graphic, _restAlpha, _Duration).SetDelay(_Delay);
      }
      break;
  }
  _tween.OnComplete(startLoop);
}

void RegisterOutGameWidgets(zr::ComponentRegistry& registry) {
  registry.Register<UIPressScale>();
  registry.Register<UIEntrance>();
}

}  // namespace App::Core::View
