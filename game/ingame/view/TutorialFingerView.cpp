#include "game/ingame/view/TutorialFingerView.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/state/StateContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/util/PaintedTexture.h"

namespace App::Game::View {

using namespace MardleLib::Painting;

namespace {

// Above the stage, below the title screen and the HUD.
constexpr int kSortingOrder = 50;
// Canvas units of the parts, on the 540-wide reference screen.
constexpr float kHandSize = 120.f;
constexpr float kRingSize = 96.f;
constexpr float kDotSize = 18.f;

// The stroke, in parts of a period: the hand comes in and presses, traces,
// holds at the end and lifts, then everything fades before the next one.
constexpr float kPressEnd = 0.16f;
constexpr float kTraceEnd = 0.68f;
constexpr float kLiftEnd = 0.78f;
constexpr float kFadeEnd = 0.95f;
constexpr float kStepAsideSeconds = 0.12f;
constexpr float kComeBackSeconds = 0.3f;

float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.f, 1.f);
  return std::hypot(px - dx * h, py - dy * h) - r;
}

float RoundedBox(float x, float y, float cx, float cy, float hx, float hy, float r) {
  const float qx = std::fabs(x - cx) - hx + r, qy = std::fabs(y - cy) - hy + r;
  return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
}

// Texels of the hand; its fingertip sits at (kTipX, kTipY), rows running upwards.
constexpr int kHandTexels = 160;
constexpr float kTipX = 52.f, kTipY = 150.f;

// A white cartoon hand pointing up with its index finger, outlined in dark
// blue, with a blue cuff and a soft shadow, as hints in mobile games draw it.
std::shared_ptr<zr::Texture2D> PaintHand() {
  auto shape = [](float x, float y) {
    float d = Capsule(x, y, kTipX, kTipY - 14.f, kTipX + 6.f, 76.f, 14.f);  // index finger
    d = std::min(d, RoundedBox(x, y, 78.f, 56.f, 34.f, 30.f, 16.f));        // fist
    d = std::min(d, Capsule(x, y, 76.f, 82.f, 84.f, 76.f, 13.f));           // middle knuckle
    d = std::min(d, Capsule(x, y, 96.f, 78.f, 102.f, 72.f, 12.f));          // ring knuckle
    d = std::min(d, Capsule(x, y, 114.f, 70.f, 116.f, 62.f, 11.f));         // little knuckle
    d = std::min(d, Capsule(x, y, 56.f, 46.f, 36.f, 70.f, 12.f));           // thumb
    return d;
  };
  auto cuff = [](float x, float y) { return RoundedBox(x, y, 80.f, 20.f, 32.f, 12.f, 6.f); };
  const float outline = 5.f;
  return Paint(kHandTexels, kHandTexels, "hint_hand", [=](float x, float y) {
    Rgba out{0, 0, 0, 0};
    // Shadow, down and to the right, softened.
    const float shadow = std::min(shape(x - 5.f, y + 6.f), cuff(x - 5.f, y + 6.f)) - outline;
    out = Over(out, Hex(0x000000, 0.22f), std::clamp(0.5f - shadow / 6.f, 0.f, 1.f));
    // Outline, then the glove, lit from the top left.
    const float hand = shape(x, y);
    out = Over(out, Hex(0x22304A), Cover(hand - outline));
    const float light = std::clamp((y - 30.f) / 120.f, 0.f, 1.f);
    out = Over(out, Rgba{0.88f + 0.12f * light, 0.90f + 0.10f * light, 0.95f + 0.05f * light, 1.f},
               Cover(hand));
    // Creases between the folded fingers and under the thumb.
    for (float cx : {90.f, 108.f}) {
      const float crease = Capsule(x, y, cx, 70.f, cx - 2.f, 52.f, 1.6f);
      out = Over(out, Hex(0x22304A, 0.8f), Cover(crease) * Cover(hand + 1.f));
    }
    const float thumbLine = Capsule(x, y, 50.f, 50.f, 62.f, 40.f, 1.6f);
    out = Over(out, Hex(0x22304A, 0.6f), Cover(thumbLine) * Cover(hand + 1.f));
    // A glint on the fingertip.
    const float glint = Capsule(x, y, kTipX - 6.f, kTipY - 14.f, kTipX - 5.f, kTipY - 30.f, 3.f);
    out = Over(out, Hex(0xFFFFFF, 0.9f), Cover(glint));
    // The cuff over the wrist.
    const float c = cuff(x, y);
    out = Over(out, Hex(0x22304A), Cover(c - outline));
    out = Over(out, Hex(0x3D8BFF), Cover(c));
    out = Over(out, Hex(0x8FC1FF), Cover(RoundedBox(x, y, 80.f, 27.f, 26.f, 2.5f, 2.5f)));
    return out;
  });
}

