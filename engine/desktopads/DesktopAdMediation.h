#pragma once
// Ads on the desktop, as a person would see them on a phone: the service
// draws its own ads over the game (a canvas above every other) with a
// placeholder creative of a made-up app (icon, title, network, call to
// action), and raises the callbacks a mediation service raises, naming the
// ad unit and the network that "served" each ad.
//
//   banner        a 320 x 50 strip at the bottom centre
//   rectangle     a 300 x 250 medium rectangle at the bottom centre
//   interstitial  full screen; a countdown, then a close button
//   rewarded      full screen with a timer; the reward is granted when the
//                 timer ends, and a close before that grants nothing
//
// (sizes in density-independent units; one unit is screen width / 360 pixels).
//
// What happens is set by app settings (FromAppSettings), so a test or a
// person can provoke every branch:
//   ads_fill_rate               0..1, share of loads that fill (default 1)
//   ads_load_latency            seconds a load takes (default 0.5)
//   ads_load_failed             formats whose loads fail: "banner", "rectangle",
//                               "interstitial", "rewarded", comma-separated, or "all"
//   ads_display_failed          formats whose display fails, the same way
//   ads_interstitial_countdown  seconds before the close button (default 5)
//   ads_rewarded_seconds        seconds to watch for the reward (default 15)
//
// Its buttons are scene objects a script can press:
//   "AdOverlay/Banner/Install", "AdOverlay/Rectangle/Install",
//   "AdOverlay/Interstitial/Install", "AdOverlay/Interstitial/Close",
//   "AdOverlay/Rewarded/Install", "AdOverlay/Rewarded/Close".
// Every call and callback is traced as an "ad" event. Time runs on unscaled
// frame time (a paused game does not stop an ad), driven by a frame hook on
// the current engine.
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/services/AdMediation.h"

namespace zr {
class SceneObject;
}

namespace zr::services {

class DesktopAdMediation final : public IAdMediation {
 public:
  struct Options {
    float fillRate = 1.f;
    float loadLatencySeconds = 0.5f;
    std::set<AdFormat> loadFailed;
    std::set<AdFormat> displayFailed;
    float interstitialCountdownSeconds = 5.f;
    float rewardedSeconds = 15.f;
    uint32_t seed = 1;  // which loads fill, at a fill rate below 1
  };

  // Waits after a failed banner or rectangle load before the next try.
  static constexpr float kBannerRetrySeconds = 10.f;

  explicit DesktopAdMediation(Options options);
  ~DesktopAdMediation() override;
  DesktopAdMediation(const DesktopAdMediation&) = delete;
  DesktopAdMediation& operator=(const DesktopAdMediation&) = delete;

  // Defines the settings above with their defaults (the app does this once).
  static void DefineSettings();
  // The service the settings describe; bad values are logged and replaced by defaults.
  static std::shared_ptr<DesktopAdMediation> FromAppSettings();
  // "banner, interstitial" -> formats; "all" -> every format. Unknown names go to *unknown.
  static std::set<AdFormat> ParseFormats(std::string_view text, std::string* unknown = nullptr);

  int AddCallbacks(AdFormat format, AdCallbacks callbacks) override;
  void RemoveCallbacks(int id) override;
  void CreateBanner(const std::string& adUnitId) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  AdLayout GetBannerLayout(const std::string& adUnitId) override;
  void CreateMRec(const std::string& adUnitId) override;
  void ShowMRec(const std::string& adUnitId) override;
  void HideMRec(const std::string& adUnitId) override;
  void LoadInterstitial(const std::string& adUnitId) override;
  bool IsInterstitialReady(const std::string& adUnitId) override;
  void ShowInterstitial(const std::string& adUnitId) override;
  void LoadRewardedAd(const std::string& adUnitId) override;
  bool IsRewardedAdReady(const std::string& adUnitId) override;
  void ShowRewardedAd(const std::string& adUnitId) override;
  float ScreenDensity() override;

  // Advances loads, timers and what is drawn by `seconds` (the frame hook
  // does this every frame; tests without an engine may call it).
  void Advance(float seconds);

  // What is on screen now.
  bool IsVisible(AdFormat format) const;
  // Seconds left on the interstitial's countdown or the rewarded timer (0 when none).
  float SecondsLeft(AdFormat format) const;
  // The overlay's root object (null before anything was drawn).
  SceneObject* overlay() const;

 private:
  struct State;
  std::shared_ptr<State> _state;
};

}  // namespace zr::services
