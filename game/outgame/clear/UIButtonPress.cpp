/*
 * Each frame eases the body's uniform scale towards a goal chosen from the button's state.
 */
#include "game/outgame/clear/UIButtonPress.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectables.h"

namespace App::Core::View {

void UIButtonPress::Fields(zr::FieldVisitor& f) {
  f("_button", _button);
  f("_body", _body);
  f("_pressedScale", _pressedScale);
  f("_sharpness", _sharpness);
}

void UIButtonPress::Awake() {
  if (!_button) _button = zr::Ref<zr::Button>(GetComponent<zr::Button>());
}

void UIButtonPress::Update() {
  if (!_body) return;
  const bool pressed = _button && _button->isPressed() && _button->IsInteractable();
  const float goal = pressed ? _pressedScale : 1.f;
  zr::Transform& t = _body->transform();
  const float now = t.localScale().x;
  // Within 0.0001 the scale snaps to the goal once, so a resting button writes nothing.
  if (std::fabs(now - goal) < 1e-4f) {
    if (now != goal) t.SetLocalScale({goal, goal, 1.f});
    return;
  }
  // Independent of frame rate: at sharpness 30 a 1/60 s frame covers 1 - e^-0.5, about 39% of the
  // gap.
  const float k = 1.f - std::exp(-_sharpness * zr::Time::deltaTime());
  const float next = now + (goal - now) * k;
  t.SetLocalScale({next, next, 1.f});
}

}  // namespace App::Core::View
