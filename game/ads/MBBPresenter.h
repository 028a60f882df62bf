#pragma once
#include <string>

#include "engine/core/Ref.h"

namespace zr {
class CanvasScaler;
}

namespace MaxBannerBackground::View {
class MBBView;
}

namespace MaxBannerBackground::Presenter {

// Keeps the banner background exactly behind the loaded banner on any screen
// size, and visible only while the banner is shown. Made once, with the view
// and the scaler of the canvas that holds it.
class MBBPresenter {
 public:
  MBBPresenter(View::MBBView* view, zr::CanvasScaler* canvasScaler);
  ~MBBPresenter();
  MBBPresenter(const MBBPresenter&) = delete;
  MBBPresenter& operator=(const MBBPresenter&) = delete;

 private:
  void OnBannerLoaded(const std::string& adUnitId);

  zr::Ref<View::MBBView> _view;
  zr::Ref<zr::CanvasScaler> _canvasScaler;
  bool _isFirstLoadEvent = true;
  int _callbackId = 0;
};

}  // namespace MaxBannerBackground::Presenter
