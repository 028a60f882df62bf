#pragma once
// The launcher-time consent decision: the stored answer when the question
// has been settled; otherwise the publisher's consent service, which says
// whether a consent dialog is required (and gives its text); otherwise
// tracking allowed. Then every tracking tool is started with the decision.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "game/consent/ConsentDialog.h"
#include "game/consent/PrivacyTrackingDeveloperInfo.h"
#include "game/consent/PrivacyTrackingTools.h"

namespace Quor::QuorL {

class IPrivacyTrackingConsent {
 public:
  virtual ~IPrivacyTrackingConsent() = default;
  virtual void OptIn() = 0;
  virtual void OptOut() = 0;
};

class PrivacyTrackingConsent : public IPrivacyTrackingConsent {
 public:
  static constexpr float TrackingRequestTimeOutSec = 3.f;
  // How often the request is looked at while it runs.
  static constexpr float kPollSeconds = 0.1f;

  // The consent service's answer; only "message" is used.
  struct TrackingResponse {
    std::string country_code, state_name, city_name, postal_code, message;
    // A non-empty message (after trimming white space) asks for the dialog.
    bool HasMessage() const;
  };
  // The body as a TrackingResponse; nullopt (why in *why) when it is not a
  // JSON object or a field is not text.
  static std::optional<TrackingResponse> ParseTrackingResponse(std::string_view body,
                                                               std::string* why = nullptr);

  // Where the decision came from.
  enum class Source { Stored, Service, Dialog, Default };
  static std::string_view SourceName(Source source);

  // Seconds on some monotonic scale, for the request's time-out.
  using Clock = std::function<double()>;

  PrivacyTrackingConsent(PQuor::PrivacyTrackingTools tools, PQuor::PrivacyTrackingDeveloperInfo developerInfo,
                         std::string dialogTemplate);

  // The run's consent object (null before the launcher made one).
  static PrivacyTrackingConsent* Controller();
  // Makes `consent` the run's Controller unless there is one already.
  static void Register(const std::shared_ptr<PrivacyTrackingConsent>& consent);

  // The decision routine; run it from a component (the launcher). The
  // object must outlive it.
  zr::Routine Initialize(bool hasOptInDefaultValue, bool optInDefaultValue);

  // OptIn()/OptOut() on every tool, in order.
  void OptIn() override;
  void OptOut() override;

  // Replaces the time-out clock (tests step it with their frames); empty
  // restores the monotonic wall clock.
  void SetClock(Clock clock) { _clock = std::move(clock); }

  // After Initialize: the decision, where it came from, and what the service said.
  bool optIn() const { return _optIn; }
  Source source() const { return _source; }
  const std::string& serviceOutcome() const { return _serviceOutcome; }
  bool finished() const { return _finished; }

  const ConsentDialogPresenter& dialogPresenter() const { return _dialogPresenter; }

 private:
  double Now() const;

  PQuor::PrivacyTrackingTools _privacyTrackingTools;
  PQuor::PrivacyTrackingDeveloperInfo _developerInfo;
  ConsentDialogPresenter _dialogPresenter;
  Clock _clock;
  bool _optIn = true;
  Source _source = Source::Default;
  std::string _serviceOutcome;
  bool _finished = false;
};

}  // namespace Quor::QuorL
