#pragma once
// Keeps a screen's content clear of the rectangle ad at the bottom centre:
// the element's bottom edge sits on the ad's top edge (the standard 300 x 250
// dp rectangle, at the ad service's density), and `_fitTarget`, a block of
// fixed size inside it, shrinks to fit when the space left is smaller (4:3
// screens) and is shown at full size otherwise.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace zr {
class RectTransform;
}

namespace App::Core::View {

class UIRectangleAdSpace : public zr::Component {
  ZR_COMPONENT(UIRectangleAdSpace)

 public:
  static constexpr float kRectangleHeightDp = 250.f;

  // Canvas units kept free at the bottom for `heightDp` of ad, with `pixelsPerDp`
  // and `canvasScale` screen pixels per canvas unit.
  static float ReservedUnits(float heightDp, float pixelsPerDp, float canvasScale);
  // The scale that fits `size` into `space` without growing it.
  static float FitScale(float sizeX, float sizeY, float spaceX, float spaceY);

  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::RectTransform> _fitTarget;
  // Ad height plus the gap kept above it, in dp.
  float _heightDp = kRectangleHeightDp + 14.f;

 protected:
  void Awake() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();
};

}  // namespace App::Core::View
