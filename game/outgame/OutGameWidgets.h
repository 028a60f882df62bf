#pragma once
// Small pieces that make the out-game screens feel alive: a button that
// squashes while it is held and springs back when let go, and an entrance
// that pops or slides an element in each time its object is shown.
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/FieldVisitor.h"
#include "engine/math/Vector2.h"
#include "engine/tween/TweenHandle.h"

namespace zr {
class ComponentRegistry;
class Selectable;
}  // namespace zr

namespace App::Core::View {

// Scales its object to `_PressedScale` while its button is held, then back
// with a little overshoot.
class UIPressScale final : public zr::Component {
  ZR_COMPONENT(UIPressScale)

 public:
  void Fields(zr::FieldVisitor& f) override;
  float _PressedScale = 0.9f;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  zr::Selectable* _selectable = nullptr;
  bool _wasPressed = false;
  zr::TweenHandle _tween;
};

// Each time the object becomes active: waits `_Delay`, then pops its scale
// from `_FromScale` to 1 and/or slides it in from `_FromOffset` (canvas
// units from where it was laid out), with an overshoot. `_Loop` adds a soft
// endless pulse afterwards (a call to action).
class UIEntrance final : public zr::Component {
  ZR_COMPONENT(UIEntrance)

 public:
  ZR_ENUM_IN_CLASS(kKind, int, Pop = 0, Slide = 1, Fade = 2)

  void Fields(zr::FieldVisitor& f) override;
  // Plays the entrance again from its start.
  void Play();

  kKind _Kind = kKind::Pop;
  float _Delay = 0.f;
  float _Duration = 0.35f;
  float _FromScale = 0.f;
  zr::Vector2 _FromOffset;
  bool _Loop = false;
  float _LoopScale = 1.06f;
  float _LoopPeriod = 0.7f;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool _hasRest = false;
  zr::Vector2 _restPosition;
  float _restAlpha = 1.f;
  zr::TweenHandle _tween;
  zr::TweenHandle _loopTween;
};

void RegisterOutGameWidgets(zr::ComponentRegistry& registry);

}  // namespace App::Core::View