// A white ring, for the press under the fingertip.
std::shared_ptr<zr::Texture2D> PaintRing() {
  const int size = 96;
  const float c = size * 0.5f;
  return Paint(size, size, "hint_ring", [=](float x, float y) {
    const float r = std::hypot(x - c, y - c);
    const float ring = std::fabs(r - (c - 8.f)) - 4.f;
    Rgba out{0, 0, 0, 0};
    out = Over(out, Hex(0x22304A, 0.35f), Cover(ring - 2.f));
    out = Over(out, Hex(0xFFFFFF), Cover(ring));
    return out;
  });
}

// A dot of the trail: white with a dark rim, readable on sky and floor.
std::shared_ptr<zr::Texture2D> PaintDot() {
  const int size = 32;
  const float c = size * 0.5f;
  return Paint(size, size, "hint_dot", [=](float x, float y) {
    const float r = std::hypot(x - c, y - c);
    Rgba out{0, 0, 0, 0};
    out = Over(out, Hex(0x22304A, 0.55f), Cover(r - (c - 1.f)));
    out = Over(out, Hex(0xFFFFFF), Cover(r - (c - 5.f)));
    return out;
  });
}

struct HintSprites {
  std::shared_ptr<zr::Texture2D> hand, ring, dot;
};

HintSprites& Sprites() {
  auto& s = zr::StateContext::Current().Get<HintSprites>();
  if (!s.hand) {
    s.hand = PaintHand();
    s.ring = PaintRing();
    s.dot = PaintDot();
  }
  return s;
}

