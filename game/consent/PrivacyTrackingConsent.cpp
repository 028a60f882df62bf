/*
 * Decides whether tracking is on, stores the decision and starts the tools with it. Initialize
 * takes the stored answer if the question is settled; otherwise it polls the consent service under
 * a time-out, and the parsed reply either leads to the dialog or leaves the default. All paths
 * meet before the tools start, and the routine ends only when each has called back. The first
 * registered object is kept in the run's state context, which shares its ownership.
 */
#include "game/consent/PrivacyTrackingConsent.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/platform/Http.h"
#include "engine/state/StateContext.h"
#include "game/consent/PrivacyTrackingConsentPrefs.h"

namespace Quor::QuorL {
namespace {

using Prefs = PQuor::PrivacyTrackingConsentPrefs;

struct RunController {
  std::shared_ptr<PrivacyTrackingConsent> consent;
};

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n\f\v");
  // Text of white space only ends here; without this test, substr would get npos as its start and
  // throw.
  if (first == std::string_view::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n\f\v");
  // Both ends are inclusive, hence the + 1: for " hi " first is 1 and last is 2, which gives 2
  // characters.
  return std::string(text.substr(first, last - first + 1));
}

// The milliseconds within the current second, 0 to 999; the remainder is taken before the cast so
// the value fits an int.
int MillisecondStamp() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
}

}  // namespace

bool PrivacyTrackingConsent::TrackingResponse::HasMessage() const { return !Trim(message).empty(); }

std::optional<PrivacyTrackingConsent::TrackingResponse> PrivacyTrackingConsent::ParseTrackingResponse(
    std::string_view body, std::string* why) {
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // test handles together with valid JSON that isn't an object.
  const auto json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    if (why) *why = "the answer is not a JSON object";
    return std::nullopt;
  }
  TrackingResponse r;
  for (auto [key, field] : {std::pair{"country_code", &r.country_code},
                            std::pair{"state_name", &r.state_name}, std::pair{"city_name", &r.city_name},
                            std::pair{"postal_code", &r.postal_code}, std::pair{"message", &r.message}}) {
    const auto it = json.find(key);
    // A missing or null field stays empty, so {"message": null} parses and simply asks for no
    // dialog. A field of another type, such as a number, rejects the whole answer, even in a field
    // that isn't used.
    if (it == json.end() || it->is_null()) continue;
    if (!it->is_string()) {
      if (why) *why = std::string("\"") + key + "\" is not text";
      return std::nullopt;
    }
    *field = it->get<std::string>();
  }
  return r;
}

std::string_view PrivacyTrackingConsent::SourceName(Source source) {
  switch (source) {
    case Source::Stored:
      return "stored";
    case Source::Service:
      return "service";
    case Source::Dialog:
      return "dialog";
    case Source::Default:
      return "default";
  }
  // Reached only by a value outside the enum; it keeps the function from ending without a result.
  return "default";
}

PrivacyTrackingConsent::PrivacyTrackingConsent(PQuor::PrivacyTrackingTools tools,
                                               PQuor::PrivacyTrackingDeveloperInfo developerInfo,
                                               std::string dialogTemplate)
    : _privacyTrackingTools(std::move(tools)),
      _developerInfo(std::move(developerInfo)),
      _dialogPresenter(std::move(dialogTemplate)) {}

PrivacyTrackingConsent* PrivacyTrackingConsent::Controller() {
  return zr::StateContext::Current().Get<RunController>().consent.get();
}

void PrivacyTrackingConsent::Register(const std::shared_ptr<PrivacyTrackingConsent>& consent) {
  auto& kept = zr::StateContext::Current().Get<RunController>().consent;
  // The first object stays for the whole run; later launchers keep using their own, but
  // Controller() doesn't change.
  if (!kept) kept = consent;
}

