/*
 * Turns the banner's layout into the size and position of the panel behind it, in canvas pixels.
 */
#include "game/ads/MBBView.h"

#include "engine/ui/RectTransform.h"

namespace MaxBannerBackground::View {

void MBBView::Awake() {
  _rectTransform = zr::Ref<zr::RectTransform>(&zr::EnsureRectTransform(sceneObject()));
}

void MBBView::Adjust(const zr::services::AdLayout& rect, float density) {
  if (!_rectTransform) Awake();
  zr::RectTransform* rt = _rectTransform.get();
  if (!rt) return;
  // A banner of 320 by 50 at y 600 and density 2 gives a panel of 640 by 108 at y -1196: canvas y
  // points up, so the sign flips.
  rt->SetSizeDelta({rect.width * density, rect.height * density + 8.f});
  rt->SetAnchoredPosition({rect.x * density, -(rect.y * density - 4.f)});
}

}  // namespace MaxBannerBackground::View
