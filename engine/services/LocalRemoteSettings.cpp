/*
 * Loads a flat set of key and value texts once per run, from a local file or over HTTP, and serves
 * lookups from memory. Fetch reads a file within the call; a download is finished later by Poll,
 * from a frame hook or the owner. Both end in Take, which stores the values and raises the update
 * event, or in Fail, which leaves the values empty. Until a load succeeds, lookups return the
 * caller's default.
 */
#include "engine/services/LocalRemoteSettings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/platform/Http.h"
#include "engine/log/Log.h"
#include "engine/platform/Settings.h"
#include "engine/rx/Subject.h"

namespace zr::services {
namespace {

constexpr std::string_view kTag = "RemoteSettings: ";
// A settings document is a handful of keys; anything near this is not one.
constexpr size_t kMaxDocumentBytes = size_t{1} << 20;

// The match is case-sensitive, and whatever does not match is treated as a file path.
bool IsUrl(std::string_view s) { return s.starts_with("http://") || s.starts_with("https://"); }

void LogLine(const std::string& message) { Log::Info(std::string(kTag) + message); }

}  // namespace

struct LocalRemoteSettings::State {
  std::string source;
  // Set by the first Fetch and not cleared again, so a failed load is not retried in the same run.
  bool started = false;
  bool ready = false;
  bool failed = false;
  std::map<std::string, std::string> values;
  std::shared_ptr<HttpRequest> request;
  Subject<Unit> updated;

  // The document is parsed in full before anything is changed. The values and the ready flag are
  // set before the event goes out, so a subscriber that reads them in its handler sees the new
  // state.
  void Take(std::string_view document) {
    std::string problem;
    auto parsed = ParseValues(document, &problem);
    if (!parsed) {
      Fail(problem);
      return;
    }
    values = std::move(*parsed);
    ready = true;
    updated.OnNext();
  }

  // A player's log shows it too: the run goes on without the remote values.
  void Fail(const std::string& why) {
    failed = true;
    Log::Always(LogLevel::Warning, std::string(kTag) + "could not load " +
                                       (IsUrl(source) ? Http::DisplayUrl(source) : source) + " (" + why +
                                       "); no remote values this run");
  }

  void Poll() {
    if (!request) return;
    Http::Poll();
    if (!request->isDone()) return;
    // The request is cleared before the result is used, because Take runs subscribers: one that
    // calls Poll again finds nothing to do. The local pointer keeps the request alive while its
    // body is parsed.
    const std::shared_ptr<HttpRequest> done = std::move(request);
    request.reset();
    if (done->succeeded()) {
      Take(done->body());
    } else {
      Fail(done->error());
    }
  }
};

LocalRemoteSettings::LocalRemoteSettings(std::string source) : _state(std::make_shared<State>()) {
  _state->source = std::move(source);
  // No source means there is nothing to wait for: ready from the start, with each lookup giving
  // its default.
  _state->ready = _state->source.empty();
}

LocalRemoteSettings::~LocalRemoteSettings() = default;

std::shared_ptr<LocalRemoteSettings> LocalRemoteSettings::FromAppSettings() {
  std::string source;
  if (Settings::Has(kRemoteSettingsSetting)) source = Settings::Get(kRemoteSettingsSetting);
  return std::make_shared<LocalRemoteSettings>(std::move(source));
}

// With a file, the update event is raised before this returns, so subscribe first.
void LocalRemoteSettings::Fetch() {
  State& s = *_state;
  if (s.started || s.source.empty()) return;
  s.started = true;

  if (!IsUrl(s.source)) {
    std::error_code ec;
    // The error-code form reports a missing file without throwing. Checking the size first keeps
    // an oversized file out of memory; exactly 1 MiB is still accepted.
    const auto size = std::filesystem::file_size(s.source, ec);
    if (ec) {
      s.Fail(ec.message());
      return;
    }
    if (size > kMaxDocumentBytes) {
      s.Fail("file too large");
      return;
    }
    std::ifstream in(s.source, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty file passes here and is then refused by
    // the parser as not JSON.
    if (!in) {
      s.Fail("unreadable");
      return;
    }
    s.Take(text.str());
    return;
  }

  HttpOptions options;
  options.maxBodyBytes = kMaxDocumentBytes;
  s.request = Http::Get(s.source, options);
  // A request that is already over is settled here, and no hook is needed.
  if (s.request->isDone()) {
    s.Poll();
    return;
  }
  Engine* engine = Engine::TryCurrent();
  if (!engine) return;  // the owner polls
  // The hook runs only while its engine lives, so the engine pointer it holds
  // is valid whenever it runs; it removes itself once the download is over
  // or the service is gone.
  auto hookId = std::make_shared<int>(0);
  *hookId = engine->AddHook(FramePhase::Update, [weak = std::weak_ptr<State>(_state), engine, hookId] {
    const auto state = weak.lock();
    if (state) state->Poll();
    // Poll clears the request when the download ends, well or badly, so an empty one means the
    // hook's work is done.
    if (!state || !state->request) engine->RemoveHook(*hookId);
  });
}

bool LocalRemoteSettings::IsRemoteConfigsReady() const { return _state->ready; }

Observable<Unit> LocalRemoteSettings::OnRemoteConfigsUpdated() { return _state->updated.AsObservable(); }

// Repeats the event for subscribers that came after the load; nothing is fetched again, and
// nothing is raised before the values are ready.
void LocalRemoteSettings::RaiseRemoteConfigsUpdated() {
  if (_state->ready) _state->updated.OnNext();
}

std::string LocalRemoteSettings::GetRemoteConfigsValueAsString(const std::string& key,
                                                               const std::string& defaultValue) const {
  const auto it = _state->values.find(key);
  return it == _state->values.end() ? defaultValue : it->second;
}

void LocalRemoteSettings::Poll() { _state->Poll(); }

const std::string& LocalRemoteSettings::source() const { return _state->source; }

bool LocalRemoteSettings::failed() const { return _state->failed; }

// Turns {"a": 5, "b": true, "c": "x", "d": null} into a="5", b="true", c="x" and skips d with a
// log line. One bad value does not spoil the rest; only a document that is not a JSON object gives
// nullopt. An empty object is a valid result. The problem pointer may be null and is written only
// on failure.
std::optional<std::map<std::string, std::string>> LocalRemoteSettings::ParseValues(std::string_view json,
                                                                                   std::string* problem) {
  const auto doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    if (problem) *problem = doc.is_discarded() ? "not JSON" : "not a JSON object";
    return std::nullopt;
  }
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      values[key] = value.get<std::string>();
    } else if (value.is_number() || value.is_boolean()) {
      // Numbers are written anew, not copied from the document: 1.50 comes out as "1.5".
      values[key] = value.dump();
    } else {
      LogLine("value of \"" + key + "\" is not text, a number or a boolean; skipped");
    }
  }
  return values;
}

}  // namespace zr::services
