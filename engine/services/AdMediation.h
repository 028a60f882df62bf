#pragma once
// The ad-mediation service: banners, medium rectangles, interstitials and
// rewarded ads, each asked for by ad unit id, with callbacks that name the
// ad unit and the network that served the ad. The game reaches the service
// through this interface; the desktop service (engine/desktopads) renders its
// ads over the game, and tests install a recording double.
//
// Every callback is delivered on the main thread, from the frame loop or from
// inside the call that caused it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/math/Color.h"

namespace zr::services {

ZR_ENUM(AdFormat, int, Banner, MRec, Interstitial, Rewarded)

// Why a load or a display failed.
ZR_ENUM(AdErrorCode, int, Unspecified, NoFill, AdLoadFailed, AdDisplayFailed, NetworkError, NetworkTimeout,
        NoNetwork, FullscreenAdAlreadyShowing, FullscreenAdNotReady)

// What a callback says about the ad.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string networkName;  // the mediated network that served it
  AdFormat format = AdFormat::Banner;
};

struct AdErrorInfo {
  AdErrorCode code = AdErrorCode::Unspecified;
  std::string message;
};

// A banner's or rectangle's place on the screen, in density-independent
// units, origin at the top left, y downwards.
struct AdLayout {
  float x = 0, y = 0, width = 0, height = 0;
};

// One set of handlers for one format; any may be empty. Which ones a format
// raises: banner and rectangle: loaded, loadFailed, clicked, expanded,
// collapsed; interstitial: loaded, loadFailed, displayed, displayFailed,
// clicked, hidden; rewarded: the interstitial's and rewardReceived.
struct AdCallbacks {
  using Handler = std::function<void(const std::string& adUnitId, const AdInfo& info)>;
  using FailHandler = std::function<void(const std::string& adUnitId, const AdErrorInfo& error)>;
  using DisplayFailHandler =
      std::function<void(const std::string& adUnitId, const AdErrorInfo& error, const AdInfo& info)>;

  Handler loaded;
  FailHandler loadFailed;
  Handler displayed;
  DisplayFailHandler displayFailed;
  Handler clicked;
  Handler hidden;
  Handler expanded;
  Handler collapsed;
  Handler rewardReceived;
};

class IAdMediation {
 public:
  virtual ~IAdMediation() = default;

  // Adds a set of handlers for `format` (several may listen); the id removes it.
  virtual int AddCallbacks(AdFormat format, AdCallbacks callbacks) = 0;
  virtual void RemoveCallbacks(int id) = 0;

  // Banner at the bottom centre of the safe area; it loads (and refreshes) by itself.
  virtual void CreateBanner(const std::string& adUnitId) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
  // Where the banner is laid out (zero size before it is created).
  virtual AdLayout GetBannerLayout(const std::string& adUnitId) = 0;

  // Medium rectangle (300 x 250) at the bottom centre; loads by itself.
  virtual void CreateMRec(const std::string& adUnitId) = 0;
  virtual void ShowMRec(const std::string& adUnitId) = 0;
  virtual void HideMRec(const std::string& adUnitId) = 0;

  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
  virtual void ShowInterstitial(const std::string& adUnitId) = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

  // Pixels per density-independent unit.
  virtual float ScreenDensity() = 0;
};

// Keeps the handler sets of a service and raises them in the order they were
// added. Raising from inside a handler, or adding and removing there, is safe.
class AdCallbackList {
 public:
  int Add(AdFormat format, AdCallbacks callbacks);
  void Remove(int id);
  // Calls `member` of every set of `format` that has it, with `args`.
  template <class Member, class... Args>
  void Raise(AdFormat format, Member member, const Args&... args) const {
    std::vector<std::shared_ptr<const AdCallbacks>> targets;
    for (const auto& entry : _entries)
      if (entry.format == format) targets.push_back(entry.callbacks);
    for (const auto& target : targets)
      if (const auto& handler = (*target).*member) handler(args...);
  }
  void Clear() { _entries.clear(); }

 private:
  struct Entry {
    int id;
    AdFormat format;
    std::shared_ptr<const AdCallbacks> callbacks;
  };
  std::vector<Entry> _entries;
  int _nextId = 1;
};

// The run's installed service (never null). Until one is installed it is a service
// that never fills (every load fails with NoFill, nothing is shown), so a
// build without ads still answers every call. Installing null goes back to it.
IAdMediation& AdMediation();
void InstallAdMediation(std::shared_ptr<IAdMediation> service);

}  // namespace zr::services
