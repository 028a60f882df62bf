#include "game/outgame/clear/ClearScreenSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/state/StateContext.h"
#include "engine/ui/Graphic.h"
#include "game/util/PaintedTexture.h"

namespace App::Core::View {

using namespace MardleLib::Painting;

namespace {

constexpr float kPi = 3.14159265358979f;

struct DrawnSprites {
  std::shared_ptr<zr::Texture2D> textures[3];
};

// Distance to a five-pointed star pointing up, outer radius r, inner ratio rf.
float Star5(float px, float py, float r, float rf) {
  const float k1x = 0.809016994f, k1y = -0.587785252f;
  const float k2x = -k1x, k2y = k1y;
  px = std::fabs(px);
  float d = std::max(k1x * px + k1y * py, 0.f);
  px -= 2.f * d * k1x;
  py -= 2.f * d * k1y;
  d = std::max(k2x * px + k2y * py, 0.f);
  px -= 2.f * d * k2x;
  py -= 2.f * d * k2y;
  px = std::fabs(px);
  py -= r;
  const float bax = rf * -k1y, bay = rf * k1x - 1.f;
  const float h = std::clamp((px * bax + py * bay) / (bax * bax + bay * bay), 0.f, r);
  const float qx = px - bax * h, qy = py - bay * h;
  const float s = py * bax - px * bay;
  return std::hypot(qx, qy) * (s > 0.f ? 1.f : -1.f);
}

// A gold coin seen from the front: dark rim, bright face lit from above, an
// engraved ring, a raised star and a gloss on the upper left.
std::shared_ptr<zr::Texture2D> PaintCoin() {
  const int size = ClearScreenSprites::kCoinSize;
  const float c = size * 0.5f, radius = size * 0.5f - 1.f;
  return Paint(size, size, "clear_coin", [=](float x, float y) {
    const float dx = x - c, dy = y - c;
    const float r = std::hypot(dx, dy);
    const float v = dy / radius;  // -1 bottom .. 1 top
    Rgba out{0, 0, 0, 0};
    // Outline and rim.
    out = Over(out, Hex(0xA85F00), Cover(r - radius));
    out = Over(out, Mix(Hex(0xD98A0B), Hex(0xF5B52A), 0.5f + 0.5f * v), Cover(r - radius * 0.93f));
    // Face, brighter towards the top.
    out = Over(out, Mix(Hex(0xF6AE1C), Hex(0xFFE36B), 0.5f + 0.5f * v), Cover(r - radius * 0.80f));
    // The engraved ring: a shadow line above a light line.
    const float ring = std::fabs(r - radius * 0.66f) - radius * 0.025f;
    out = Over(out, Hex(0xD38A0E, 0.85f), Cover(ring));
    // The star, raised: its lit upper edge, then its body.
    const float star = Star5(dx, dy + radius * 0.03f, radius * 0.46f, 0.48f);
    const float starLift = Star5(dx + radius * 0.02f, dy - radius * 0.015f, radius * 0.46f, 0.48f);
    out = Over(out, Hex(0xFFF3B0, 0.9f), Cover(starLift));
    out = Over(out, Mix(Hex(0xEE9A10), Hex(0xFFC93A), 0.5f + 0.5f * v), Cover(star));
    // Gloss: a soft ellipse on the upper left of the face.
    const float gx = (dx + radius * 0.32f) / (radius * 0.34f), gy = (dy - radius * 0.42f) / (radius * 0.18f);
    const float gloss = std::clamp(1.f - std::hypot(gx, gy), 0.f, 1.f);
    out = Over(out, Hex(0xFFFFFF, 0.55f * gloss * gloss), Cover(r - radius * 0.80f));
    return out;
  });
}

// Twelve soft white rays fading outwards, for the light behind a reward.
std::shared_ptr<zr::Texture2D> PaintRays() {
  const int size = ClearScreenSprites::kRaysSize;
  const float c = size * 0.5f;
  return Paint(size, size, "clear_rays", [=](float x, float y) {
    const float dx = x - c, dy = y - c;
    const float r = std::hypot(dx, dy) / c;
    if (r >= 1.f) return Rgba{1, 1, 1, 0};
    const float turn = (std::atan2(dy, dx) + kPi) / (2.f * kPi) * 12.f;
    const float phase = turn - std::floor(turn);       // 0..1 across one ray and its gap
    const float edge = std::fabs(phase - 0.5f) * 2.f;  // 0 centre of a ray .. 1 centre of a gap
    const float ray = std::clamp((0.62f - edge) * 6.f, 0.f, 1.f);
    const float fade = (1.f - r) * (1.f - r);
    const float core = std::clamp(1.f - r * 2.2f, 0.f, 1.f) * 0.5f;
    return Rgba{1, 1, 1, std::clamp(ray * fade * 0.9f + core, 0.f, 1.f)};
  });
}

// The needle: a pin pointing down (a round head over a tapering point), red
// with a white outline and a white dot in its head.
std::shared_ptr<zr::Texture2D> PaintNeedle() {
  const int width = 64, height = 96;
  const float headX = width * 0.5f, headY = height - width * 0.5f;  // texel rows run upwards
  const float headR = width * 0.5f - 2.f;
  const float tipY = 2.f;
  const float toTip = headY - tipY;
  const float half = std::asin(headR / toTip);
  const float cosA = std::cos(half), sinA = std::sin(half);
  const float tangentHeight = std::sqrt(toTip * toTip - headR * headR) * cosA;
  auto shape = [=](float x, float y, float grow) {
    const float head = std::hypot(x - headX, y - headY) - (headR + grow);
    const float px = std::fabs(x - headX), py = y - tipY;
    const float side = px * cosA - py * sinA - grow;
    const float cone = std::max({side, -py - grow, py - tangentHeight});
    return std::min(head, cone);
  };
  return Paint(width, height, "clear_needle", [=](float x, float y) {
    Rgba out{0, 0, 0, 0};
    out = Over(out, Hex(0xFFFFFF), Cover(shape(x, y, 0.f)));
    const float shadeT = std::clamp((y - tipY) / (height - tipY), 0.f, 1.f);
    out = Over(out, Mix(Hex(0xE02850), Hex(0xFF5A78), shadeT), Cover(shape(x, y, -5.f)));
    out = Over(out, Hex(0xFFFFFF), Cover(std::hypot(x - headX, y - headY) - headR * 0.32f));
    return out;
  });
}

}  // namespace

zr::Sprite ClearScreenSprites::Get(kDrawnSprite which) {
  auto& sprites = zr::StateContext::Current().Get<DrawnSprites>();
  const int index = std::clamp(static_cast<int>(which), 0, 2);
  auto& slot = sprites.textures[index];
  if (!slot) {
    switch (which) {
      case kDrawnSprite::Rays:
        slot = PaintRays();
        break;
      case kDrawnSprite::Needle:
        slot = PaintNeedle();
        break;
      default:
        slot = PaintCoin();
        break;
    }
  }
  return zr::Sprite{slot, {}};
}

void UIDrawnSprite::Fields(zr::FieldVisitor& f) { f("_Sprite", _Sprite); }

void UIDrawnSprite::Awake() {
  if (auto* image = GetComponent<zr::Image>()) image->SetSprite(ClearScreenSprites::Get(_Sprite));
}

}  // namespace App::Core::View
