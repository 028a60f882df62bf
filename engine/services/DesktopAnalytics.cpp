/*
 * Turns each reported event into a JSON text, stores it in a persistent queue and sends the queue
 * to a collector in batches. The public methods build the event and pass it to Enqueue, which
 * stamps, stores, trims and traces it. Poll, run by a frame hook or by the owner, then moves
 * delivery along with one request in flight at a time. Finish either removes the delivered batch
 * or sets the time of the next try. Events leave the queue only when delivered or when the cap
 * pushes them out, so a failed batch is read from the store again.
 */
#include "engine/services/DesktopAnalytics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/platform/Http.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"

namespace zr::services {
namespace {

constexpr std::string_view kTag = "Analytics: ";

// Used for measuring waits: a steady clock does not jump when the system time is changed.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Wall-clock time, used to stamp events; it can jump, so the retry waits do not use it.
long long UnixMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Makes 32 hex digits, one per draw, from the low four bits of each number: a draw ending in
// binary 1011 gives 'b'. The time is mixed into the seed so that it still varies where
// random_device yields a fixed sequence. Two installs with the same id would make their event
// numbers clash at the collector.
std::string NewInstallId() {
  std::random_device device;
  std::mt19937_64 generator((static_cast<uint64_t>(device()) << 32) ^ device() ^
                            static_cast<uint64_t>(UnixMillis()));
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += kHex[generator() & 15];
  return id;
}

// The setting's value as a whole number of at least `minimum`, else `fallback` (logged).
int PositiveSetting(std::string_view key, int fallback, int minimum) {
  const int value = Settings::GetInt(key, fallback);
  if (value >= minimum) return value;
  Log::Warning(std::string(kTag) + "the setting " + std::string(key) + " must be at least " +
               std::to_string(minimum) + "; using " + std::to_string(fallback));
  return fallback;
}

}  // namespace

// Owned through a shared_ptr so that the frame hook can hold a weak one: the hook may outlive the
// service and must notice that it is gone.
struct DesktopAnalytics::State {
  Options options;
  std::string installId;
  std::string dimensions[3];
  int failures = 0;
  double nextAttempt = 0;  // on options.clock
  std::shared_ptr<HttpRequest> request;
  // The id of the last event in the batch being sent. Finish removes by this id instead of by
  // count, because Enqueue may drop old events while the request is out. With events 1 to 50 in
  // flight and 1 to 3 dropped meanwhile, removing 50 from the front would also take 51 to 53,
  // which were not sent.
  int64_t inFlightLastId = 0;
  int inFlightCount = 0;
  // Alive as long as the frame hook that holds it: gone with its engine.
  std::weak_ptr<int> hook;

  double Now() const { return options.clock ? options.clock() : SteadySeconds(); }

  // Stores first and sends later: the event is in the queue before any delivery is considered, and
  // this call does no network work. The dimensions are copied in now, so a later change does not
  // alter events already queued.
  void Enqueue(nlohmann::json event) {
    event["time_ms"] = UnixMillis();
    nlohmann::json dims = nlohmann::json::object();
    // Slots are counted from 1 in the keys, so dimensions[1] becomes "02". An empty value counts
    // as unset and is left out.
    for (int i = 0; i < 3; ++i)
      if (!dimensions[i].empty()) dims["0" + std::to_string(i + 1)] = dimensions[i];
    if (!dims.empty()) event["dimensions"] = dims;
    // The replace handler swaps invalid UTF-8 for the replacement character; the default handler
    // would throw on such a name and lose the event.
    const std::string payload = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const int64_t id = PlayerPrefs::QueuePush(kAnalyticsQueue, payload);
    const int size = PlayerPrefs::QueueSize(kAnalyticsQueue);
    int droppedNow = 0;
    // More than one event can go at once, for example after the cap was lowered between runs: 501
    // stored with a cap of 100 drops the oldest 401. The new event is pushed before the trim, so
    // it is among those kept.
    if (size > options.queueCap) {
      droppedNow = PlayerPrefs::QueueDropOldest(kAnalyticsQueue, size - options.queueCap);
      PlayerPrefs::SetInt(kAnalyticsDroppedKey, PlayerPrefs::GetInt(kAnalyticsDroppedKey) + droppedNow);
    }
    // Saved on each event so that a crash right after the call does not lose it. A failed save is
    // logged, and the event is still traced.
    if (!PlayerPrefs::Save()) Log::Error(std::string(kTag) + "the event could not be stored");
    Trace::Event("analytics", {{"service", event.value("service", "")},
                               {"kind", event.value("kind", "")},
                               {"event_id", event.value("event_id", "")},
                               {"seq", static_cast<long long>(id)},
                               {"queued", size - droppedNow}});
    if (droppedNow > 0) {
      Log::Warning(std::string(kTag) + "the queue is full; dropped the " + std::to_string(droppedNow) +
                   " oldest event(s)");
      Trace::Event("analytics_dropped",
                   {{"count", droppedNow}, {"total", PlayerPrefs::GetInt(kAnalyticsDroppedKey)}});
    }
    HookEngine();
  }

