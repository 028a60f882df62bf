#pragma once
// The game's ads: a banner at the bottom centre, interstitials between
// stages under a pacing rule, rewarded ads the player chooses to watch, and a
// medium rectangle shown on the clear screen in place of the banner. Wraps
// the ad-mediation service (zr::services::AdMediation()).
//
//   AdManager::I()->delegateOnReward += [](bool earned) { ... };   // one shot
//   if (AdManager::I()->CanShowRewarded()) AdManager::I()->ShowRewarded();
//
// Interstitial and rewarded ads load again after a failure, 2, 4, 8, 16, 32
// and then every 64 seconds; a load resets the delay. The two one-shot
// delegates (delegateDidCloseInterstitial, delegateOnReward) are emptied each
// time they are raised, so a handler added for one ad never hears of a later
// one. Banner and rectangle are never shown together: the rectangle hides
// the banner first, and a banner asked for while the rectangle shows waits
// until the rectangle goes.
//
// In a development build no banner, rectangle or interstitial is shown, and a
// rewarded ad counts as watched at once without asking the service.
#include <functional>
#include <string>
#include <vector>

#include "engine/rx/Subject.h"
#include "engine/services/AdMediation.h"
#include "game/ads/AdAnalyticsEvent.h"
#include "game/util/SingletonComponent.h"

namespace MardleLib {

class AdManager : public SingletonComponent<AdManager>, public IAdAnalyticsEvent {
  ZR_COMPONENT(AdManager)

 public:
  // Multicast callbacks: `delegateOnReward += handler;`. Raising calls every
  // handler in the order added, on a copy (a handler may add more).
  template <class... Args>
  class MulticastDelegate {
   public:
    MulticastDelegate& operator+=(std::function<void(Args...)> handler) {
      if (handler) _handlers.push_back(std::move(handler));
      return *this;
    }
    explicit operator bool() const { return !_handlers.empty(); }
    void Clear() { _handlers.clear(); }
    void operator()(Args... args) const {
      const auto handlers = _handlers;
      for (const auto& h : handlers) h(args...);
    }

   private:
    std::vector<std::function<void(Args...)>> _handlers;
  };
  using Delegate = MulticastDelegate<>;
  using DelegateWithBool = MulticastDelegate<bool>;

  // The longest wait before a failed full-screen ad loads again.
  static constexpr float kMaxRetryDelaySeconds = 64.f;
  // The wait after `attempt` failures in a row: 2^attempt seconds, at most the cap.
  static float RetryDelaySeconds(int attempt);

  AdManager();
  ~AdManager() override;

  // Pacing, set by boot from the configuration sheet just before Setup.
  void FirstStartInterstitialStageNo(int value) { _firstStartInterstitialStageNo = value; }
  void FirstIntervalInterstitialCount(int value) { _firstIntervalInterstitialCount = value; }
  void SecondStartInterstitialStageNo(int value) { _secondStartInterstitialStageNo = value; }
  void SecondIntervalInterstitialCount(int value) { _secondIntervalInterstitialCount = value; }

  // Once per run: banner, interstitial, rewarded, rectangle, in this order.
  void Setup() override;

  void ShowBanner();
  void HideBanner();
  // The rectangle in place of the banner, and back.
  void ShowRectangle();
  void HideRectangle();

  bool CanShowInterstitial();
  // The pacing rule for the stage just cleared.
  bool NeedShowInterstitial(int stageNo) const;
  void ShowInterstitial();

  bool CanShowRewarded();
  void ShowRewarded();

  // IAdAnalyticsEvent
  zr::Observable<AdAnalyticsEventArg> ObservableOnClickBanner() const override;
  zr::Observable<AdAnalyticsEventArg> ObservableOnShowInterstitial() const override;
  zr::Observable<AdAnalyticsEventArg> ObservableOnClickInterstitial() const override;
  zr::Observable<AdAnalyticsEventArg> ObservableOnShowRewarded() const override;
  zr::Observable<AdAnalyticsEventArg> ObservableOnEarnRewarded() const override;

  // One shot: the interstitial is over; argument isError.
  DelegateWithBool delegateDidCloseInterstitial;
  // One shot: the rewarded ad is over; argument: the reward was earned.
  DelegateWithBool delegateOnReward;
  Delegate delegateOnShowBanner;
  Delegate delegateOnHideBanner;

  // Development aid for looking at each format: "banner" (shown from Setup
  // anyway), "rectangle" (at once), "interstitial" or "rewarded" (as soon as
  // one is loaded). False for any other name.
  bool ShowWhenReady_Debug(const std::string& format);

  // What the manager is in the middle of, for tests and the debug panel.
  bool alreadySetup() const { return _mAlreadySetup; }
  // The banner is on screen (shown and not hidden since).
  bool bannerShown() const { return _mIsBannerShown; }
  int retryInterstitialAttempt() const { return _mRetryInterstitialAttempt; }
  int retryRewardedAttempt() const { return _mRetryRewardedAttempt; }

 protected:
  void OnDestroy() override;

 private:
  void LoadInterstitial();
  void LoadRewarded();
  void RetryLater(int& attempt, void (AdManager::*load)());
  void RaiseDidCloseInterstitial(bool isError);
  void RaiseOnReward(bool earned);
  void RegisterCallbacks();

  bool _mAlreadySetup = false;
  int _mRetryInterstitialAttempt = 0;
  int _mRetryRewardedAttempt = 0;
  int _firstStartInterstitialStageNo = 0;
  int _firstIntervalInterstitialCount = 0;
  int _secondStartInterstitialStageNo = 0;
  int _secondIntervalInterstitialCount = 0;
  bool _mIsRewarded = false;
  bool _mIsRectangleShown = false;
  bool _mIsBannerShown = false;
  zr::Subject<AdAnalyticsEventArg> _clickBannerSubject;
  zr::Subject<AdAnalyticsEventArg> _showInterstitialSubject;
  zr::Subject<AdAnalyticsEventArg> _clickInterstitialSubject;
  zr::Subject<AdAnalyticsEventArg> _showRewardedSubject;
  zr::Subject<AdAnalyticsEventArg> _earnRewardedSubject;

  std::string _bannerId, _interstitialId, _rewardedId, _rectangleId;
  std::vector<int> _callbackIds;
};

}  // namespace MardleLib