float Smooth(float t) {
  t = std::clamp(t, 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

zr::RectTransform& Part(zr::SceneObject& parent, const char* name,
                        const std::shared_ptr<zr::Texture2D>& texture, zr::Vector2 size, zr::Vector2 pivot) {
  zr::SceneObject* object = zr::SceneObject::Create(name, &parent.transform());
  zr::RectTransform& rt = zr::EnsureRectTransform(*object);
  rt.SetAnchorMin({0.f, 0.f});
  rt.SetAnchorMax({0.f, 0.f});
  rt.SetPivot(pivot);
  rt.SetSizeDelta(size);
  auto* image = object->AddComponent<zr::Image>();
  image->SetSprite(zr::Sprite{texture, {}});
  image->SetRaycastTarget(false);
  return rt;
}

void SetAlpha(zr::RectTransform& rt, float alpha) {
  if (auto* image = rt.GetComponent<zr::Image>()) {
    zr::Color c = image->color();
    c.a = std::clamp(alpha, 0.f, 1.f);
    image->SetColor(c);
  }
}

}  // namespace

void TutorialFingerView::Fields(zr::FieldVisitor& f) {
  f("_Period", _Period);
  f("_TrailDots", _TrailDots);
}

void TutorialFingerView::Awake() {
  Build();
  Hide();
}

void TutorialFingerView::Show() {
  _time = 0.f;
  _away = 0.f;
  sceneObject().SetActive(true);
  Place();
}

void TutorialFingerView::Hide() { sceneObject().SetActive(false); }

void TutorialFingerView::Build() {
  if (_overlay) return;
  HintSprites& sprites = Sprites();
  zr::SceneObject* overlay = zr::SceneObject::Create("DrawHint", &transform());
  zr::EnsureRectTransform(*overlay);
  overlay->AddComponent<zr::Canvas>()->SetSortingOrder(kSortingOrder);
  auto* scaler = overlay->AddComponent<zr::CanvasScaler>();
  scaler->SetUiScaleMode(zr::CanvasScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({540.f, 960.f});
  scaler->SetMatchWidthOrHeight(0.f);
  _overlay = zr::Ref<zr::SceneObject>(overlay);

  const int dots = std::clamp(_TrailDots, 0, 64);
  for (int i = 0; i < dots; ++i) {
    const std::string name = "Dot" + std::to_string(i);
    _dots.emplace_back(&Part(*overlay, name.c_str(), sprites.dot, {kDotSize, kDotSize}, {0.5f, 0.5f}));
  }
  _ring =
      zr::Ref<zr::RectTransform>(&Part(*overlay, "Ring", sprites.ring, {kRingSize, kRingSize}, {0.5f, 0.5f}));
  const float texels = static_cast<float>(kHandTexels);
  _hand = zr::Ref<zr::RectTransform>(
      &Part(*overlay, "Hand", sprites.hand, {kHandSize, kHandSize}, {kTipX / texels, kTipY / texels}));
}

zr::Vector3 TutorialFingerView::PointAt(float along) const {
  std::vector<zr::Vector3> points;
  const zr::Transform& self = transform();
  for (int i = 0; i < self.childCount(); ++i) {
    const zr::Transform* child = self.GetChild(i);
    if (child && child->sceneObject().name() != "DrawHint") points.push_back(child->position());
  }
  if (points.empty()) return self.position();
  if (points.size() == 1) return points.front();
  float total = 0.f;
  for (size_t i = 1; i < points.size(); ++i) total += (points[i] - points[i - 1]).magnitude();
  float left = std::clamp(along, 0.f, 1.f) * total;
  for (size_t i = 1; i < points.size(); ++i) {
    const float step = (points[i] - points[i - 1]).magnitude();
    if (left <= step || i + 1 == points.size()) {
      const float t = step > 0.f ? std::clamp(left / step, 0.f, 1.f) : 1.f;
      return points[i - 1] + (points[i] - points[i - 1]) * t;
    }
    left -= step;
  }
  return points.back();
}

void TutorialFingerView::Update() {
  const float dt = zr::Time::deltaTime();
  // While a finger is down the player draws his own line: the hint steps
  // aside, and starts its stroke afresh once the finger is up again.
  if (zr::Input::touchCount() > 0) {
    _away = std::min(1.f, _away + dt / kStepAsideSeconds);
    _time = 0.f;
  } else {
    _away = std::max(0.f, _away - dt / kComeBackSeconds);
    _time += dt;
  }
  Place();
}

void TutorialFingerView::Place() {
  auto* camera = zr::Camera::main();
  auto* hand = _hand.get();
  auto* ring = _ring.get();
  if (!camera || !hand || !ring) return;
  auto onScreen = [camera](const zr::Vector3& world) {
    const zr::Vector3 p = camera->WorldToScreenPoint(world);
    return zr::Vector3{p.x, p.y, 0.f};
  };
  const float period = std::max(_Period, 0.5f);
  const float phase = std::fmod(_time, period) / period;

  // Where the hand is along the line, and how it looks at this moment.
  float along = 0.f, handAlpha = 1.f, handScale = 1.f, ringAlpha = 0.f, ringScale = 0.5f, trailAlpha = 1.f;
  if (phase < kPressEnd) {
    const float t = phase / kPressEnd;
    handAlpha = Smooth(t * 2.f);
    handScale = 1.15f - 0.25f * Smooth(t);  // comes down onto the handle
    ringAlpha = Smooth((t - 0.5f) * 2.f);
    ringScale = 0.4f + 0.4f * Smooth((t - 0.5f) * 2.f);
  } else if (phase < kTraceEnd) {
    along = Smooth((phase - kPressEnd) / (kTraceEnd - kPressEnd));
    handScale = 0.9f;
    ringAlpha = 0.85f;
    ringScale = 0.8f;
  } else if (phase < kLiftEnd) {
    const float t = (phase - kTraceEnd) / (kLiftEnd - kTraceEnd);
    along = 1.f;
    handScale = 0.9f + 0.2f * Smooth(t);
    ringAlpha = 0.85f * (1.f - Smooth(t));
    ringScale = 0.8f + 0.5f * Smooth(t);
  } else {
    const float t = (phase - kLiftEnd) / (kFadeEnd - kLiftEnd);
    along = 1.f;
    handScale = 1.1f;
    handAlpha = 1.f - Smooth(t);
    trailAlpha = 1.f - Smooth(t);
  }

  const float shown = 1.f - _away;
  handAlpha *= shown;
  ringAlpha *= shown;
  trailAlpha *= shown;

  const zr::Vector3 tip = onScreen(PointAt(along));
  hand->transform().SetPosition(tip);
  hand->transform().SetLocalScale({handScale, handScale, 1.f});
  SetAlpha(*hand, handAlpha);
  ring->transform().SetPosition(tip);
  ring->transform().SetLocalScale({ringScale, ringScale, 1.f});
  SetAlpha(*ring, ringAlpha);

  // The trail: the dots the hand has passed, a little smaller towards the start.
  const size_t count = _dots.size();
  for (size_t i = 0; i < count; ++i) {
    auto* dot = _dots[i].get();
    if (!dot) continue;
    const float at = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.f;
    const bool passed = phase >= kPressEnd && at <= along + 1e-4f;
    dot->transform().SetPosition(onScreen(PointAt(at)));
    const float size = 0.7f + 0.3f * at;
    dot->transform().SetLocalScale({size, size, 1.f});
    SetAlpha(*dot, passed ? trailAlpha * 0.95f : 0.f);
  }
}

}  // namespace App::Game::View