  // Adds at most one hook per engine. The closure owns the token and this state only watches it,
  // so once the engine destroys the closure the token expires and the next event can hook a new
  // engine.
  void HookEngine() {
    if (options.collectorUrl.empty() || !hook.expired()) return;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;  // the owner polls
    // The closure needs its own hook id to remove itself, but the id is known only after AddHook
    // returns, so it goes through this shared int.
    auto token = std::make_shared<int>(0);
    hook = token;
    // The hook runs only while its engine lives; it goes when the service does.
    *token = engine->AddHook(FramePhase::Update, [weak = weakSelf, engine, token] {
      if (const auto state = weak.lock())
        state->Poll();
      else
        engine->RemoveHook(*token);
    });
  }

  // One step of delivery: wait for the request in flight, or sit out the retry delay, or send the
  // next batch. A finished request ends the step, so the next batch starts at a later call: 120
  // queued events with a batch size of 50 go out as 50, 50 and 20.
  void Poll() {
    if (options.collectorUrl.empty()) return;
    if (request) {
      Http::Poll();
      if (!request->isDone()) return;
      Finish();
      return;
    }
    if (Now() < nextAttempt) return;
    // Peeking leaves the events in the store, so a crash or a failed request loses none of them.
    const auto items = PlayerPrefs::QueuePeek(kAnalyticsQueue, options.batchSize);
    if (items.empty()) return;
    nlohmann::json events = nlohmann::json::array();
    for (const auto& item : items) {
      nlohmann::json event = nlohmann::json::parse(item.payload, nullptr, false);
      if (event.is_discarded() || !event.is_object()) {
        // Never written by this service; sent as text so nothing is lost silently.
        event = nlohmann::json{{"unreadable", item.payload}};
      }
      // Added when sending, since the id is assigned by the push, after the payload was written.
      // It stays the same when a batch is sent again.
      event["seq"] = item.id;
      events.push_back(std::move(event));
    }
    nlohmann::json body{{"install_id", installId}, {"events", std::move(events)}};
    HttpOptions http;
    http.timeoutSeconds = options.requestTimeoutSeconds;
    // Finish looks at the status and the error, not at the body, so a small limit on the answer is
    // enough.
    http.maxBodyBytes = 64 * 1024;
    inFlightLastId = items.back().id;
    inFlightCount = static_cast<int>(items.size());
    request =
        Http::Post(options.collectorUrl, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                   "application/json", http);
    // A request can be over as soon as it is made; its result is then handled now instead of a
    // frame later.
    if (request->isDone()) Finish();
  }

