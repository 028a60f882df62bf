/*
 * Keeps the layout current by running Apply at Awake and on every update, so changes of canvas
 * scale, density or size are followed. Writes are skipped when the value has barely moved.
 */
#include "game/outgame/clear/UIRectangleAdSpace.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/services/AdMediation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace App::Core::View {

void UIRectangleAdSpace::Fields(zr::FieldVisitor& f) {
  f("_fitTarget", _fitTarget);
  f("_heightDp", _heightDp);
}

float UIRectangleAdSpace::ReservedUnits(float heightDp, float pixelsPerDp, float canvasScale) {
  // Written as negated comparisons so that NaN is turned away too. For example, 264 dp at 3 pixels
  // per dp and canvas scale 2 gives 396 units.
  if (!(pixelsPerDp > 0.f) || !(canvasScale > 0.f)) return 0.f;
  return heightDp * pixelsPerDp / canvasScale;
}

float UIRectangleAdSpace::FitScale(float sizeX, float sizeY, float spaceX, float spaceY) {
  // Starting at 1 rules out growth: 400 x 800 in 500 x 600 gives 0.75.
  float scale = 1.f;
  if (sizeX > 0.f) scale = std::min(scale, spaceX / sizeX);
  if (sizeY > 0.f) scale = std::min(scale, spaceY / sizeY);
  return std::isfinite(scale) ? std::max(scale, 0.f) : 1.f;
}

void UIRectangleAdSpace::Apply() {
  auto* rect = GetComponent<zr::RectTransform>();
  if (!rect) return;
  auto* canvas = GetComponentInParent<zr::Canvas>();
  if (canvas && canvas->rootCanvas()) canvas = canvas->rootCanvas();
  const float scale = canvas ? canvas->scaleFactor() : 1.f;
  const float reserved = ReservedUnits(_heightDp, zr::services::AdMediation().ScreenDensity(), scale);
  const zr::Vector2 offsetMin = rect->offsetMin();
  if (std::fabs(offsetMin.y - reserved) > 0.01f) rect->SetOffsetMin({offsetMin.x, reserved});
  if (!_fitTarget) return;
  // Read after the offset is set, so it measures the space left above the ad.
  const zr::Rect space = rect->rect();
  const zr::Vector2 size = _fitTarget->sizeDelta();
  const float fit = FitScale(size.x, size.y, space.width, space.height);
  zr::Transform& t = _fitTarget->transform();
  if (std::fabs(t.localScale().x - fit) > 1e-4f) t.SetLocalScale({fit, fit, 1.f});
}

}  // namespace App::Core::View
