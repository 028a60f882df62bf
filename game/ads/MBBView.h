#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/AdMediation.h"

namespace zr {
class RectTransform;
}

namespace MaxBannerBackground::View {

// The plain panel behind the banner. Anchor and pivot it at its canvas's top
// left corner, on a canvas where one unit is one pixel (MBBPresenter sees to
// the scaler), and Adjust lines it up with the banner.
class MBBView : public zr::Component {
  ZR_COMPONENT(MBBView)

  // The banner's rectangle (density-independent units, y downwards) and the
  // screen density: the panel becomes the banner's pixel rectangle grown by 4
  // pixels above and below.
  void Adjust(const zr::services::AdLayout& rect, float density);

  zr::RectTransform* rectTransform() const { return _rectTransform.get(); }

  // Keeps `keep` (the presenter that drives this view) as long as the view lives.
  void Keep(std::shared_ptr<void> keep) { _kept = std::move(keep); }

 protected:
  void Awake() override;

 private:
  zr::Ref<zr::RectTransform> _rectTransform;
  std::shared_ptr<void> _kept;
};

}  // namespace MaxBannerBackground::View
