#pragma once
// Analytics on the desktop, end to end like the real services: every event
// is written at once to a durable queue in the game's store (so it survives
// a crash or a kill), traced as an "analytics" event, and delivered in
// batches to a collector by HTTP POST of JSON. A delivered batch is removed
// from the queue; a failed one (no answer, an error status) is sent again
// after a delay that doubles from 1 s up to a cap of 5 minutes. The queue
// holds at most `queueCap` events: past that the oldest are dropped and the
// drop counted (kept in the store, traced as "analytics_dropped").
//
// What the collector receives (Content-Type application/json):
//   {"install_id": "3f0c...", "events": [
//     {"seq": 17, "service": "gameanalytics", "kind": "design", "event_id": "game_start:stage_no_5",
//      "time_ms": 1798000000000, "dimensions": {"01": "b"}}, ...]}
// "install_id" and "seq" together name one event for good: a collector that
// keeps what it has already stored may see a batch again (an answer lost on
// the way back) and must not store it twice. tools/collector does this.
//
// With no collector URL nothing is sent; the queue still keeps the newest
// `queueCap` events, ready for a later run that has one.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/Analytics.h"

namespace zr::services {

// App settings read by FromAppSettings().
inline constexpr std::string_view kAnalyticsCollectorSetting = "analytics_collector_url";  // empty: none
inline constexpr std::string_view kAnalyticsQueueCapSetting = "analytics_queue_cap";  // events kept at most
inline constexpr std::string_view kAnalyticsBatchSetting = "analytics_batch_size";    // events per POST

// The queue's name in the store and the stored counters.
inline constexpr std::string_view kAnalyticsQueue = "analytics";
inline constexpr std::string_view kAnalyticsDroppedKey = "zr.analytics.dropped";
inline constexpr std::string_view kAnalyticsInstallIdKey = "zr.analytics.install_id";

class DesktopAnalytics final : public IGameAnalytics, public IAttribution, public IEngineAnalytics {
 public:
  struct Options {
    std::string collectorUrl;
    int queueCap = 10000;
    int batchSize = 50;
    double requestTimeoutSeconds = 10;
    // Seconds, monotonic; the delays are measured on it. Default: the unscaled
    // game time when an engine runs as the service is made, else the steady clock.
    std::function<double()> clock;
  };

  // The first delay after a failure and the cap of the doubling.
  static constexpr double kFirstRetrySeconds = 1;
  static constexpr double kMaxRetrySeconds = 300;
  // The delay after `failures` failures in a row (1, 2, 4, ... capped; 0 for none).
  static double RetryDelay(int failures);

  explicit DesktopAnalytics(Options options);
  ~DesktopAnalytics() override;
  DesktopAnalytics(const DesktopAnalytics&) = delete;
  DesktopAnalytics& operator=(const DesktopAnalytics&) = delete;

  static std::shared_ptr<DesktopAnalytics> FromAppSettings();
  // Defines the settings above with their defaults (the app does this once).
  static void DefineSettings();

  // Delivery is advanced once per frame by a hook on the current engine (made
  // on the first event), or by calling Poll() when there is no engine.
  void Poll();

  // IGameAnalytics
  void AddDesignEvent(const std::string& eventId) override;
  void AddDesignEvent(const std::string& eventId, float value) override;
  void AddProgressionEvent(ProgressionStatus status, const std::string& progression01) override;
  void AddAdEvent(AdAction action, AdType type, const std::string& adSdkName,
                  const std::string& placement) override;
  void SetCustomDimension(int slot, const std::string& value) override;
  void SubscribeAdImpressions() override;
  // IAttribution
  void SendEvent(const std::string& apiKey, const std::string& eventName) override;
  // IEngineAnalytics
  void CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override;

  int queued() const;          // events waiting in the store
  int dropped() const;         // events dropped for the cap, ever (stored)
  int failuresInARow() const;  // failed deliveries since the last success
  bool sending() const;        // a batch is on its way
  const std::string& installId() const;

 private:
  struct State;
  std::shared_ptr<State> _state;
};

}  // namespace zr::services
