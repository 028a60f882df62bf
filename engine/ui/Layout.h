#pragma once
// Components that drive a rect transform (aspect-ratio fitting, the screen's
// safe area) and the rectangular clip used by scroll views. Drivers run in
// the interface's layout pass, before their element is placed.
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Rect.h"

namespace zr {

class RectTransform;

class ILayoutDriver {
 public:
  virtual ~ILayoutDriver() = default;
  virtual void DriveLayout(RectTransform& rect) = 0;
};

ZR_ENUM(AspectMode, int, None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent)

class AspectRatioFitter : public Component, public ILayoutDriver {
  ZR_COMPONENT(AspectRatioFitter)

  AspectMode aspectMode() const { return _aspectMode; }
  void SetAspectMode(AspectMode m) { _aspectMode = m; }
  // Width divided by height; 0.0001 or less, and NaN, are refused.
  float aspectRatio() const { return _aspectRatio; }
  void SetAspectRatio(float r);

  void DriveLayout(RectTransform& rect) override;
  void Fields(FieldVisitor& f) override;

 private:
  AspectMode _aspectMode = AspectMode::None;
  float _aspectRatio = 1.f;
};

// Stretches its element over Screen::safeArea() (the parent should cover the screen).
class SafeArea : public Component, public ILayoutDriver {
  ZR_COMPONENT(SafeArea)
  void DriveLayout(RectTransform& rect) override;
};

// Clips the graphics below it to its rectangle (screen-aligned bounds), for
// drawing and for pointers alike.
class RectMask2D : public Component {
  ZR_COMPONENT(RectMask2D)
};

}  // namespace zr
