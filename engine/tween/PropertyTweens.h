#pragma once
// Tween shortcuts for anything with the right accessors: images, text, canvas
// groups, rect transforms, materials. Each is a template constrained by a
// concept, so a class only needs the accessor pair to be tweened:
//
//   DOFade(image, 0.f, 0.3f);             // color()/SetColor(Color), or alpha()/SetAlpha(float)
//   DOFillAmount(ring, 1.f, 2.f);         // fillAmount()/SetFillAmount(float)
//   DOFloat(material, 1.f, "_Arc2", 2.f); // GetFloat(name)/SetFloat(name, float)
//   DOAnchorPos(rect, {0, 120}, 0.4f);    // anchoredPosition()/SetAnchoredPosition(Vector2)
//   DOScale(transform, 1.2f, 0.2f);       // localScale()/SetLocalScale(Vector3)
//
// Liveness: a target that is an engine object (a component, a scene object)
// or a Transform is the tween's target, so destroying it stops the tween
// safely and DOKill(target) finds it. A target that is neither (a material
// held by a renderer) is found by DOKill through its address; pass `owner`
// (the object that keeps it alive) so the tween stops when the owner goes.
// Without an owner such a target must outlive its tweens.
#include <concepts>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace zr {

template <class T>
concept ColorTarget = requires(T& t, Color c) {
  { t.color() } -> std::convertible_to<Color>;
  t.SetColor(c);
};
template <class T>
concept AlphaTarget = requires(T& t, float a) {
  { t.alpha() } -> std::convertible_to<float>;
  t.SetAlpha(a);
};
template <class T>
concept FillAmountTarget = requires(T& t, float v) {
  { t.fillAmount() } -> std::convertible_to<float>;
  t.SetFillAmount(v);
};
template <class T>
concept FloatPropertyTarget = requires(T& t, const std::string& name, float v) {
  { t.GetFloat(name) } -> std::convertible_to<float>;
  t.SetFloat(name, v);
};
template <class T>
concept ColorPropertyTarget = requires(T& t, const std::string& name, Color c) {
  { t.GetColor(name) } -> std::convertible_to<Color>;
  t.SetColor(name, c);
};
template <class T>
concept AnchoredPositionTarget = requires(T& t, Vector2 v) {
  { t.anchoredPosition() } -> std::convertible_to<Vector2>;
  t.SetAnchoredPosition(v);
};
template <class T>
concept SizeDeltaTarget = requires(T& t, Vector2 v) {
  { t.sizeDelta() } -> std::convertible_to<Vector2>;
  t.SetSizeDelta(v);
};
template <class T>
concept LocalScaleTarget = requires(T& t, Vector3 v) {
  { t.localScale() } -> std::convertible_to<Vector3>;
  t.SetLocalScale(v);
};

namespace tween_detail {

struct TargetInfo {
  const void* key;
  std::shared_ptr<ObjectLife> life;
};

template <class T>
TargetInfo TargetOf(T& target, const Object* owner = nullptr) {
  if constexpr (std::derived_from<T, Object>) {
    const Object* object = &target;
    return {object, object->life()};
  } else if constexpr (std::derived_from<T, Transform>) {
    const Object* object = TweenTargetOf(target);
    return {object, object->life()};
  } else {
    return {&target, owner ? owner->life() : nullptr};
  }
}

template <class T>
TweenHandle WithTarget(TweenHandle handle, T& target, const Object* owner) {
  TargetInfo info = TargetOf(target, owner);
  return handle.SetTargetKey(info.key, std::move(info.life));
}

}  // namespace tween_detail

// Alpha: of alpha()/SetAlpha when the type has them, else of the colour's a.
template <class T>
  requires AlphaTarget<T> || ColorTarget<T>
TweenHandle DOFade(T& target, float alpha, float duration, const Object* owner = nullptr) {
  T* p = &target;
  if constexpr (AlphaTarget<T>) {
    return tween_detail::WithTarget(
        Tweens::To([p] { return static_cast<float>(p->alpha()); }, [p](float a) { p->SetAlpha(a); }, alpha, duration),
        target, owner);
  } else {
    return tween_detail::WithTarget(Tweens::To([p] { return static_cast<Color>(p->color()).a; },
                                               [p](float a) {
                                                 Color c = p->color();
                                                 c.a = a;
                                                 p->SetColor(c);
                                               },
                                               alpha, duration),
                                    target, owner);
  }
}

template <ColorTarget T>
TweenHandle DOColor(T& target, const Color& to, float duration, const Object* owner = nullptr) {
  T* p = &target;
  return tween_detail::WithTarget(
      Tweens::To([p] { return static_cast<Color>(p->color()); }, [p](Color c) { p->SetColor(c); }, to, duration),
      target, owner);
}

