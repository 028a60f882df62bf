/*
 * Starts analytics and then ads, building the managers and the banner's background in code. The
 * order matters: the pacing values and the background are in place before the ad manager's Setup,
 * which creates and loads the ads. The ad manager's presence marks the work as done: a later call
 * repeats only the analytics part and returns, so the background and the routing of the ad streams
 * are not made twice.
 */
#include "game/analytics/AdsAnalyticsStartup.h"

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdManager.h"
#include "game/ads/MBBPresenter.h"
#include "game/ads/MBBView.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/data/AppConfigReader.h"
#include "game/data/ConfigManager.h"

namespace MardleLib {
namespace {

// Just under the ads the service draws (they sit far above the game's canvases).
constexpr int kBannerBackgroundSortingOrder = 29000;

void MakeBannerBackground() {
  zr::SceneObject* root = zr::SceneObject::Create("MaxBannerBackground");
  root->AddComponent<zr::Canvas>()->SetSortingOrder(kBannerBackgroundSortingOrder);
  auto* scaler = root->AddComponent<zr::CanvasScaler>();
  zr::SceneObject* panel = zr::SceneObject::Create("Panel", &root->transform());
  zr::RectTransform& rt = zr::EnsureRectTransform(*panel);
  // Anchors and pivot sit at the canvas's top left corner, because MBBView places the panel by its
  // distance from there.
  rt.SetAnchorMin({0.f, 1.f});
  rt.SetAnchorMax({0.f, 1.f});
  rt.SetPivot({0.f, 1.f});
  rt.SetSizeDelta({0.f, 0.f});
  auto* image = panel->AddComponent<zr::Image>();
  // The panel is only a backdrop and must not take touches.
  image->SetRaycastTarget(false);
  // The same colour that AdManager gives the banner itself, so the two look like one strip.
  image->SetColor(Config::AppConfigReader::Instance().Config().MaxBannerBackgroundColor);
  // Active and of no size until the first banner loads; from then on it
  // shows and hides with the banner.
  auto* view = panel->AddComponent<MaxBannerBackground::View::MBBView>();
  // The view owns its presenter, so the presenter's service callback goes when the view goes. The
  // presenter only refers back to the view, which keeps the two from holding each other alive.
  view->Keep(std::make_shared<MaxBannerBackground::Presenter::MBBPresenter>(view, scaler));
}

}  // namespace

void RegisterAnalyticsComponents(zr::ComponentRegistry& registry) { registry.Register<AnalyticsManager>(); }

void StartAdsAndAnalytics() {
  AnalyticsManager* analytics = AnalyticsManager::I();
  if (!analytics) analytics = zr::SceneObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
  analytics->Setup();

  if (AdManager::I()) return;
  auto* ads = zr::SceneObject::Create("AdManager")->AddComponent<AdManager>();
  const auto& config = App::Core::Manager::ConfigManager::I();
  ads->FirstStartInterstitialStageNo(config.GetFirstInterstitialStartStageNo());
  ads->FirstIntervalInterstitialCount(config.GetFirstInterstitialIntervalCount());
  ads->SecondStartInterstitialStageNo(config.GetSecondInterstitialStartStageNo());
  ads->SecondIntervalInterstitialCount(config.GetSecondInterstitialIntervalCount());
  // Made before Setup, so the presenter is already listening when the first banner loads.
  MakeBannerBackground();
  ads->Setup();
  analytics->SetAdImpressionEvent(*ads);
  if (zr::Settings::Has(kDebugShowAdSetting)) {
    const std::string format = zr::Settings::Get(kDebugShowAdSetting);
    if (!format.empty() && !ads->ShowWhenReady_Debug(format))
      zr::Log::Always(zr::LogLevel::Warning,
                      "the setting " + std::string(kDebugShowAdSetting) + " = '" + format +
                          "' names no ad format (banner, rectangle, interstitial, rewarded)");
  }
}

}  // namespace MardleLib
