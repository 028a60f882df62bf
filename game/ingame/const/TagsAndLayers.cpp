#include "game/ingame/const/TagsAndLayers.h"

#include <string>

#include "engine/core/Layers.h"

namespace App::Game::Const::InspectorData::Layer {
namespace {

int Lookup(kLayer layer) { return zr::LayerMask::NameToLayer(zr::Enum::Name(layer)); }

uint32_t Bit(int layerNumber) {
  // A missing layer (-1) still gives a single bit rather than shifting by a
  // negative amount.
  const int shift = ((layerNumber % 32) + 32) % 32;
  return 1u << shift;
}

}  // namespace

int Default() { return Lookup(kLayer::Default); }
int Touchable() { return Lookup(kLayer::Touchable); }
int Skin() { return Lookup(kLayer::Skin); }
int SkinGet() { return Lookup(kLayer::SkinGet); }
uint32_t BitTouchable() { return Bit(Lookup(kLayer::Touchable)); }
uint32_t BitHittable() { return Bit(Lookup(kLayer::Hittable)); }
uint32_t GetBitLayer(kLayer layer) { return Bit(Lookup(layer)); }

}  // namespace App::Game::Const::InspectorData::Layer