  void Finish() {
    // Taken out first, so that sending() turns false and a later Poll can start a new request
    // whether this one succeeded or not.
    const auto done = std::move(request);
    request.reset();
    // Only a 2xx answer says the collector has the batch (a redirect is not one).
    if (done->succeeded() && done->status() >= 200 && done->status() < 300) {
      PlayerPrefs::QueueRemoveThrough(kAnalyticsQueue, inFlightLastId);
      // Without this save a restart could find the delivered batch in the queue and send it again.
      PlayerPrefs::Save();
      failures = 0;
      // Zero lets the next Poll go on with the rest of the queue without a wait.
      nextAttempt = 0;
      Trace::Event("analytics_delivered",
                   {{"count", inFlightCount}, {"queued", PlayerPrefs::QueueSize(kAnalyticsQueue)}});
      return;
    }
    // The delay stops growing at the tenth failure, so this limit only keeps the counter from
    // overflowing.
    failures = std::min(failures + 1, 1 << 20);
    const double delay = RetryDelay(failures);
    nextAttempt = Now() + delay;
    const std::string why = !done->error().empty() ? done->error() : "HTTP " + std::to_string(done->status());
    Log::Warning(std::string(kTag) + "delivery failed (" + why + "); next try in " +
                 std::to_string(static_cast<int>(delay)) + " s");
    Trace::Event("analytics_retry", {{"error", why}, {"failures", failures}, {"delay", delay}});
  }

  std::weak_ptr<State> weakSelf;
};

double DesktopAnalytics::RetryDelay(int failures) {
  if (failures <= 0) return 0;
  // The exponent is bounded before it is used, so the doubling stops at the
  // cap instead of overflowing: 1, 2, 4, ... 256, then 300 for ever.
  const int exponent = std::min(failures - 1, 30);
  // Three failures give exponent 2 and 4 s; ten give 512 s, cut to 300.
  return std::min(kFirstRetrySeconds * std::ldexp(1.0, exponent), kMaxRetrySeconds);
}

DesktopAnalytics::DesktopAnalytics(Options options) : _state(std::make_shared<State>()) {
  // Weak, because a shared pointer to itself would keep the state alive for ever.
  _state->weakSelf = _state;
  _state->options = std::move(options);
  // In a running game the waits are on its unscaled clock, so a scripted
  // run at simulated frame time retries the same way every time.
  // (Without an engine the clock stands still until one runs again.)
  if (!_state->options.clock && Engine::TryCurrent()) {
    // The engine is looked up at each call instead of captured, so the clock holds no pointer to
    // one that has gone.
    _state->options.clock = [last = 0.0]() mutable {
      if (Engine* engine = Engine::TryCurrent()) last = static_cast<double>(engine->clock().unscaledTime);
      return last;
    };
  }
  // A cap of 0 would drop each event as soon as it was stored, so callers that fill Options
  // themselves are held to 1 as well.
  _state->options.queueCap = std::max(1, _state->options.queueCap);
  _state->options.batchSize = std::max(1, _state->options.batchSize);
  // Made once and then read from the store, because event ids are unique only together with it and
  // must keep their meaning across runs.
  _state->installId = PlayerPrefs::GetString(kAnalyticsInstallIdKey);
  if (_state->installId.empty()) {
    _state->installId = NewInstallId();
    PlayerPrefs::SetString(kAnalyticsInstallIdKey, _state->installId);
    PlayerPrefs::Save();
  }
  // Events left from an earlier run go out as soon as frames run.
  if (PlayerPrefs::QueueSize(kAnalyticsQueue) > 0) _state->HookEngine();
}

DesktopAnalytics::~DesktopAnalytics() = default;

// The numbers here are repeated as fallbacks in FromAppSettings and as defaults in Options; change
// them together.
void DesktopAnalytics::DefineSettings() {
  Settings::Define(std::string(kAnalyticsCollectorSetting), "");
  Settings::Define(std::string(kAnalyticsQueueCapSetting), "10000");
  Settings::Define(std::string(kAnalyticsBatchSetting), "50");
}

std::shared_ptr<DesktopAnalytics> DesktopAnalytics::FromAppSettings() {
  Options options;
  options.collectorUrl = Settings::Get(kAnalyticsCollectorSetting);
  options.queueCap = PositiveSetting(kAnalyticsQueueCapSetting, 10000, 1);
  options.batchSize = PositiveSetting(kAnalyticsBatchSetting, 50, 1);
  if (options.collectorUrl.empty())
    Log::Info(std::string(kTag) + "no collector configured; events are kept in the store only");
  return std::make_shared<DesktopAnalytics>(std::move(options));
}

void DesktopAnalytics::Poll() { _state->Poll(); }

void DesktopAnalytics::AddDesignEvent(const std::string& eventId) {
  _state->Enqueue({{"service", "gameanalytics"}, {"kind", "design"}, {"event_id", eventId}});
}

void DesktopAnalytics::AddDesignEvent(const std::string& eventId, float value) {
  nlohmann::json event{{"service", "gameanalytics"}, {"kind", "design"}, {"event_id", eventId}};
  // JSON has no NaN or infinity. Such a value is left out and the event is still sent.
  if (std::isfinite(value)) event["value"] = value;
  _state->Enqueue(std::move(event));
}

void DesktopAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression01) {
  _state->Enqueue({{"service", "gameanalytics"},
                   {"kind", "progression"},
                   {"event_id", Enum::Name(status) + ":" + progression01},
                   {"status", Enum::Name(status)},
                   {"progression01", progression01}});
}

