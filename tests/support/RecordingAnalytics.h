/*
 * One object implements three service interfaces and turns each call into a line of text. Because
 * they share one list, a test can check the order of events across services as well as their
 * content. The scoped class installs the same object in all three places and clears each of them
 * when it ends.
 */
#pragma once
// The analytics and attribution services as one list of what they were sent,
// each entry a line such as "design game_start:stage_no_5",
// "progression Start stage_5", "ad Show Interstitial TestNetwork unit",
// "dimension 1 b", "attribution level_complete_5".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Analytics.h"

namespace zr::test {

class RecordingAnalytics final : public services::IGameAnalytics,
                                 public services::IAttribution,
                                 public services::IEngineAnalytics {
 public:
  void AddDesignEvent(const std::string& eventId) override { sent.push_back("design " + eventId); }
  void AddDesignEvent(const std::string& eventId, float value) override {
    // std::to_string writes six decimals, so a value of 5 is recorded as "design x = 5.000000",
    // and expected lines must be spelled that way.
    sent.push_back("design " + eventId + " = " + std::to_string(value));
  }
  void AddProgressionEvent(services::ProgressionStatus status, const std::string& progression01) override {
    sent.push_back("progression " + Enum::Name(status) + " " + progression01);
  }
  void AddAdEvent(services::AdAction action, services::AdType type, const std::string& sdk,
                  const std::string& placement) override {
    sent.push_back("ad " + Enum::Name(action) + " " + Enum::Name(type) + " " + sdk + " " + placement);
  }
  void SetCustomDimension(int slot, const std::string& value) override {
    sent.push_back("dimension " + std::to_string(slot) + " " + value);
  }
  void SubscribeAdImpressions() override { sent.push_back("ad_revenue"); }
  void SendEvent(const std::string& apiKey, const std::string& eventName) override {
    // The key is kept out of the line, so tests of the events need not know it. Both lists grow
    // together here: the nth key belongs to the nth "attribution" line, as long as a test clears
    // them together.
    apiKeys.push_back(apiKey);
    sent.push_back("attribution " + eventName);
  }
  void CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override {
    std::string line = "engine " + name;
    // A std::map iterates in key order, so the line does not depend on the order of insertion: b=2
    // and a=1 give "engine name a=1 b=2".
    for (const auto& [k, v] : parameters) line += " " + k + "=" + v;
    sent.push_back(line);
  }

  std::vector<std::string> sent;
  std::vector<std::string> apiKeys;
};

// Installs one RecordingAnalytics as all three services for its lifetime.
class ScopedRecordingAnalytics {
 public:
  ScopedRecordingAnalytics() : _services(std::make_shared<RecordingAnalytics>()) {
    // Each service has its own slot, so one added to the recorder needs an install here and a
    // matching reset in the destructor.
    services::InstallGameAnalytics(_services);
    services::InstallAttribution(_services);
    services::InstallEngineAnalytics(_services);
  }
  ~ScopedRecordingAnalytics() {
    services::InstallGameAnalytics(nullptr);
    services::InstallAttribution(nullptr);
    services::InstallEngineAnalytics(nullptr);
  }
  ScopedRecordingAnalytics(const ScopedRecordingAnalytics&) = delete;
  ScopedRecordingAnalytics& operator=(const ScopedRecordingAnalytics&) = delete;
  std::vector<std::string>& sent() { return _services->sent; }
  RecordingAnalytics* operator->() { return _services.get(); }

 private:
  std::shared_ptr<RecordingAnalytics> _services;
};

}  // namespace zr::test
