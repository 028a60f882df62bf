/*
 * Ties the banner's events to the panel behind it. The constructor listens for banner loads; the
 * first load hooks the panel's visibility onto the ad manager's show and hide delegates, and every
 * load lays the panel out again from the service's banner layout. The view is held by a Ref, so
 * events that come after it is gone do nothing.
 */
#include "game/ads/MBBPresenter.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/services/AdMediation.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdManager.h"
#include "game/ads/MBBView.h"

namespace MaxBannerBackground::Presenter {

MBBPresenter::MBBPresenter(View::MBBView* view, zr::CanvasScaler* canvasScaler)
    : _view(view), _canvasScaler(canvasScaler) {
  // The root is kept, not just the panel, because the panel needs its canvas across scene changes.
  if (view) zr::DontDestroyOnLoad(view->transform().root().sceneObject());
  // One canvas unit is one pixel.
  if (canvasScaler)
    canvasScaler->SetReferenceResolution(
        {static_cast<float>(zr::Screen::width()), static_cast<float>(zr::Screen::height())});
  zr::services::AdCallbacks callbacks;
  callbacks.loaded = [this](const std::string& adUnitId, const zr::services::AdInfo&) {
    OnBannerLoaded(adUnitId);
  };
  _callbackId =
      zr::services::AdMediation().AddCallbacks(zr::services::AdFormat::Banner, std::move(callbacks));
}

// The callback captures a bare this, so it has to leave the service before the presenter does.
MBBPresenter::~MBBPresenter() { zr::services::AdMediation().RemoveCallbacks(_callbackId); }

void MBBPresenter::OnBannerLoaded(const std::string& adUnitId) {
  View::MBBView* view = _view.get();
  if (!view) return;
  // These delegates are not emptied when raised, so hooking up on every load would pile up
  // handlers.
  if (_isFirstLoadEvent) {
    _isFirstLoadEvent = false;
    if (auto* manager = MardleLib::AdManager::I()) {
      zr::Ref<View::MBBView> target = _view;
      manager->delegateOnShowBanner += [target] {
        if (auto* v = target.get()) v->sceneObject().SetActive(true);
      };
      manager->delegateOnHideBanner += [target] {
        if (auto* v = target.get()) v->sceneObject().SetActive(false);
      };
      // The banner may have been shown or hidden before it loaded, when
      // nobody was listening yet.
      view->sceneObject().SetActive(manager->bannerShown());
    }
  }
  auto& sdk = zr::services::AdMediation();
  view->Adjust(sdk.GetBannerLayout(adUnitId), sdk.ScreenDensity());
}

}  // namespace MaxBannerBackground::Presenter
