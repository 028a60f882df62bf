/*
 * Drives the mediation service for the game. Setup reads the ad unit ids, registers the callbacks
 * and only then creates and loads ads, so that their events find a listener. From there the events
 * keep the cycle going: a failed load schedules another, and a full-screen ad that closes or fails
 * to show raises its one-shot delegate and loads the next. With an empty id the service is not
 * asked to load or show that format. Banner and rectangle share flags that decide which of them
 * may be on screen.
 */
#include "game/ads/AdManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Routine.h"
#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "game/data/AppConfigReader.h"
#include "game/util/ComponentExtensions.h"

namespace MardleLib {
namespace {

using zr::services::AdCallbacks;
using zr::services::AdErrorInfo;
using zr::services::AdFormat;
using zr::services::AdInfo;

zr::services::IAdMediation& Sdk() { return zr::services::AdMediation(); }

void LogCallback(std::string_view event, std::string_view extra = {}) {
  zr::Debug::Log("MaxSdkCallbacks ==== " + std::string(event) + std::string(extra));
}

std::string ErrorName(const AdErrorInfo& error) { return zr::Enum::Name(error.code); }

// Analytics gets the ad unit identifier as its placement.
AdAnalyticsEventArg ArgOf(const AdInfo& info) { return {info.networkName, info.adUnitIdentifier}; }

bool IsDevelopment() { return zr::Application::isDevelopmentBuild(); }

}  // namespace

// Attempt 0 gives 1 second, 3 gives 8 and 6 gives 64; 10 would give 1024 and is cut to 64. A
// negative attempt counts as 0.
float AdManager::RetryDelaySeconds(int attempt) {
  // 2^attempt grows past any integer within a few dozen failures; the
  // exponent is bounded first, and the wait capped.
  const int exponent = std::clamp(attempt, 0, 16);
  return std::min(std::ldexp(1.f, exponent), kMaxRetryDelaySeconds);
}

AdManager::AdManager() = default;
AdManager::~AdManager() = default;

// Takes every registered callback set out of the service, including the handlers that only log and
// hold no reference to the manager.
void AdManager::OnDestroy() {
  for (int id : _callbackIds) Sdk().RemoveCallbacks(id);
  _callbackIds.clear();
}

void AdManager::Setup() {
  if (_mAlreadySetup) return;
  // Set before any work, so a call that comes while the first is still running returns at once
  // too.
  _mAlreadySetup = true;
  auto& config = Config::AppConfigReader::Instance();
  _bannerId = config.MaxBannerAdUnitId();
  _interstitialId = config.MaxInterstitialAdUnitId();
  _rewardedId = config.MaxRewardedAdUnitId();
  _rectangleId = config.MaxRectangleAdUnitId();
  // Needs the ids read above, because the banner and rectangle callbacks are registered only when
  // their id is set. It comes before the first create and load so that no result arrives unheard.
  RegisterCallbacks();

  if (!_bannerId.empty()) {
    Sdk().CreateBanner(_bannerId);
    Sdk().SetBannerBackgroundColor(_bannerId, config.Config().MaxBannerBackgroundColor);
    ShowBanner();
  }
  LoadInterstitial();
  LoadRewarded();
  if (!_rectangleId.empty()) {
    Sdk().CreateMRec(_rectangleId);
    // Hiding the rectangle ends in ShowBanner, so with both ids set delegateOnShowBanner is raised
    // a second time during Setup outside a development build; its handlers must bear repeated
    // calls.
    HideRectangle();
  }
}

void AdManager::RegisterCallbacks() {
  // Handlers reach the manager through a reference that reads null once it
  // is destroyed, so a late callback finds nothing to do.
  zr::Ref<AdManager> self(this);
  // Turns an action that takes the manager first into a service callback of any signature. The
  // actions capture nothing and work on the manager passed in, so the check for null happens in
  // this one place.
  auto with = [self](auto action) {
    return [self, action](auto&&... args) {
      if (AdManager* m = self.get()) action(*m, args...);
    };
  };

  if (!_bannerId.empty()) {
    AdCallbacks banner;
    banner.loaded = [](const std::string&, const AdInfo&) { LogCallback("BannerAdLoadedEvent"); };
    banner.loadFailed = [](const std::string&, const AdErrorInfo& e) {
      LogCallback("BannerAdLoadFailedEvent", " " + ErrorName(e));
    };
    banner.clicked = with([](AdManager& m, const std::string&, const AdInfo& info) {
      LogCallback("BannerAdClickedEvent");
      m._clickBannerSubject.OnNext(ArgOf(info));
    });
    banner.expanded = [](const std::string&, const AdInfo&) { LogCallback("BannerAdScreenPresentedEvent"); };
    banner.collapsed = [](const std::string&, const AdInfo&) { LogCallback("BannerAdScreenDismissedEvent"); };
    _callbackIds.push_back(Sdk().AddCallbacks(AdFormat::Banner, std::move(banner)));
  }

  AdCallbacks interstitial;
  interstitial.loaded = with([](AdManager& m, const std::string&, const AdInfo&) {
    LogCallback("InterstitialAdReadyEvent", " ");
    // A successful load ends the run of failures: the next failure waits 2 seconds again, whatever
    // the wait had grown to.
    m._mRetryInterstitialAttempt = 0;
  });
  interstitial.loadFailed = with([](AdManager& m, const std::string&, const AdErrorInfo& e) {
    LogCallback("InterstitialAdLoadFailedEvent", " " + ErrorName(e));
    m.RetryLater(m._mRetryInterstitialAttempt, &AdManager::LoadInterstitial);
  });
  interstitial.displayed = with([](AdManager& m, const std::string&, const AdInfo& info) {
    LogCallback("InterstitialAdShowSucceededEvent", " ");
    m._showInterstitialSubject.OnNext(ArgOf(info));
  });
  interstitial.clicked = with([](AdManager& m, const std::string&, const AdInfo& info) {
    LogCallback("InterstitialAdClickedEvent", " ");
    m._clickInterstitialSubject.OnNext(ArgOf(info));
  });
  interstitial.displayFailed =
      with([](AdManager& m, const std::string&, const AdErrorInfo& e, const AdInfo&) {
        LogCallback("InterstitialAdShowFailedEvent", " " + ErrorName(e));
        // A failed show also counts as the end of the ad, with isError true, so whoever waits for
        // it to close can go on. The handlers run before the next load is asked for.
        m.RaiseDidCloseInterstitial(true);
        m.LoadInterstitial();
      });
  interstitial.hidden = with([](AdManager& m, const std::string&, const AdInfo&) {
    LogCallback("InterstitialAdClosedEvent", " ");
    m.RaiseDidCloseInterstitial(false);
    m.LoadInterstitial();
  });
  _callbackIds.push_back(Sdk().AddCallbacks(AdFormat::Interstitial, std::move(interstitial)));

  AdCallbacks rewarded;
  rewarded.loaded = with([](AdManager& m, const std::string&, const AdInfo&) {
    LogCallback("RewardedAdLoadedEvent");
    m._mRetryRewardedAttempt = 0;
  });
  rewarded.loadFailed = with([](AdManager& m, const std::string&, const AdErrorInfo& e) {
    LogCallback("RewardedVideoAdLoadFailedEvent", " " + ErrorName(e));
    m.RetryLater(m._mRetryRewardedAttempt, &AdManager::LoadRewarded);
  });
  rewarded.displayFailed = with([](AdManager& m, const std::string&, const AdErrorInfo& e, const AdInfo&) {
    LogCallback("RewardedAdShowFailedEvent", " " + ErrorName(e));
    m.RaiseOnReward(false);
    m.LoadRewarded();
  });
  rewarded.displayed = [](const std::string&, const AdInfo&) { LogCallback("RewardedAdOpenedEvent"); };
  rewarded.clicked = [](const std::string&, const AdInfo&) { LogCallback("RewardedAdClickedEvent"); };
  rewarded.rewardReceived = with([](AdManager& m, const std::string&, const AdInfo& info) {
    LogCallback("RewardedAdRewardedEvent");
    // The reward is only noted here, and analytics told. The delegate hears of it in the hidden
    // handler, once the ad is off the screen.
    m._mIsRewarded = true;
    m._earnRewardedSubject.OnNext(ArgOf(info));
  });
  rewarded.hidden = with([](AdManager& m, const std::string&, const AdInfo& info) {
    LogCallback("RewardedAdClosedEvent");
    const bool earned = m._mIsRewarded;
    // Cleared before the handlers run, so this ad's reward cannot count for the next one.
    m._mIsRewarded = false;
    m.RaiseOnReward(earned);
    // Unlike the interstitial's show event, which goes out when the ad is displayed, this one goes
    // out when the ad closes, whether or not the reward was earned.
    m._showRewardedSubject.OnNext(ArgOf(info));
    m.LoadRewarded();
  });
  _callbackIds.push_back(Sdk().AddCallbacks(AdFormat::Rewarded, std::move(rewarded)));

  if (!_rectangleId.empty()) {
    AdCallbacks rectangle;
    rectangle.loaded = [](const std::string&, const AdInfo&) { LogCallback("RectangleAdLoadedEvent"); };
    rectangle.loadFailed = [](const std::string&, const AdErrorInfo& e) {
      LogCallback("RectangleAdLoadFailedEvent", " " + ErrorName(e));
    };
    rectangle.clicked = with([](AdManager& m, const std::string&, const AdInfo& info) {
      LogCallback("RectangleAdClickedEvent");
      m._clickBannerSubject.OnNext(ArgOf(info));  // rectangle clicks count as banner clicks
    });
    rectangle.expanded = [](const std::string&, const AdInfo&) {
      LogCallback("RectangleAdScreenPresentedEvent");
    };
    rectangle.collapsed = [](const std::string&, const AdInfo&) {
      LogCallback("RectangleAdScreenDismissedEvent");
    };
    _callbackIds.push_back(Sdk().AddCallbacks(AdFormat::MRec, std::move(rectangle)));
  }
}

// Counts the failure first and then waits by the new count, so the first retry comes after 2
// seconds, not 1. From 5 the count goes to 6 and the wait is 64 seconds; at 6 it stays, and each
// further failure waits 64 again. The counter is passed by reference because each format keeps its
// own, which its loaded handler resets.
void AdManager::RetryLater(int& attempt, void (AdManager::*load)()) {
  // The count stops growing once the wait is at its cap, so it never overflows.
  if (RetryDelaySeconds(attempt) < kMaxRetryDelaySeconds) ++attempt;
  Extensions::CallAfter(*this, RetryDelaySeconds(attempt), [this, load] { (this->*load)(); });
}

void AdManager::LoadInterstitial() {
  if (!_interstitialId.empty()) Sdk().LoadInterstitial(_interstitialId);
}

void AdManager::LoadRewarded() {
  if (!_rewardedId.empty()) Sdk().LoadRewardedAd(_rewardedId);
}

void AdManager::RaiseDidCloseInterstitial(bool isError) {
  // Emptied before the handlers run, so one that asks for the next ad adds
  // its handler to a fresh delegate.
  const DelegateWithBool handlers = std::move(delegateDidCloseInterstitial);
  delegateDidCloseInterstitial.Clear();
  if (handlers) handlers(isError);
}

// Emptied first, as for the interstitial. In a development build a handler may call ShowRewarded,
// which raises again inside this call; since the delegate is already empty, the outer handlers do
// not run twice.
void AdManager::RaiseOnReward(bool earned) {
  const DelegateWithBool handlers = std::move(delegateOnReward);
  delegateOnReward.Clear();
  if (handlers) handlers(earned);
}

void AdManager::ShowBanner() {
  if (_bannerId.empty()) return;
  if (IsDevelopment()) {
    // Goes through HideBanner rather than just returning, so the flag and the listeners agree that
    // no banner is on screen.
    HideBanner();
    return;
  }
  // The banner never shows beside the rectangle; it comes back when the
  // rectangle goes.
  if (_mIsRectangleShown) return;
  Sdk().ShowBanner(_bannerId);
  // Set before the delegate is raised, so a handler that asks bannerShown() gets the new state.
  _mIsBannerShown = true;
  if (delegateOnShowBanner) delegateOnShowBanner();
}

void AdManager::HideBanner() {
  if (_bannerId.empty()) return;
  Sdk().HideBanner(_bannerId);
  _mIsBannerShown = false;
  if (delegateOnHideBanner) delegateOnHideBanner();
}

void AdManager::ShowRectangle() {
  if (_rectangleId.empty()) return;
  if (IsDevelopment()) {
    // Runs on through HideRectangle and ShowBanner to HideBanner, which ends the chain: in a
    // development build both formats end up hidden.
    HideRectangle();
    return;
  }
  HideBanner();
  Sdk().ShowMRec(_rectangleId);
  _mIsRectangleShown = true;
}

void AdManager::HideRectangle() {
  if (_rectangleId.empty()) return;
  Sdk().HideMRec(_rectangleId);
  // Must be cleared before ShowBanner, which returns early while the flag is set; in the other
  // order the banner would not come back.
  _mIsRectangleShown = false;
  ShowBanner();
}

bool AdManager::CanShowInterstitial() {
  return !_interstitialId.empty() && Sdk().IsInterstitialReady(_interstitialId);
}

// Two ranges, each with a start stage and an interval. With a first start of 10 and interval 3,
// and a second start of 20 and interval 2, ads come at stages 10, 13, 16 and 19, then at 20, 22,
// 24 and so on. The second range takes over as soon as its start is reached; if that start is not
// above the first, the first range has no effect.
bool AdManager::NeedShowInterstitial(int stageNo) const {
  // An interval below 1 from the sheet is taken as 1 (every stage), rather
  // than dividing by zero or never matching.
  const int f = _firstStartInterstitialStageNo;
  const int fi = std::max(1, _firstIntervalInterstitialCount);
  const int s = _secondStartInterstitialStageNo;
  const int si = std::max(1, _secondIntervalInterstitialCount);
  if (stageNo >= s) return stageNo == s || (stageNo - s) % si == 0;
  if (stageNo <= f) return stageNo == f;
  return (stageNo - f) % fi == 0;
}

// Add the handler to delegateDidCloseInterstitial before calling. When no ad can be shown it is
// raised with isError true inside this call; otherwise it is raised later, from the hidden or
// displayFailed callback. Either way the caller can go on.
void AdManager::ShowInterstitial() {
  if (!IsDevelopment() && CanShowInterstitial()) {
    Sdk().ShowInterstitial(_interstitialId);
    return;
  }
  RaiseDidCloseInterstitial(true);
}

bool AdManager::CanShowRewarded() {
  // Holds even with no ad unit id, to match ShowRewarded, which grants the reward without the
  // service.
  if (IsDevelopment()) return true;
  return !_rewardedId.empty() && Sdk().IsRewardedAdReady(_rewardedId);
}

void AdManager::ShowRewarded() {
  if (IsDevelopment()) {
    RaiseOnReward(true);
    return;
  }
  if (!CanShowRewarded()) {
    // Not ready: the waiting handlers are dropped without being called, unlike in
    // ShowInterstitial. Callers therefore ask CanShowRewarded first and do not count on an answer
    // here.
    delegateOnReward.Clear();
    return;
  }
  Sdk().ShowRewardedAd(_rewardedId);
}

namespace {

// Waits with no time limit, so while the format's id is empty or nothing loads, it keeps waiting.
// It holds a bare pointer to the manager and so is started as the manager's own coroutine.
zr::Routine ShowWhenReady(AdManager* self, bool rewarded) {
  co_await zr::WaitUntil(
      [self, rewarded] { return rewarded ? self->CanShowRewarded() : self->CanShowInterstitial(); });
  if (rewarded)
    self->ShowRewarded();
  else
    self->ShowInterstitial();
}

}  // namespace

// True means that the name is known, not that an ad was shown: the full-screen formats may still
// be waiting to load.
bool AdManager::ShowWhenReady_Debug(const std::string& format) {
  if (format == "banner") {
    ShowBanner();
  } else if (format == "rectangle") {
    ShowRectangle();
  } else if (format == "interstitial" || format == "rewarded") {
    StartCoroutine(ShowWhenReady(this, format == "rewarded"));
  } else {
    return false;
  }
  return true;
}

zr::Observable<AdAnalyticsEventArg> AdManager::ObservableOnClickBanner() const {
  return _clickBannerSubject.AsObservable();
}
zr::Observable<AdAnalyticsEventArg> AdManager::ObservableOnShowInterstitial() const {
  return _showInterstitialSubject.AsObservable();
}
zr::Observable<AdAnalyticsEventArg> AdManager::ObservableOnClickInterstitial() const {
  return _clickInterstitialSubject.AsObservable();
}
zr::Observable<AdAnalyticsEventArg> AdManager::ObservableOnShowRewarded() const {
  return _showRewardedSubject.AsObservable();
}
zr::Observable<AdAnalyticsEventArg> AdManager::ObservableOnEarnRewarded() const {
  return _earnRewardedSubject.AsObservable();
}

}  // namespace MardleLib
