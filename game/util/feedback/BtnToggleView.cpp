/*
 * Switch buttons whose look follows an observable setting. In the sound and vibration buttons a
 * press only toggles the setting; the redraw comes back through the subscription made in Start(),
 * so a change made elsewhere shows as well.
 */
#include "game/util/feedback/BtnToggleView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Selectables.h"
#include "game/util/feedback/SoundManager.h"
#include "game/util/feedback/VibeHelper.h"

namespace MardleLib {

void BtnToggleView::Fields(zr::FieldVisitor& f) {
  f("_SpriteOn", _SpriteOn);
  f("_SpriteOff", _SpriteOff);
}

void BtnToggleView::SetLooks(zr::SceneObject* on, zr::SceneObject* off) {
  _SpriteOn = zr::Ref<zr::SceneObject>(on);
  _SpriteOff = zr::Ref<zr::SceneObject>(off);
}

void BtnToggleView::Start() {
  auto* button = GetComponent<zr::Button>();
  if (!button) button = sceneObject().AddComponent<zr::Button>();
  button->OnClickAsObservable().Subscribe([this](const zr::Unit&) { Click(); }).AddTo(*this);
}

void BtnToggleView::Redraw(bool on) {
  if (auto* image = _SpriteOn.get()) image->SetActive(on);
  if (auto* image = _SpriteOff.get()) image->SetActive(!on);
}

void BtnSoundView::Start() {
  if (auto* sound = SoundManager::I()) {
    // The current value arrives on subscribing, so the first look and the music's start or stop
    // are settled here, before any press.
    sound->ObservableEnable()
        .Subscribe([this](const bool& on) {
          Redraw(on);
          // Fetched again for each value instead of captured, since the manager may be gone by
          // then.
          auto* manager = SoundManager::I();
          if (!manager) return;
          if (on)
            manager->PlayBgm();
          else
            manager->StopBgm();
        })
        .AddTo(*this);
  }
  // Without the base call the button would never be wired to Click().
  BtnToggleView::Start();
}

void BtnSoundView::Click() { SoundManager::Toggle(); }

void BtnVibeView::Start() {
  Helper::VibeHelper::I().ObservableEnable().Subscribe([this](const bool& on) { Redraw(on); }).AddTo(*this);
  BtnToggleView::Start();
}

void BtnVibeView::Click() { Helper::VibeHelper::Toggle(); }

}  // namespace MardleLib
