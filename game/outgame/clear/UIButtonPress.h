#pragma once
// The press of a button felt on screen: while the button is held down its
// body shrinks a little, and springs back when it is let go.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace zr {
class Button;
class SceneObject;
}  // namespace zr

namespace App::Core::View {

class UIButtonPress : public zr::Component {
  ZR_COMPONENT(UIButtonPress)

 public:
  void Fields(zr::FieldVisitor& f) override;

  // The button (the one on this object when empty) and what shrinks.
  zr::Ref<zr::Button> _button;
  zr::Ref<zr::SceneObject> _body;
  float _pressedScale = 0.92f;
  // How quickly the body follows, per second.
  float _sharpness = 30.f;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace App::Core::View
