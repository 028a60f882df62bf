#include "engine/services/AdMediation.h"

#include <algorithm>

#include "engine/state/StateContext.h"

namespace zr::services {

int AdCallbackList::Add(AdFormat format, AdCallbacks callbacks) {
  const int id = _nextId++;
  // Shared ownership lets Raise copy the pointers and keep a set alive while its own handler
  // removes it.
  _entries.push_back({id, format, std::make_shared<const AdCallbacks>(std::move(callbacks))});
  return id;
}

void AdCallbackList::Remove(int id) {
  // Ids are not reused, so at most one entry goes and an unknown id changes nothing. A raise
  // already under way still calls the removed set.
  _entries.erase(
      std::remove_if(_entries.begin(), _entries.end(), [id](const Entry& e) { return e.id == id; }),
      _entries.end());
}

namespace {

// Answers every load with "no fill", at once: the service of a build without ads.
class NoFillAdMediation final : public IAdMediation {
 public:
  int AddCallbacks(AdFormat format, AdCallbacks callbacks) override {
    return _callbacks.Add(format, std::move(callbacks));
  }
  void RemoveCallbacks(int id) override { _callbacks.Remove(id); }
  void CreateBanner(const std::string& id) override { Fail(AdFormat::Banner, id); }
  void SetBannerBackgroundColor(const std::string&, Color) override {}
  void ShowBanner(const std::string&) override {}
  void HideBanner(const std::string&) override {}
  AdLayout GetBannerLayout(const std::string&) override { return {}; }
  void CreateMRec(const std::string& id) override { Fail(AdFormat::MRec, id); }
  void ShowMRec(const std::string&) override {}
  void HideMRec(const std::string&) override {}
  void LoadInterstitial(const std::string& id) override { Fail(AdFormat::Interstitial, id); }
  bool IsInterstitialReady(const std::string&) override { return false; }
  void ShowInterstitial(const std::string& id) override { FailDisplay(AdFormat::Interstitial, id); }
  void LoadRewardedAd(const std::string& id) override { Fail(AdFormat::Rewarded, id); }
  bool IsRewardedAdReady(const std::string&) override { return false; }
  void ShowRewardedAd(const std::string& id) override { FailDisplay(AdFormat::Rewarded, id); }
  float ScreenDensity() override { return 1.f; }

 private:
  void Fail(AdFormat format, const std::string& id) {
    _callbacks.Raise(format, &AdCallbacks::loadFailed, id,
                     AdErrorInfo{AdErrorCode::NoFill, "no ads in this build"});
  }
  void FailDisplay(AdFormat format, const std::string& id) {
    _callbacks.Raise(format, &AdCallbacks::displayFailed, id,
                     AdErrorInfo{AdErrorCode::FullscreenAdNotReady, "no ad is loaded"},
                     AdInfo{id, "", format});
  }
  AdCallbackList _callbacks;
};

// The run's service. Asked for while the run's state goes (a singleton's
// destructor), it is made anew and goes with the rest.
struct InstalledAdMediation {
  // Null means nothing is installed yet.
  std::shared_ptr<IAdMediation> service;
};
std::shared_ptr<IAdMediation>& Installed() {
  return StateContext::Current().Get<InstalledAdMediation>().service;
}

}  // namespace

IAdMediation& AdMediation() {
  auto& installed = Installed();
  // Also reached after a null install, so the slot is refilled on the next request.
  if (!installed) installed = std::make_shared<NoFillAdMediation>();
  return *installed;
}

// Handlers added to the previous service stay with it, so callers must add theirs again, and
// references from AdMediation() should not be kept across this call.
void InstallAdMediation(std::shared_ptr<IAdMediation> service) { Installed() = std::move(service); }

}  // namespace zr::services
