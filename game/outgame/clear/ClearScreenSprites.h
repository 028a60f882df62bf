#pragma once
// The clear screen's drawn art: a gold coin with a star, a burst of light
// rays and the roulette's pin-shaped needle, painted on the CPU once per run
// and shared. UIDrawnSprite puts one on the image of its object.
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/UiAssets.h"

namespace App::Core::View {

ZR_ENUM(kDrawnSprite, int, Coin = 0, Rays = 1, Needle = 2)

class ClearScreenSprites {
 public:
  ClearScreenSprites() = delete;

  // Texels along the longer side of each sprite.
  static constexpr int kCoinSize = 192;
  static constexpr int kRaysSize = 256;

  // The sprite of this run (made on first use).
  static zr::Sprite Get(kDrawnSprite which);
};

class UIDrawnSprite : public zr::Component {
  ZR_COMPONENT(UIDrawnSprite)

 public:
  void Fields(zr::FieldVisitor& f) override;
  kDrawnSprite _Sprite = kDrawnSprite::Coin;

 protected:
  void Awake() override;
};

}  // namespace App::Core::View
