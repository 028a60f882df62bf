/*
 * Fits boot UI to the screen and drives the cover between scenes. The canvas match and the margins
 * are computed one time, in Awake and Start, from the screen as it is then; a later rotation does
 * not redo them. The cover keeps its state in the image's material: SetType installs a private
 * copy, and the transition calls then write the threshold on whichever copy is current. The type
 * therefore has to be chosen before a transition starts. RegisterBootViews makes these components
 * known to the registry.
 */
#include "game/outgame/BootViews.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Material.h"
#include "engine/tween/PropertyTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/UiAssets.h"

namespace App::Core::View {

// A zero or negative width gives 0 and avoids the division. For 1200 x 1920 the ratio is 1.6, so
// (1.6 - 1.77777) / -0.44444 gives about 0.4. A landscape screen has a ratio below 1 and clamps to
// 1.
float CanvasScalePresenter::MatchFor(float screenWidth, float screenHeight) {
  if (screenWidth <= 0) return 0.f;
  const float r = screenHeight / screenWidth;
  return std::clamp((r - 1.77777f) / -0.44444f, 0.f, 1.f);
}

void CanvasScalePresenter::Fields(zr::FieldVisitor& f) { f("_canvasScaler", _canvasScaler); }

void CanvasScalePresenter::Awake() {
  if (auto* scaler = _canvasScaler.get())
    scaler->SetMatchWidthOrHeight(
        MatchFor(static_cast<float>(zr::Screen::width()), static_cast<float>(zr::Screen::height())));
}

}  // namespace App::Core::View

namespace MardleLib {

void AdjustResolutionRectTransform::Fields(zr::FieldVisitor& f) {
  f("NormalOffset", NormalOffset);
  f("iPhoneXPortraitOffset", iPhoneXPortraitOffset);
  f("iPhoneXLandscapeOffset", iPhoneXLandscapeOffset);
}

void AdjustResolutionRectTransform::Start() {
  auto* rect = sceneObject().GetComponent<zr::RectTransform>();
  if (!rect) return;
  const auto orientation = zr::Screen::orientation();
  // The heights are compared exactly, so the slightest vertical inset selects the notched margins.
  const bool notched = zr::Screen::safeArea().height != static_cast<float>(zr::Screen::height());
  const bool landscape = orientation == zr::ScreenOrientation::LandscapeLeft ||
                         orientation == zr::ScreenOrientation::LandscapeRight;
  const ViewAreaOffset& o = !notched    ? NormalOffset
                            : landscape ? iPhoneXLandscapeOffset
                                        : iPhoneXPortraitOffset;
  const zr::Vector2 upper = rect->offsetMax();
  const zr::Vector2 lower = rect->offsetMin();
  // The margins are added to the offsets already set in the scene: a top of 40 turns an upper y of
  // 0 into -40, and a bottom of 20 turns a lower y of 0 into 20. A second run would move the edges
  // in again.
  rect->SetOffsetMax({upper.x, upper.y - static_cast<float>(o.top)});
  rect->SetOffsetMin({lower.x, lower.y + static_cast<float>(o.bottom)});
}

void SceneTransitionsController::Fields(zr::FieldVisitor& f) {
  f("_mCoverImage", _mCoverImage);
  f("_Materials", _Materials);
}

void SceneTransitionsController::SetType(kType type) {
  auto* image = _mCoverImage.get();
  if (!image || _Materials.empty()) return;
  // The modulo keeps the index in range when fewer materials are configured than there are types:
  // with one material, Soft gives 1 % 1 = 0 and shares it with Black.
  const size_t index = static_cast<size_t>(static_cast<int>(type)) % _Materials.size();
  if (auto material = zr::UiAssets::LoadMaterial(_Materials[index]))
    image->SetMaterial(std::make_shared<zr::Material>(*material));
}

zr::Material* SceneTransitionsController::CoverMaterial() {
  auto* image = _mCoverImage.get();
  return image ? image->material().get() : nullptr;
}

void SceneTransitionsController::PrepareTransitionIn() {
  if (auto* image = _mCoverImage.get()) image->sceneObject().SetActive(true);
  if (auto* m = CoverMaterial()) m->SetFloat(kThreshold, 1.f);
}

void SceneTransitionsController::Tween(float from, float to, float duration, std::function<void()> done) {
  // Two tweens must not write the same threshold, so the previous one ends before the new start
  // value is set.
  _tween.Kill();
  auto* image = _mCoverImage.get();
  if (image) image->sceneObject().SetActive(true);
  zr::Material* m = CoverMaterial();
  // With nothing to animate the callback runs at once, before this call returns, so a scene
  // without a cover still moves on.
  if (!m) {
    if (done) done();
    return;
  }
  m->SetFloat(kThreshold, from);
  _tween = zr::DOFloat(*m, to, kThreshold, duration, image).OnComplete(std::move(done));
}

void SceneTransitionsController::TransitionIn(float duration, std::function<void()> callback) {
  zr::Ref<SceneTransitionsController> self(this);
  Tween(1.f, 0.f, duration, [self, callback = std::move(callback)] {
    // The cover is hidden before the callback runs, so a callback that raises it again is not
    // undone. The callback is called even if this component has gone by then.
    if (auto* me = self.get()) me->Disable();
    if (callback) callback();
  });
}

void SceneTransitionsController::TransitionOut(float duration, std::function<void()> callback) {
  Tween(0.f, 1.f, duration, std::move(callback));
}

void SceneTransitionsController::Disable() {
  if (auto* image = _mCoverImage.get()) image->sceneObject().SetActive(false);
}

}  // namespace MardleLib

namespace App::Core {

void Rotator::Fields(zr::FieldVisitor& f) { f("angularSpeed", angularSpeed); }

// Scaling by the frame time makes the speed independent of the frame rate: 90 degrees per second
// at 60 frames per second is 1.5 degrees a frame.
void Rotator::Update() { sceneObject().transform().Rotate(angularSpeed * zr::Time::deltaTime()); }

void RegisterBootViews(zr::ComponentRegistry& registry) {
  registry.Register<View::CanvasScalePresenter>();
  registry.Register<MardleLib::AdjustResolutionRectTransform>();
  registry.Register<MardleLib::SceneTransitionsController>();
  registry.Register<Rotator>();
  registry.Register<Controller::UIOfflineModalController>();
}

}  // namespace App::Core

namespace App::Core::Controller {

void UIOfflineModalController::Fields(zr::FieldVisitor& f) { f("_btnOk", _btnOk); }

void UIOfflineModalController::Awake() {
  if (auto* button = _btnOk.get())
    button->OnClickAsObservable().Subscribe([this](const zr::Unit&) { OnClickOk(); }).AddTo(*this);
}

void UIOfflineModalController::Show() { sceneObject().SetActive(true); }
void UIOfflineModalController::Hide() { sceneObject().SetActive(false); }
void UIOfflineModalController::OnClickOk() {
  // Hiding comes first, so a delegate that shows the modal again leaves it visible.
  Hide();
  if (DelegateOnClose) DelegateOnClose();
}

}  // namespace App::Core::Controller