// A named colour property (materials).
template <ColorPropertyTarget M>
TweenHandle DOColor(M& material, const Color& to, std::string property, float duration,
                    const Object* owner = nullptr) {
  M* p = &material;
  return tween_detail::WithTarget(Tweens::To([p, property] { return static_cast<Color>(p->GetColor(property)); },
                                             [p, property](Color c) { p->SetColor(property, c); }, to, duration),
                                  material, owner);
}

// A named float property (materials).
template <FloatPropertyTarget M>
TweenHandle DOFloat(M& material, float to, std::string property, float duration, const Object* owner = nullptr) {
  M* p = &material;
  return tween_detail::WithTarget(Tweens::To([p, property] { return static_cast<float>(p->GetFloat(property)); },
                                             [p, property](float v) { p->SetFloat(property, v); }, to, duration),
                                  material, owner);
}

template <FillAmountTarget T>
TweenHandle DOFillAmount(T& target, float to, float duration, const Object* owner = nullptr) {
  T* p = &target;
  return tween_detail::WithTarget(Tweens::To([p] { return static_cast<float>(p->fillAmount()); },
                                             [p](float v) { p->SetFillAmount(v); }, to, duration),
                                  target, owner);
}

template <AnchoredPositionTarget T>
TweenHandle DOAnchorPos(T& rect, const Vector2& to, float duration, const Object* owner = nullptr) {
  T* p = &rect;
  return tween_detail::WithTarget(Tweens::To([p] { return static_cast<Vector2>(p->anchoredPosition()); },
                                             [p](Vector2 v) { p->SetAnchoredPosition(v); }, to, duration),
                                  rect, owner);
}

namespace tween_detail {
// One axis (0 = x, 1 = y) of an anchored position.
template <AnchoredPositionTarget T>
TweenHandle AnchorPosAxis(T& rect, int axis, float to, float duration, const Object* owner) {
  T* p = &rect;
  return WithTarget(Tweens::To([p, axis] { return static_cast<Vector2>(p->anchoredPosition())[axis]; },
                               [p, axis](float value) {
                                 Vector2 v = p->anchoredPosition();
                                 v[axis] = value;
                                 p->SetAnchoredPosition(v);
                               },
                               to, duration),
                    rect, owner);
}
}  // namespace tween_detail

template <AnchoredPositionTarget T>
TweenHandle DOAnchorPosX(T& rect, float to, float duration, const Object* owner = nullptr) {
  return tween_detail::AnchorPosAxis(rect, 0, to, duration, owner);
}

template <AnchoredPositionTarget T>
TweenHandle DOAnchorPosY(T& rect, float to, float duration, const Object* owner = nullptr) {
  return tween_detail::AnchorPosAxis(rect, 1, to, duration, owner);
}

template <SizeDeltaTarget T>
TweenHandle DOSizeDelta(T& rect, const Vector2& to, float duration, const Object* owner = nullptr) {
  T* p = &rect;
  return tween_detail::WithTarget(Tweens::To([p] { return static_cast<Vector2>(p->sizeDelta()); },
                                             [p](Vector2 v) { p->SetSizeDelta(v); }, to, duration),
                                  rect, owner);
}

template <LocalScaleTarget T>
TweenHandle DOScale(T& target, const Vector3& to, float duration, const Object* owner = nullptr) {
  T* p = &target;
  return tween_detail::WithTarget(Tweens::To([p] { return static_cast<Vector3>(p->localScale()); },
                                             [p](Vector3 v) { p->SetLocalScale(v); }, to, duration),
                                  target, owner);
}

// Uniform scale.
template <LocalScaleTarget T>
TweenHandle DOScale(T& target, float to, float duration, const Object* owner = nullptr) {
  return DOScale(target, Vector3(to, to, to), duration, owner);
}

// Every tween of the target (see the note on liveness above for what a
// target is). Return how many were affected.
template <class T>
int DOKill(T& target, bool complete = false) {
  return Tweens::KillByKey(tween_detail::TargetOf(target).key, complete);
}
template <class T>
int DOComplete(T& target) {
  return Tweens::CompleteByKey(tween_detail::TargetOf(target).key);
}
template <class T>
bool DOIsTweening(T& target) {
  return Tweens::IsTweeningByKey(tween_detail::TargetOf(target).key);
}
// Through a pointer: the pointee is the target (null does nothing).
template <class T>
int DOKill(T* target, bool complete = false) {
  return target ? DOKill(*target, complete) : 0;
}
template <class T>
int DOComplete(T* target) {
  return target ? DOComplete(*target) : 0;
}
template <class T>
bool DOIsTweening(T* target) {
  return target && DOIsTweening(*target);
}

}  // namespace zr
