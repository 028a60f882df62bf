#pragma once
// Value tweens: a getter, a setter and an end value of any type with
// TweenValueTraits (float, vectors, colours, rotations).
#include <concepts>
#include <functional>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/tween/Tween.h"

namespace zr {

// How a value type interpolates. Lerp is unclamped (overshooting eases go past
// the end); Change is what gets from a to b, Add applies a change, Scale
// repeats it (used by relative tweens and incremental loops).
template <class T>
struct TweenValueTraits;

template <class T>
struct LinearTweenValueTraits {
  static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
  static T Change(const T& a, const T& b) { return b - a; }
  static T Add(const T& a, const T& change) { return a + change; }
  static T Scale(const T& change, int times) { return change * static_cast<float>(times); }
};

template <>
struct TweenValueTraits<float> : LinearTweenValueTraits<float> {};
template <>
struct TweenValueTraits<Vector2> : LinearTweenValueTraits<Vector2> {};
template <>
struct TweenValueTraits<Vector3> : LinearTweenValueTraits<Vector3> {};
template <>
struct TweenValueTraits<Vector4> : LinearTweenValueTraits<Vector4> {};
template <>
struct TweenValueTraits<Color> : LinearTweenValueTraits<Color> {};

// Rotations slerp along the shorter arc. A relative change is applied about the
// rotation's own axes (start * change).
template <>
struct TweenValueTraits<Quaternion> {
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) { return Quaternion::SlerpUnclamped(a, b, t); }
  static Quaternion Change(const Quaternion& a, const Quaternion& b) { return Quaternion::Inverse(a) * b; }
  static Quaternion Add(const Quaternion& a, const Quaternion& change) { return (a * change).normalized(); }
  static Quaternion Scale(const Quaternion& change, int times) {
    float angle = 0.f;
    Vector3 axis;
    change.ToAngleAxis(angle, axis);
    return Quaternion::AngleAxis(angle * static_cast<float>(times), axis);
  }
};

template <class T>
concept TweenValue = requires(const T& a, const T& b, float t, int n) {
  { TweenValueTraits<T>::Lerp(a, b, t) } -> std::convertible_to<T>;
  { TweenValueTraits<T>::Change(a, b) } -> std::convertible_to<T>;
  { TweenValueTraits<T>::Add(a, b) } -> std::convertible_to<T>;
  { TweenValueTraits<T>::Scale(a, n) } -> std::convertible_to<T>;
};

// Tweens whatever the getter reads towards `end`. The start value is read when
// the tween starts (after its delay); a relative tween's end is start + end.
template <TweenValue T>
class Tweener final : public Tween {
 public:
  using Traits = TweenValueTraits<T>;

  Tweener(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
      : _getter(std::move(getter)), _setter(std::move(setter)), _endSetting(end) {
    settings.duration = duration;
  }

  const T& startValue() const { return _start; }
  const T& endValue() const { return _end; }

  void Release() override {
    _getter = nullptr;
    _setter = nullptr;
    Tween::Release();
  }

 protected:
  bool Startup() override {
    if (!_getter || !_setter) return false;
    _start = _getter();
    _end = settings.relative ? Traits::Add(_start, _endSetting) : _endSetting;
    return true;
  }

  void RenderLoop(int loop, double position) override {
    const float e = EvaluateEase(LoopFraction(loop, position));
    if (settings.loopType == LoopType::Incremental && loop > 0) {
      const T shift = Traits::Scale(Traits::Change(_start, _end), loop);
      _setter(Traits::Lerp(Traits::Add(_start, shift), Traits::Add(_end, shift), e));
    } else {
      _setter(Traits::Lerp(_start, _end, e));
    }
  }

 private:
  std::function<T()> _getter;
  std::function<void(T)> _setter;
  T _endSetting;
  T _start{};
  T _end{};
};

}  // namespace zr