void DesktopAnalytics::AddAdEvent(AdAction action, AdType type, const std::string& adSdkName,
                                  const std::string& placement) {
  _state->Enqueue({{"service", "gameanalytics"},
                   {"kind", "ad"},
                   {"event_id", Enum::Name(action) + ":" + Enum::Name(type)},
                   {"action", Enum::Name(action)},
                   {"ad_type", Enum::Name(type)},
                   {"ad_sdk_name", adSdkName},
                   {"placement", placement}});
}

// Slots run from 1 to 3, and others are refused before they can index the array. The values live
// in memory only, so each run has to set them again; an empty value clears the slot.
void DesktopAnalytics::SetCustomDimension(int slot, const std::string& value) {
  if (slot < 1 || slot > 3) {
    Log::Warning(std::string(kTag) + "there is no custom dimension " + std::to_string(slot));
    return;
  }
  _state->dimensions[slot - 1] = value;
  Trace::Event("analytics_dimension", {{"slot", slot}, {"value", value}});
}

void DesktopAnalytics::SubscribeAdImpressions() {
  Trace::Event("analytics_ad_revenue", {{"subscribed", true}});
}

void DesktopAnalytics::SendEvent(const std::string& apiKey, const std::string& eventName) {
  // The key chooses the instance; it never goes into the event or a log line.
  // Without one attribution is off, and its events are not kept.
  if (apiKey.empty()) {
    Log::Info(std::string(kTag) + "no attribution API key; not sending " + eventName);
    Trace::Event("analytics",
                 {{"service", "tenjin"}, {"kind", "custom"}, {"event_id", eventName}, {"queued", false}});
    return;
  }
  _state->Enqueue({{"service", "tenjin"}, {"kind", "custom"}, {"event_id", eventName}});
}

void DesktopAnalytics::CustomEvent(const std::string& name,
                                   const std::map<std::string, std::string>& parameters) {
  nlohmann::json event{{"service", "engine"}, {"kind", "custom"}, {"event_id", name}};
  if (!parameters.empty()) event["parameters"] = parameters;
  _state->Enqueue(std::move(event));
}

// Read from the store, so events left by earlier runs count too.
int DesktopAnalytics::queued() const { return PlayerPrefs::QueueSize(kAnalyticsQueue); }
int DesktopAnalytics::dropped() const { return PlayerPrefs::GetInt(kAnalyticsDroppedKey); }
int DesktopAnalytics::failuresInARow() const { return _state->failures; }
bool DesktopAnalytics::sending() const { return _state->request != nullptr; }
const std::string& DesktopAnalytics::installId() const { return _state->installId; }

}  // namespace zr::services
