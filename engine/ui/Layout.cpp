/*
 * Sets the anchors and size of a rect transform from an aspect ratio or from the screen's safe
 * area. DriveLayout works from the current rectangles on each call. It uses a setter only where
 * the value differs, so a settled layout is not written again.
 */
#include "engine/ui/Layout.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

namespace zr {

void AspectRatioFitter::Fields(FieldVisitor& f) {
  f("aspectMode", _aspectMode);
  f("aspectRatio", _aspectRatio, &AspectRatioFitter::SetAspectRatio, this);
}

void AspectRatioFitter::SetAspectRatio(float r) {
  // A refused value leaves the old ratio, so DriveLayout can divide by it.
  if (std::isfinite(r) && r > 1e-4f) _aspectRatio = r;
}

void AspectRatioFitter::DriveLayout(RectTransform& rt) {
  const float ratio = _aspectRatio;  // finite and positive: SetAspectRatio is its one writer
  const Rect own = rt.rect();
  RectTransform* parent = rt.parentRect();
  switch (_aspectMode) {
    case AspectMode::None: return;
    case AspectMode::WidthControlsHeight: {
      const float h = own.width / ratio;
      if (std::abs(own.height - h) > 1e-3f) rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, h);
      return;
    }
    case AspectMode::HeightControlsWidth: {
      const float w = own.height * ratio;
      if (std::abs(own.width - w) > 1e-3f) rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, w);
      return;
    }
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      if (!parent) return;
      const Vector2 ps = parent->rect().size();
      if (ps.x <= 0.f || ps.y <= 0.f) return;
      // Largest (fit) or smallest (envelope) size of this ratio against the parent.
      Vector2 size{ps.x, ps.x / ratio};
      const bool tooTall = size.y > ps.y;
      // A 400 x 300 parent and ratio 2 start from 400 x 200, not too tall: fit keeps that,
      // envelope switches to 600 x 300.
      if ((_aspectMode == AspectMode::FitInParent) == tooTall) size = {ps.y * ratio, ps.y};
      // Anchors at 0 and 1 make the parent's size the base, so sizeDelta holds just the
      // difference: (0, -100) for a 400 x 200 fit in 400 x 300.
      const Vector2 sd = size - ps;
      if (rt.anchorMin() != Vector2::zero) rt.SetAnchorMin(Vector2::zero);
      if (rt.anchorMax() != Vector2::one) rt.SetAnchorMax(Vector2::one);
      if (rt.anchoredPosition() != Vector2::zero) rt.SetAnchoredPosition(Vector2::zero);
      if (rt.sizeDelta() != sd) rt.SetSizeDelta(sd);
      return;
    }
  }
}

void SafeArea::DriveLayout(RectTransform& rt) {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  const Rect safe = Screen::safeArea();
  // A safe area from 50 to 950 on a 1000 wide screen gives anchors 0.05 and 0.95; with sizeDelta
  // and position zero, they alone set the rectangle.
  const Vector2 min{safe.xMin() / w, safe.yMin() / h};
  const Vector2 max{safe.xMax() / w, safe.yMax() / h};
  if (rt.anchorMin() != min) rt.SetAnchorMin(min);
  if (rt.anchorMax() != max) rt.SetAnchorMax(max);
  if (rt.sizeDelta() != Vector2::zero) rt.SetSizeDelta(Vector2::zero);
  if (rt.anchoredPosition() != Vector2::zero) rt.SetAnchoredPosition(Vector2::zero);
}

}  // namespace zr
