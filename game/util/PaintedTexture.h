#pragma once
// Textures the game draws itself, pixel by pixel, from signed distances: the
// colours and their blending, and the painting of a texture from a shade
// function (pixel centres in, straight-alpha colour out).
#include <cstdint>
#include <functional>
#include <memory>

namespace zr {
class Texture2D;
}

namespace MardleLib::Painting {

struct Rgba {
  float r, g, b, a;
};

// 0xRRGGBB with an alpha.
Rgba Hex(uint32_t rgb, float a = 1.f);
Rgba Mix(Rgba a, Rgba b, float t);
// `top` laid over `bottom` with coverage `cover` (0..1).
Rgba Over(Rgba bottom, Rgba top, float cover);
// Coverage of a shape at signed distance `d` (pixels, negative inside).
float Cover(float d);

std::shared_ptr<zr::Texture2D> Paint(int width, int height, const char* name,
                                     const std::function<Rgba(float x, float y)>& shade);

}  // namespace MardleLib::Painting
