#include "game/outgame/LaunchSplashView.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/PropertyTweens.h"
#include "engine/ui/Graphic.h"

namespace App::Core::View {

void LaunchSplashView::Fields(zr::FieldVisitor& f) {
  f("_overlayImg", _overlayImg);
  f("_barImg", _barImg);
}

void LaunchSplashView::Start() {
  if (_dismissing) return;
  if (auto* bar = _barImg.get()) {
    bar->SetFillAmount(0.f);
    // A bar that moves on its own: boot's steps can't say how far they are.
    _seq = zr::DOFillAmount(*bar, 1.f, kBarSeconds).SetEase(zr::Ease::Linear);
  }
}

void LaunchSplashView::Dismiss(std::function<void()> callback) {
  if (_dismissing) return;
  _dismissing = true;
  _seq.Kill();
  if (auto* bar = _barImg.get()) bar->SetFillAmount(1.f);
  // Into the active scene: from here on it goes with that scene.
  if (auto* engine = zr::Engine::TryCurrent())
    if (zr::Scene* active = engine->scenes().GetActiveScene())
      engine->scenes().MoveGameObjectToScene(sceneObject(), *active);
  zr::Ref<zr::SceneObject> self(&sceneObject());
  auto finish = [self, callback = std::move(callback)] {
    if (callback) callback();
    if (auto* object = self.get()) zr::Destroy(object);
  };
  if (auto* overlay = _overlayImg.get()) {
    overlay->sceneObject().SetActive(true);
    zr::DOFade(*overlay, 1.f, kDismissSeconds).OnComplete(std::move(finish));
  } else {
    finish();
  }
}

}  // namespace App::Core::View
