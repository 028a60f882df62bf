/*
 * Builds a texture by asking a shade function for the colour at each pixel centre; the other
 * functions help to compute and layer such colours.
 */
#include "game/util/PaintedTexture.h"

#include <algorithm>

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"

namespace MardleLib::Painting {

Rgba Hex(uint32_t rgb, float a) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
          static_cast<float>(rgb & 0xFF) / 255.f, a};
}

Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Over(Rgba bottom, Rgba top, float cover) {
  const float a = std::clamp(top.a * cover, 0.f, 1.f);
  const float outA = a + bottom.a * (1.f - a);
  if (outA <= 0.f) return {0, 0, 0, 0};
  // Colours are weighted by alpha, then divided by the resulting alpha: a top of alpha 0.5 at
  // cover 0.5 over an opaque bottom has a = 0.25, giving a quarter top and three quarters bottom.
  // The early return above keeps outA from being zero here.
  auto ch = [&](float t, float b) { return (t * a + b * bottom.a * (1.f - a)) / outA; };
  return {ch(top.r, bottom.r), ch(top.g, bottom.g), ch(top.b, bottom.b), outA};
}

// The edge is one pixel wide: -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float Cover(float d) { return std::clamp(0.5f - d, 0.f, 1.f); }

std::shared_ptr<zr::Texture2D> Paint(int width, int height, const char* name,
                                     const std::function<Rgba(float x, float y)>& shade) {
  auto texture = std::make_shared<zr::Texture2D>(width, height, name);
  // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, not 127.
  auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgba c = shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      texture->SetPixel(x, y, zr::Color32(byte(c.r), byte(c.g), byte(c.b), byte(c.a)));
    }
  return texture;
}

}  // namespace MardleLib::Painting
