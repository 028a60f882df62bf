#pragma once
// The main scene's title screen: the stage the player is on and a button
// that plays it (the in-game scene on its own), with the loading modal while
// it loads. The launch splash goes once the title is up.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace zr {
class Button;
class Text;
}  // namespace zr

namespace App::Core {
class UILoadingModalController;
}

namespace App::Core::Controller {

class TitleSceneController final : public zr::Component {
  ZR_COMPONENT(TitleSceneController)

 public:
  // Plays the current stage: the modal, then the stage's scene.
  void OnClickPlay();

  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::Text> _stageText;
  zr::Ref<zr::Button> _playButton;
  zr::Ref<UILoadingModalController> _loadingModal;
  std::string _playSceneName = "InGame";
  // How long the modal is up before the stage loads, so it is seen.
  float _loadingSeconds = 0.4f;

 protected:
  void Awake() override;
  void Start() override;

 private:
  bool _loading = false;
};

}  // namespace App::Core::Controller
