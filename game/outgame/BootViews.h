#pragma once
// The small views around boot and scene changes: the canvas scale that
// follows the screen's shape, the safe-area margins, a spinner, the
// scene-transition cover and the offline modal.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

namespace zr {
class Button;
class CanvasScaler;
class ComponentRegistry;
class Image;
class Material;
}  // namespace zr

namespace App::Core::View {

// Matches width on 16:9 and taller portrait screens, height on 4:3, and
// moves linearly between them.
class CanvasScalePresenter final : public zr::Component {
  ZR_COMPONENT(CanvasScalePresenter)

 public:
  // (height / width - 1.77777) / -0.44444, clamped to 0..1.
  static float MatchFor(float screenWidth, float screenHeight);
  void Fields(zr::FieldVisitor& f) override;
  zr::Ref<zr::CanvasScaler> _canvasScaler;

 protected:
  void Awake() override;
};

}  // namespace App::Core::View

namespace MardleLib {

// Margins in canvas units; only top and bottom are applied.
struct ViewAreaOffset {
  int top = 0, bottom = 0, left = 0, right = 0;
  void Fields(zr::FieldVisitor& f) {
    f("top", top);
    f("bottom", bottom);
    f("left", left);
    f("right", right);
  }
};

// Keeps a full-screen rectangle clear of notches: the normal margins on a
// screen whose safe area is its whole height, the notched ones otherwise (by
// orientation).
class AdjustResolutionRectTransform final : public zr::Component {
  ZR_COMPONENT(AdjustResolutionRectTransform)

 public:
  void Fields(zr::FieldVisitor& f) override;
  ViewAreaOffset NormalOffset;
  ViewAreaOffset iPhoneXPortraitOffset;
  ViewAreaOffset iPhoneXLandscapeOffset;

 protected:
  void Start() override;
};

// The cover between scenes: a full-screen image whose material's
// "_Threshold" goes from 1 (covered) to 0 (revealed).
class SceneTransitionsController final : public zr::Component {
  ZR_COMPONENT(SceneTransitionsController)

 public:
  ZR_ENUM_IN_CLASS(kType, int, Black = 0, Soft = 1)
  static constexpr const char* kThreshold = "_Threshold";

  void SetType(kType type);
  void PrepareTransitionIn();
  // Reveals over `duration`; hides the cover and calls `callback` at the end.
  void TransitionIn(float duration, std::function<void()> callback = {});
  // Covers over `duration`; calls `callback` at the end (the cover stays).
  void TransitionOut(float duration, std::function<void()> callback = {});
  void Disable();

  void Fields(zr::FieldVisitor& f) override;
  zr::Ref<zr::Image> _mCoverImage;
  std::vector<std::string> _Materials;

 private:
  zr::Material* CoverMaterial();
  void Tween(float from, float to, float duration, std::function<void()> done);

  zr::TweenHandle _tween;
};

}  // namespace MardleLib

namespace App::Core {

// Spins its object about its local axes, degrees per second.
class Rotator final : public zr::Component {
  ZR_COMPONENT(Rotator)

 public:
  void Fields(zr::FieldVisitor& f) override;
  zr::Vector3 angularSpeed;

 protected:
  void Update() override;
};

}  // namespace App::Core

namespace App::Core::Controller {

// "No connection" with an OK button; closing it calls DelegateOnClose.
class UIOfflineModalController final : public zr::Component {
  ZR_COMPONENT(UIOfflineModalController)

 public:
  void Show();
  void Hide();
  void OnClickOk();
  std::function<void()> DelegateOnClose;

  void Fields(zr::FieldVisitor& f) override;
  zr::Ref<zr::Button> _btnOk;

 protected:
  void Awake() override;
};

}  // namespace App::Core::Controller

namespace App::Core {
void RegisterBootViews(zr::ComponentRegistry& registry);
}
