/*
 * Keeps one service pointer per interface in the run's state and hands out the installed service,
 * or a fallback that only traces. Each getter looks the state up again, so an install takes effect
 * from the next call. One fallback object implements all three interfaces and is made together
 * with the state, so the getters have something to return before anything is installed.
 */
#include "engine/services/Analytics.h"

#include <string_view>

#include "engine/log/Trace.h"
#include "engine/state/StateContext.h"

namespace zr::services {
namespace {

// Traces what it is sent and keeps nothing: the services before the app
// installs its own.
class TraceOnlyAnalytics final : public IGameAnalytics, public IAttribution, public IEngineAnalytics {
 public:
  void AddDesignEvent(const std::string& eventId) override { Send("design", eventId); }
  void AddDesignEvent(const std::string& eventId, float) override { Send("design", eventId); }
  void AddProgressionEvent(ProgressionStatus status, const std::string& progression01) override {
    Send("progression", Enum::Name(status) + ":" + progression01);
  }
  void AddAdEvent(AdAction action, AdType type, const std::string&, const std::string&) override {
    Send("ad", Enum::Name(action) + ":" + Enum::Name(type));
  }
  void SetCustomDimension(int, const std::string&) override {}
  void SubscribeAdImpressions() override {}
  void SendEvent(const std::string&, const std::string& eventName) override {
    Send("attribution", eventName);
  }
  void CustomEvent(const std::string& name, const std::map<std::string, std::string>&) override {
    Send("engine", name);
  }

 private:
  // The queued field is false because nothing is stored. The callers above pass on just a kind and
  // an identifier, so values, ad placements, parameters and the API key do not reach the trace.
  static void Send(std::string_view kind, const std::string& id) {
    Trace::Event("analytics", {{"kind", kind}, {"event_id", id}, {"queued", false}});
  }
};

struct Installed {
  std::shared_ptr<TraceOnlyAnalytics> fallback = std::make_shared<TraceOnlyAnalytics>();
  std::shared_ptr<IGameAnalytics> game;
  std::shared_ptr<IAttribution> attribution;
  std::shared_ptr<IEngineAnalytics> engine;
};

// The run's services, made anew if asked for while the run's state goes.
Installed& State() { return StateContext::Current().Get<Installed>(); }

}  // namespace

// The reference is borrowed: installing another service releases the old pointer and may destroy
// the object behind it, so ask again instead of keeping the result.
IGameAnalytics& GameAnalytics() {
  auto& s = State();
  return s.game ? *s.game : *s.fallback;
}
IAttribution& Attribution() {
  auto& s = State();
  return s.attribution ? *s.attribution : *s.fallback;
}
IEngineAnalytics& EngineAnalytics() {
  auto& s = State();
  return s.engine ? *s.engine : *s.fallback;
}
void InstallGameAnalytics(std::shared_ptr<IGameAnalytics> service) { State().game = std::move(service); }
void InstallAttribution(std::shared_ptr<IAttribution> service) { State().attribution = std::move(service); }
void InstallEngineAnalytics(std::shared_ptr<IEngineAnalytics> service) {
  State().engine = std::move(service);
}

}  // namespace zr::services
