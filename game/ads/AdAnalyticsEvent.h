#pragma once
#include <string>
#include <utility>

#include "engine/rx/Observable.h"

namespace MardleLib {

// One ad happening for analytics: the network that served the ad and the ad
// unit it came from.
struct AdAnalyticsEventArg {
  AdAnalyticsEventArg() = default;
  AdAnalyticsEventArg(std::string networkName, std::string placement)
      : _networkName(std::move(networkName)), _placement(std::move(placement)) {}

  const std::string& NetworkName() const { return _networkName; }
  const std::string& Placement() const { return _placement; }

  bool operator==(const AdAnalyticsEventArg&) const = default;

 private:
  std::string _networkName;
  std::string _placement;
};

// The ad manager's five streams, as the analytics fan-out sees them.
class IAdAnalyticsEvent {
 public:
  virtual ~IAdAnalyticsEvent() = default;
  virtual zr::Observable<AdAnalyticsEventArg> ObservableOnClickBanner() const = 0;
  virtual zr::Observable<AdAnalyticsEventArg> ObservableOnShowInterstitial() const = 0;
  virtual zr::Observable<AdAnalyticsEventArg> ObservableOnClickInterstitial() const = 0;
  virtual zr::Observable<AdAnalyticsEventArg> ObservableOnShowRewarded() const = 0;
  virtual zr::Observable<AdAnalyticsEventArg> ObservableOnEarnRewarded() const = 0;
};

}  // namespace MardleLib
