#pragma once
// The switch buttons of the settings panel. A toggle button shows one of two
// images (the on look and the off look: any child objects) and runs Click()
// when pressed; on its first frame it takes the object's Button, adding one
// when there is none.
//
// Template fields: "_SpriteOn", "_SpriteOff" (the two looks, paths inside the template).
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

namespace zr {
class SceneObject;
}

namespace MardleLib {

class BtnToggleView : public zr::Component {
  ZR_COMPONENT(BtnToggleView)

  // What a press does.
  virtual void Click() {}
  // The two looks, for buttons built in code.
  void SetLooks(zr::SceneObject* on, zr::SceneObject* off);

  void Fields(zr::FieldVisitor& f) override;

 protected:
  void Start() override;
  // Shows the on look or the off look.
  void Redraw(bool on);

  zr::Ref<zr::SceneObject> _SpriteOn;
  zr::Ref<zr::SceneObject> _SpriteOff;
};

// The sound switch: follows the sound manager's switch, starting the music
// when it turns on and stopping it when it turns off; a press toggles it.
class BtnSoundView : public BtnToggleView {
  ZR_COMPONENT(BtnSoundView)

  void Click() override;

 protected:
  void Start() override;
};

// The vibration switch: follows the vibration switch; a press toggles it.
class BtnVibeView : public BtnToggleView {
  ZR_COMPONENT(BtnVibeView)

  void Click() override;

 protected:
  void Start() override;
};

}  // namespace MardleLib
