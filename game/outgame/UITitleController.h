#pragma once
// The title screen laid over the stage before the first touch: the level
// number, the buttons to the skin screens and the settings panel with the
// sound and vibration switches.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/util/MulticastDelegate.h"

namespace zr {
class Button;
class Text;
}  // namespace zr

namespace App::Core::View {

// Groups the title elements that appear only from a configured stage on.
class UITitleContainerView final : public zr::Component {
  ZR_COMPONENT(UITitleContainerView)

 public:
  void Show();
  void Hide();
};

}  // namespace App::Core::View

namespace App::Core::Controller {

class UITitleController final : public zr::Component {
  ZR_COMPONENT(UITitleController)

 public:
  using Delegate = MardleLib::MulticastDelegate<>;

  void Show();
  void Hide();
  // "LEVEL <stageNo>"; the container view shows from the configured stage on.
  void SetStageNo(int stageNo);

  void OnClickSkin();
  void OnClickSkinExtra();
  void OnClickSettings();

  bool isShowSettings() const { return _mIsShowSettings; }

  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::SceneObject> _mSettingsContainerObject;
  zr::Ref<zr::Text> _stageNoText;
  zr::Ref<View::UITitleContainerView> _containerView;
  std::vector<zr::Ref<zr::SceneObject>> _mNeedHideObjectsInDev;
  zr::Ref<zr::Button> _btnSkin;
  zr::Ref<zr::Button> _btnSkinExtra;
  zr::Ref<zr::Button> _btnSettings;
  Delegate DelegateOnSkin;
  Delegate DelegateOnSkinExtra;

 protected:
  void Awake() override;

 private:
  bool _mIsShowSettings = false;
};

}  // namespace App::Core::Controller