double PrivacyTrackingConsent::Now() const {
  if (_clock) return _clock();
  // The steady clock doesn't jump when the system time is changed. Only differences between two
  // readings are used, so its starting point doesn't matter.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

zr::Routine PrivacyTrackingConsent::Initialize(bool hasOptInDefaultValue, bool optInDefaultValue) {
  _finished = false;
  if (Prefs::IsConsentDialogShown()) {
    // Settled before: the stored answer, nothing asked and nothing stored.
    _optIn = Prefs::IsTrackingApproved();
    _source = Source::Stored;
    _serviceOutcome = "not asked";
  } else {
    // The default stands unless the service or the dialog replaces it below, so a failed request
    // ends with this value.
    _optIn = optInDefaultValue;
    _source = Source::Default;
    std::string why;
    const std::string url = _developerInfo.TrackingUrl(MillisecondStamp(), &why);
    std::optional<TrackingResponse> response;
    // With no URL there is no request; `why` becomes the outcome and `response` stays empty, as
    // after a failed request.
    if (url.empty()) {
      _serviceOutcome = why;
    } else {
      zr::HttpOptions options;
      options.timeoutSeconds = TrackingRequestTimeOutSec;
      options.maxBodyBytes = 64 * 1024;
      auto request = zr::Http::Get(url, options);
      const double start = Now();
      for (;;) {
        // Polling comes before the time test, so an answer that arrived during the last wait still
        // counts even if the time is now up.
        zr::Http::Poll();
        if (request->isDone()) break;
        if (Now() - start >= TrackingRequestTimeOutSec) {
          // An aborted request doesn't count as succeeded, so it takes the failure branch below,
          // where "aborted" is turned into the time-out text. That text names 3 s itself and must
          // be changed along with TrackingRequestTimeOutSec.
          request->Abort();
          break;
        }
        co_await zr::WaitForSeconds(kPollSeconds);
      }
      if (!request->succeeded()) {
        _serviceOutcome = request->error() == "aborted" ? "no answer within 3 s" : request->error();
      } else if (!(response = ParseTrackingResponse(request->body(), &why))) {
        _serviceOutcome = why;
      } else {
        _serviceOutcome = response->HasMessage() ? "asks for the dialog" : "no dialog";
      }
      if (!response)
        zr::Log::Always(zr::LogLevel::Warning, "#QuorL: consent service " + zr::Http::DisplayUrl(url) + ": " +
                                                   _serviceOutcome + "; tracking allowed for this launch");
    }
    if (response) {
      // No dialog if the platform prompt came first or the service sent no message. Example:
      // (false, true) with the message "Hello" goes to the dialog, while the same message with
      // (true, true) keeps the default of true.
      if (hasOptInDefaultValue || !response->HasMessage()) {
        _optIn = optInDefaultValue;
        _source = Source::Service;
        // Marks the question as settled only if the service asked for a dialog. Without a message
        // it stays open, and the next launch asks the service again.
        if (response->HasMessage()) Prefs::SetConsentDialogShown();
      } else {
        auto answer = std::make_shared<bool>(false);
        zr::Routine dialog = _dialogPresenter.ShowDialog(
            _developerInfo.ApplyDeveloperInfoToDialogFormatText(response->message),
            _developerInfo.GetDeveloperLinksText(), answer);
        co_await dialog;
        _optIn = *answer;
        _source = Source::Dialog;
        Prefs::SetConsentDialogShown();
      }
    } else {
      zr::Log::Info("#QuorL: consent service: " + _serviceOutcome);
    }
    // Stored for every unsettled launch, but read back only once the dialog flag is set; until
    // then the next launch decides afresh.
    Prefs::SetTrackingApproved(_optIn);
  }

  zr::Trace::Event("consent",
                   {{"opt_in", _optIn}, {"source", SourceName(_source)}, {"service", _serviceOutcome}});
  // Every tool at once; the routine goes on when all have started.
  auto pending = std::make_shared<int>(static_cast<int>(_privacyTrackingTools.size()));
  // The count starts at the list's size, so null entries must be taken off too: with 3 entries,
  // one of them null, it starts at 3 and waits for 2 callbacks. Each tool has to call back exactly
  // once, or the wait ends too late or too early.
  for (const auto& tool : _privacyTrackingTools)
    if (tool)
      tool->Init(_optIn, [pending] { --*pending; });
    else
      --*pending;
  // Awaited by name, not as a temporary: g++ 12 destroys the awaiter of a co_await
  // expression twice when it is ready at once, which let go of `pending` too early.
  zr::WaitUntil allStarted([pending] { return *pending <= 0; });
  co_await allStarted;
  // Set last, so finished() is true only when the decision is made and the tools have reported
  // back.
  _finished = true;
}

// Reaches the tools only; optIn() and the stored answer keep their values.
void PrivacyTrackingConsent::OptIn() {
  for (const auto& tool : _privacyTrackingTools)
    if (tool) tool->OptIn();
}

void PrivacyTrackingConsent::OptOut() {
  for (const auto& tool : _privacyTrackingTools)
    if (tool) tool->OptOut();
}

}  // namespace Quor::QuorL
