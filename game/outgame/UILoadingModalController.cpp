/*
 * Switches a canvas and its animation on and off together and picks a random player skin for the
 * icon. Show, Start and the animation's frame event all end in SetRandomImage, which reads the
 * skin list afresh each time.
 */
#include "game/outgame/UILoadingModalController.h"

#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiAssets.h"
#include "game/data/SkinDataReader.h"

namespace App::Core {

void UILoadingModalController::Fields(zr::FieldVisitor& f) {
  f("_canvas", _canvas);
  f("_image", _image);
  f("_animation", _animation);
}

void UILoadingModalController::Show() {
  if (auto* canvas = _canvas.get()) canvas->sceneObject().SetActive(true);
  SetRandomImage();
  if (auto* animation = _animation.get()) {
    // Rewinding first makes each showing begin at the start, whatever state the animation was left
    // in.
    animation->Rewind();
    animation->Play();
  }
}

void UILoadingModalController::Hide() {
  if (auto* animation = _animation.get()) animation->Stop();
  if (auto* canvas = _canvas.get()) canvas->sceneObject().SetActive(false);
}

bool UILoadingModalController::shown() const {
  auto* canvas = _canvas.get();
  return canvas && canvas->sceneObject().activeInHierarchy();
}

void UILoadingModalController::FrameAnimation() { SetRandomImage(); }

void UILoadingModalController::SetRandomImage() {
  auto* image = _image.get();
  if (!image) return;
  const auto skins = Service::SkinDataReader::GetDataWhereSkinType(Const::Define::kSkinBody::Player);
  // With no skins there is no element to index, so the image stays as it is.
  if (skins.empty()) return;
  const auto& skin = skins[static_cast<size_t>(zr::Random::Range(0, static_cast<int>(skins.size())))];
  // A skin without a sprite gets a hue from its id: 15 % 12 = 3 gives 3 / 12 = 0.25, and ids 12
  // apart share a colour.
  if (auto sprite = zr::UiAssets::FindSprite(kIconPrefix + std::to_string(skin.SkinId))) {
    image->SetSprite(*sprite);
    // Clears the tint an earlier pick without a sprite may have left.
    image->SetColor(zr::Color::white);
  } else {
    // No icon drawn for this skin: the placeholder takes a colour of its own instead.
    image->SetColor(zr::Color::HSVToRGB(static_cast<float>(skin.SkinId % 12) / 12.f, 0.65f, 0.95f));
  }
}

}  // namespace App::Core
