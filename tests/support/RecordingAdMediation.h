/*
 * Stands in for the ad service and keeps both directions under the test's control. Requests from
 * the game become lines in one ordered list, and the answers to its queries come from public
 * fields the test sets. Nothing is raised on its own: loading or showing an ad only records the
 * call, and the test then raises the callback it wants through the list the game registered with.
 * The scoped class installs the recorder and gives the test access to it.
 */
#pragma once
// The ad-mediation service as a list of calls, with the readiness and layout
// a test sets and a way to raise every callback the real service raises.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/AdMediation.h"

namespace zr::test {

class RecordingAdMediation final : public services::IAdMediation {
 public:
  using Format = services::AdFormat;

  int AddCallbacks(Format format, services::AdCallbacks callbacks) override {
    // The returned id is the handle RemoveCallbacks takes to end the registration.
    return _callbacks.Add(format, std::move(callbacks));
  }
  void RemoveCallbacks(int id) override { _callbacks.Remove(id); }

  void CreateBanner(const std::string& id) override { Call("CreateBanner", id); }
  void SetBannerBackgroundColor(const std::string& id, Color) override {
    Call("SetBannerBackgroundColor", id);
  }
  void ShowBanner(const std::string& id) override {
    Call("ShowBanner", id);
    // Only Show and Hide change the flag, so it tells the state after the last of them, and
    // creating a banner leaves it as it was.
    bannerVisible = true;
  }
  void HideBanner(const std::string& id) override {
    Call("HideBanner", id);
    bannerVisible = false;
  }
  services::AdLayout GetBannerLayout(const std::string& id) override {
    Call("GetBannerLayout", id);
    return bannerLayout;
  }
  void CreateMRec(const std::string& id) override { Call("CreateMRec", id); }
  void ShowMRec(const std::string& id) override {
    Call("ShowMRec", id);
    rectangleVisible = true;
  }
  void HideMRec(const std::string& id) override {
    Call("HideMRec", id);
    rectangleVisible = false;
  }
  void LoadInterstitial(const std::string& id) override { Call("LoadInterstitial", id); }
  // The readiness queries ignore the id and are not recorded, so polling them does not fill the
  // list. Showing an ad does not clear the flag; a test that wants the ad used up sets it to false
  // itself.
  bool IsInterstitialReady(const std::string&) override { return interstitialReady; }
  void ShowInterstitial(const std::string& id) override { Call("ShowInterstitial", id); }
  void LoadRewardedAd(const std::string& id) override { Call("LoadRewardedAd", id); }
  bool IsRewardedAdReady(const std::string&) override { return rewardedReady; }
  void ShowRewardedAd(const std::string& id) override { Call("ShowRewardedAd", id); }
  float ScreenDensity() override { return density; }

  // Raising what the service would.
  void Raise(Format format, services::AdCallbacks::Handler services::AdCallbacks::*member,
             const std::string& id, const std::string& network = "TestNetwork") {
    // The member pointer picks which callback to raise, among those that take just the ad's info.
    // The two failure callbacks take other arguments and so have methods of their own.
    _callbacks.Raise(format, member, id, services::AdInfo{id, network, format});
  }
  void RaiseLoadFailed(Format format, const std::string& id,
                       services::AdErrorCode code = services::AdErrorCode::NoFill) {
    _callbacks.Raise(format, &services::AdCallbacks::loadFailed, id, services::AdErrorInfo{code, "test"});
  }
  void RaiseDisplayFailed(Format format, const std::string& id,
                          services::AdErrorCode code = services::AdErrorCode::AdDisplayFailed) {
    _callbacks.Raise(format, &services::AdCallbacks::displayFailed, id, services::AdErrorInfo{code, "test"},
                     services::AdInfo{id, "TestNetwork", format});
  }

  // How many calls named `name` were made.
  int Count(const std::string& name) const {
    int n = 0;
    // The space after the name makes the match a whole word: Count("Show") is 0 after "ShowBanner
    // unit", while Count("ShowBanner") is 1.
    for (const auto& c : calls)
      if (c.rfind(name + " ", 0) == 0) ++n;
    return n;
  }

  std::vector<std::string> calls;  // "ShowBanner ziprail-android-banner", in order
  bool interstitialReady = false;
  bool rewardedReady = false;
  bool bannerVisible = false;
  bool rectangleVisible = false;
  services::AdLayout bannerLayout{20, 590, 320, 50};
  float density = 1.5f;

 private:
  void Call(const char* name, const std::string& id) { calls.push_back(std::string(name) + " " + id); }
  services::AdCallbackList _callbacks;
};

// Installs a RecordingAdMediation for its lifetime, then the default service again.
class ScopedRecordingAdMediation {
 public:
  // The recorder is shared with the service registry, and this share keeps its list readable for
  // the whole scope. Scopes should not nest: the end of the inner one installs null, not the outer
  // recorder.
  ScopedRecordingAdMediation() : _sdk(std::make_shared<RecordingAdMediation>()) {
    services::InstallAdMediation(_sdk);
  }
  ~ScopedRecordingAdMediation() { services::InstallAdMediation(nullptr); }
  ScopedRecordingAdMediation(const ScopedRecordingAdMediation&) = delete;
  ScopedRecordingAdMediation& operator=(const ScopedRecordingAdMediation&) = delete;
  RecordingAdMediation& operator*() { return *_sdk; }
  RecordingAdMediation* operator->() { return _sdk.get(); }

 private:
  std::shared_ptr<RecordingAdMediation> _sdk;
};

}  // namespace zr::test
