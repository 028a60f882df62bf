// The launcher-time consent decision against a loopback consent service: the
// stored answer, the service's answer, the dialog and the player's answer,
// failures of every kind, the deep link, and the tracking tools started only
// with the decision.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Trace.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/services/DeepLink.h"
#include "engine/services/PrivacyTracking.h"
#include "engine/services/SystemBrowser.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "game/consent/ConsentDialog.h"
#include "game/consent/PrivacyTrackingConsent.h"
#include "game/consent/PrivacyTrackingConsentPrefs.h"
#include "game/consent/UrlParameterHandler.h"
#include "support/GameRunFixture.h"
#include "support/LoopbackServer.h"
#include "support/ScopedEnv.h"

namespace Quor::QuorL {
namespace {

using PQuor::PrivacyTrackingConsentPrefs;
using zr::services::TrackingSdk;
using Source = PrivacyTrackingConsent::Source;

// The tests walk this list to check starts and opt-ins. It matches the tools built in MakeConsent,
// so a tool added there needs its entry here or nothing checks it.
constexpr TrackingSdk kAllSdks[] = {TrackingSdk::Facebook, TrackingSdk::GameAnalytics, TrackingSdk::Tenjin,
                                    TrackingSdk::AdMediation, TrackingSdk::EngineAnalytics};

// How the loopback consent service answers.
struct Reply {
  int status = 200;
  // A valid answer with an empty message, so a test that sets no reply gets a decision without a
  // dialog.
  std::string body = R"({"country_code": "JP", "message": ""})";
  // When set, the handler leaves the request unanswered and the status and body above go unused.
  bool hang = false;
};

// The message is pasted in without JSON escaping. A caller that wants a line break writes the two
// characters \n, which the JSON parser turns into one, and a bare quotation mark would end the
// string early and make the body invalid.
std::string MessageBody(const std::string& message) {
  return R"({"country_code": "FR", "state_name": "", "city_name": "", "postal_code": "", "message": ")" +
         message + R"("})";
}

// What the browser was asked to open.
class RecordingBrowser final : public zr::services::ISystemBrowser {
 public:
  // Returning true reports success to the caller, and the addresses are kept in the order they
  // were asked for.
  bool OpenUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

// Has no behaviour of its own. It gives the tests a component in the scene on which to start the
// consent coroutine.
class Host : public zr::Component {};

// What Launch should press if a dialog appears. With None a dialog is left standing, so Launch
// would run to its limit and report that no decision came.
enum class Answer { None, Agree, Decline };

class ConsentFlowTest : public ziprail::test::GameRunTest {
 protected:
  // The recording SDKs and browser are in place before a test can create a consent object, so
  // starts and opened links land in the fixture's own members.
  void SetUp() override {
    GameRunTest::SetUp();
    zr::services::InstallTrackingSdks(sdks);
    zr::services::InstallSystemBrowser(browser);
    engine->scenes().CreateScene("Launcher");
    host = zr::SceneObject::Create("Host")->AddComponent<Host>();
  }
  void TearDown() override { GameRunTest::TearDown(); }

  // Builds a consent object with one tool for each entry of kAllSdks and the loopback server as
  // its domain. It does not start anything: the caller runs Initialize as a coroutine on the host.
  std::shared_ptr<PrivacyTrackingConsent> MakeConsent() {
    PQuor::PrivacyTrackingDeveloperInfo info;
    info._name = "Mardle Games";
    info._domain = server.url("/");
    info._privacyPolicyUrl = "https://mardle.example/privacy";
    info._termsOfServiceUrl = "https://mardle.example/terms";
    PQuor::PrivacyTrackingTools tools = {std::make_shared<PQuor::FacebookPrivacyTrackingTool>(),
                                         std::make_shared<PQuor::GameAnalyticsPrivacyTrackingTool>(),
                                         std::make_shared<PQuor::TenjinPrivacyTrackingTool>("key"),
                                         std::make_shared<PQuor::MaxPrivacyTrackingTool>("sdk"),
                                         std::make_shared<PQuor::EngineAnalyticsPrivacyTrackingTool>()};
    auto consent = std::make_shared<PrivacyTrackingConsent>(tools, info, "Consent/ConsentDialog");
    // The request's time limit is measured on the engine's time, which moves on as the test runs
    // frames.
    consent->SetClock([] { return zr::Time::timeAsDouble(); });
    return consent;
  }

  // Gives null while no dialog is in the scene. Tests use that both to wait for the dialog to come
  // and to check that it has gone.
  DefaultDialog* ShownDialog() { return zr::FindObjectOfType<DefaultDialog>(); }

  // One launch's decision; the player answers the dialog, if one comes, by its buttons.
  std::shared_ptr<PrivacyTrackingConsent> Launch(Answer answer = Answer::None, bool hasOptInDefault = false) {
    auto consent = MakeConsent();
    host->StartCoroutine(consent->Initialize(hasOptInDefault, true));
    // The condition has a side effect: it also plays the part of the player, looking for the
    // dialog at each check. The limit is two seconds longer than the request time-out, so a
    // service that never answers still ends in the default decision before this wait gives up.
    const bool done = RunUntil(
        [&] {
          if (auto* dialog = ShownDialog(); dialog && answer != Answer::None) {
            auto* button = (answer == Answer::Agree ? dialog->_agreeButton : dialog->_disagreeButton).get();
            // The dialog can still be in the scene after the press, so the test for an existing
            // answer keeps a later check from pressing the button twice.
            if (button && !dialog->Answer()) button->onClick().OnNext(zr::Unit{});
          }
          return consent->finished();
        },
        PrivacyTrackingConsent::TrackingRequestTimeOutSec + 2);
    // An ASSERT cannot stand here because it returns nothing from a function that must return a
    // value. The caller gets the consent object even when the decision is missing.
    EXPECT_TRUE(done) << "the decision never came";
    return consent;
  }

  zr::test::LoopbackServer server{[this](httplib::Server& s, zr::test::LoopbackServer& self) {
    s.Get(R"(/apps/tracking/)", [this, &self](const httplib::Request& req, httplib::Response& res) {
      // The stamp is noted before the hang is considered, so a request that never gets an answer
      // still counts. The size of this list serves as the number of requests.
      if (req.has_param("nocache")) stamps.push_back(std::stoi(req.get_param_value("nocache")));
      if (reply.hang) return self.Hang();
      res.status = reply.status;
      res.set_content(reply.body, "application/json");
    });
  }};
  Reply reply;
  std::vector<int> stamps;
  // Shared with the installed services. A test that needs a clean record has to replace this
  // pointer and install the new object as well.
  std::shared_ptr<zr::services::DesktopTrackingSdks> sdks =
      std::make_shared<zr::services::DesktopTrackingSdks>();
  std::shared_ptr<RecordingBrowser> browser = std::make_shared<RecordingBrowser>();
  Host* host = nullptr;
};

// Each row is one launch from a cleared store. The rows with a failed service expect an opt-in
// from the default, while a refusal can come only from the store or from the player's own press.
TEST_F(ConsentFlowTest, TheDecisionComesFromTheStoreTheServiceOrTheDialog) {
  const std::string ask = MessageBody("May %D_NAME% and its partners track you?");
  struct Case {
    const char* name;
    std::optional<bool> storedSettled;  // the question settled before, with this answer
    Reply reply;
    Answer answer;
    bool optIn;
    Source source;
    // Zero for a stored answer, which must be used without contacting the service at all.
    int requests;
    // Whether the question counts as closed afterwards. An answer in the store or from the dialog
    // closes it, but a service with no message or a failure leaves it open, so a later launch asks
    // again.
    bool settledAfter;
  } cases[] = {
      {"stored yes", true, {}, Answer::None, true, Source::Stored, 0, true},
      {"stored no", false, {}, Answer::None, false, Source::Stored, 0, true},
      {"no message", std::nullopt, {}, Answer::None, true, Source::Service, 1, false},
      {"blank message",
       std::nullopt,
       {200, MessageBody(" \\n\\t ")},
       Answer::None,
       true,
       Source::Service,
       1,
       false},
      {"dialog, agreed", std::nullopt, {200, ask}, Answer::Agree, true, Source::Dialog, 1, true},
      {"dialog, declined", std::nullopt, {200, ask}, Answer::Decline, false, Source::Dialog, 1, true},
      {"500", std::nullopt, {500, "oops"}, Answer::None, true, Source::Default, 1, false},
      {"404", std::nullopt, {404, "not here"}, Answer::None, true, Source::Default, 1, false},
      {"never answers", std::nullopt, {200, "", true}, Answer::None, true, Source::Default, 1, false},
      {"not JSON", std::nullopt, {200, "<html>busy</html>"}, Answer::None, true, Source::Default, 1, false},
      {"not an object", std::nullopt, {200, "[\"message\"]"}, Answer::None, true, Source::Default, 1, false},
      {"message not text",
       std::nullopt,
       {200, R"({"message": 5})"},
       Answer::None,
       true,
       Source::Default,
       1,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The dialog rows write their answer to the store. Without this the row after them would find
    // it there and never reach the service.
    zr::PlayerPrefs::DeleteAll();
    if (c.storedSettled) {
      // The answer and the mark that the question is settled are two separate entries, and a
      // settled launch has both.
      PrivacyTrackingConsentPrefs::SetTrackingApproved(*c.storedSettled);
      PrivacyTrackingConsentPrefs::SetConsentDialogShown();
    }
    reply = c.reply;
    stamps.clear();
    const double start = GameTime();
    auto consent = Launch(c.answer);

    EXPECT_EQ(consent->optIn(), c.optIn);
    EXPECT_EQ(consent->source(), c.source) << consent->serviceOutcome();
    EXPECT_EQ(static_cast<int>(stamps.size()), c.requests);
    // The stamp in the address must lie between 0 and 999, both ends included.
    for (int stamp : stamps) EXPECT_TRUE(stamp >= 0 && stamp <= 999) << stamp;
    EXPECT_EQ(PrivacyTrackingConsentPrefs::IsConsentDialogShown(), c.settledAfter);
    // Approval has to match the decision even where the settled mark is absent. After a 500, for
    // instance, approval reads true while the question is still open.
    EXPECT_EQ(PrivacyTrackingConsentPrefs::IsTrackingApproved(), c.optIn);
    // A failed or missing answer never holds the launcher beyond the time-out.
    if (c.source != Source::Dialog) {
      EXPECT_LE(GameTime() - start, PrivacyTrackingConsent::TrackingRequestTimeOutSec + 0.25);
    }
    for (TrackingSdk sdk : kAllSdks) {
      // The tools are started after a refusal too. The refusal reaches them as an opt-out, not by
      // leaving them unstarted.
      EXPECT_TRUE(sdks->IsStarted(sdk)) << zr::Enum::Name(sdk);
      EXPECT_EQ(sdks->IsOptedIn(sdk), c.optIn) << zr::Enum::Name(sdk);
    }
    EXPECT_EQ(ShownDialog(), nullptr) << "the dialog stays after the answer";
    // The old object still reports the tools as started, which would let the next row pass without
    // starting them. A fresh one makes every row prove it again.
    sdks = std::make_shared<zr::services::DesktopTrackingSdks>();
    zr::services::InstallTrackingSdks(sdks);
    engine->RunFrames(1);
  }
}

// Runs the coroutine directly instead of through Launch, because the checks belong in the gap
// between the dialog appearing and the player answering.
TEST_F(ConsentFlowTest, TheToolsStartOnlyOnceThePlayerHasAnswered) {
  reply = {200, MessageBody("Track?")};
  std::vector<std::string> trace;
  zr::Trace::SetEnabled(true);
  zr::Trace::SetSink([&](std::string_view line) { trace.emplace_back(line); });
  auto consent = MakeConsent();
  host->StartCoroutine(consent->Initialize(false, true));
  ASSERT_TRUE(RunUntil([&] { return ShownDialog() != nullptr; }, 3));
  engine->RunFrames(30);  // the player takes a while
  for (TrackingSdk sdk : kAllSdks) EXPECT_FALSE(sdks->IsStarted(sdk)) << zr::Enum::Name(sdk);
  EXPECT_FALSE(consent->finished());

  ShownDialog()->_disagreeButton->onClick().OnNext(zr::Unit{});
  ASSERT_TRUE(RunUntil([&] { return consent->finished(); }, 1));
  for (TrackingSdk sdk : kAllSdks) {
    EXPECT_TRUE(sdks->IsStarted(sdk));
    EXPECT_FALSE(sdks->IsOptedIn(sdk));
  }
  // The decision is traced before the first tool hears of it.
  size_t decision = trace.size(), firstTool = trace.size();
  // Finds the first line of each kind, with the size of the list standing for not found yet. If
  // the decision was never traced, its index stays at the size and the comparison below fails,
  // since no index can be larger.
  for (size_t i = 0; i < trace.size(); ++i) {
    if (decision == trace.size() && trace[i].find("\"event\":\"consent\"") != std::string::npos) decision = i;
    if (firstTool == trace.size() && trace[i].find("\"event\":\"tracking\"") != std::string::npos)
      firstTool = i;
  }
  EXPECT_LT(decision, firstTool);
  // The sink holds a reference to the local list of lines and must not outlive it.
  zr::Trace::SetSink({});
}

TEST_F(ConsentFlowTest, TheDialogShowsTheMessageAndTheDeveloperLinksFilledIn) {
  // The name appears twice, so the test fails if only the first occurrence of a placeholder is
  // replaced.
  reply = {200, MessageBody("%D_NAME% asks. Terms: %T_LINK%, privacy: %P_LINK%. %D_NAME% thanks you.")};
  auto consent = MakeConsent();
  host->StartCoroutine(consent->Initialize(false, true));
  ASSERT_TRUE(RunUntil([&] { return ShownDialog() != nullptr; }, 3));
  DefaultDialog* dialog = ShownDialog();
  EXPECT_EQ(
      dialog->_messageText->text(),
      "Mardle Games asks. Terms: https://mardle.example/terms, privacy: https://mardle.example/privacy. "
      "Mardle Games thanks you.");
  EXPECT_EQ(
      dialog->_developerText->text(),
      "<line-height=110%><b>Mardle Games</b><size=80%>\n<link=https://mardle.example/terms><#0000FF><u>Terms "
      "of Service</u></link>\n<link=https://mardle.example/privacy><#0000FF><u>Privacy "
      "Policy</u></link><#000>");

  // A tap on each link opens it; a tap beside them opens nothing.
  auto* links = dialog->_developerText->sceneObject().GetComponent<DialogLink>();
  ASSERT_NE(links, nullptr);
  engine->RunFrames(1);
  EXPECT_FALSE(links->OpenLinkAt({2.f, 2.f}));
  // Where the links lie depends on the text layout, so the test taps a grid over the area of 540
  // by 960, 6 apart across and 3 apart down, until two different addresses have been opened.
  for (float y = 0; y < 960 && browser->opened.size() < 2; y += 3)
    for (float x = 0; x < 540; x += 6)
      if (links->OpenLinkAt({x, y})) {
        // A link is taller than one grid step, so the next row tends to hit it again. After a
        // first hit the list may hold terms, then terms and terms. The repeat is dropped, leaving
        // one entry, and the scan goes on until the second address differs.
        if (browser->opened.size() >= 2 && browser->opened.front() == browser->opened.back())
          browser->opened.pop_back();
        // One hit per row is enough, and going on would open the same link for many neighbouring
        // points.
        break;
      }
  EXPECT_THAT(browser->opened, ::testing::UnorderedElementsAre("https://mardle.example/terms",
                                                               "https://mardle.example/privacy"));
  // Answering lets the coroutine finish before the fixture is taken down.
  dialog->_agreeButton->onClick().OnNext(zr::Unit{});
  ASSERT_TRUE(RunUntil([&] { return consent->finished(); }, 1));
}

// The dialog is created straight from its resource, without a service or a decision, since only
// the button labels are of interest. The message itself is shown as given in both languages.
TEST_F(ConsentFlowTest, OnAJapaneseSystemTheAnswersAreInJapanese) {
  struct Case {
    const char* locale;
    const char* agree;
    const char* disagree;
  } cases[] = {{"ja_JP.UTF-8", "同意する", "同意しない"}, {"en_GB.UTF-8", "Agree", "Disagree"}};
  for (const Case& c : cases) {
    zr::test::ScopedEnv env;
    // The locale must be set before the dialog is created and filled. The scoped object is made
    // anew for each case, so one locale does not leak into the next.
    env.Set("LC_ALL", c.locale);
    auto* dialog = zr::Instantiate("Consent/ConsentDialog")->GetComponent<DefaultDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->SetText("message", "developer");
    EXPECT_EQ(dialog->_agreeText->text(), c.agree) << c.locale;
    EXPECT_EQ(dialog->_disagreeText->text(), c.disagree) << c.locale;
    EXPECT_EQ(dialog->_messageText->text(), "message");
    zr::Destroy(&dialog->sceneObject());
    engine->RunFrames(1);
  }
}

TEST_F(ConsentFlowTest, WithTheAuthorisationPromptFirstAMessageSettlesTheQuestionWithoutADialog) {
  reply = {200, MessageBody("Track?")};
  // Decline is passed on purpose. If a dialog did appear, Launch would press its refusal and the
  // opt-in below would be false, so a true result also shows that no dialog came.
  auto consent = Launch(Answer::Decline, /*hasOptInDefault=*/true);
  EXPECT_TRUE(consent->optIn());
  EXPECT_EQ(consent->source(), Source::Service);
  EXPECT_TRUE(PrivacyTrackingConsentPrefs::IsConsentDialogShown());
}

// Four launches share one store. The first two each send a request, the third sends another and
// stores the refusal, and the fourth reads it back, which leaves the count at three.
TEST_F(ConsentFlowTest, UnsettledLaunchesAskAgainSettledOnesNever) {
  Launch();  // no message: asked, not settled
  Launch();
  EXPECT_EQ(stamps.size(), 2u);
  reply = {200, MessageBody("Track?")};
  Launch(Answer::Decline);
  auto later = Launch();
  EXPECT_EQ(stamps.size(), 3u);
  EXPECT_FALSE(later->optIn());
  EXPECT_EQ(later->source(), Source::Stored);
}

// Once a well-formed optout pair is present, the value 1 refuses and the other values tried, 0 and
// yes, approve. With two such pairs the later one counts, and a link without a usable pair leaves
// the store untouched.
TEST_F(ConsentFlowTest, TheDeepLinkSetsTheNextLaunchesDecision) {
  struct Case {
    const char* parameters;
    std::optional<bool> approved;  // nullopt: nothing stored
  } cases[] = {
      {"optout=1", false},          {"optout=0", true},          {"optout=yes", true},
      {"a=1&optout=1&b", false},    {"optout=1&optout=0", true}, {"a=1&b", std::nullopt},
      {"", std::nullopt},           {"  \t", std::nullopt},      {"optout", std::nullopt},
      {"optout=1=2", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameters);
    zr::PlayerPrefs::DeleteAll();
    stamps.clear();
    zr::services::SetLaunchUrlParameter(c.parameters);
    auto* handler =
        zr::SceneObject::Create("UrlParameterHandler")->AddComponent<PQuor::UrlParameterHandler>();
    engine->RunFrames(1);  // it reads the link when it starts
    // Approval could read as true with nothing stored, so the test asks for the key itself to tell
    // a stored yes from an absent one.
    EXPECT_EQ(zr::PlayerPrefs::HasKey(PrivacyTrackingConsentPrefs::TrackingApprovedPlayerPrefsKey),
              c.approved.has_value());
    EXPECT_EQ(PrivacyTrackingConsentPrefs::IsConsentDialogShown(), c.approved.has_value());
    auto next = Launch();
    // With nothing stored the launch asks the service, whose default reply has no message, and
    // that gives an opt-in. This is why the missing value stands for true.
    EXPECT_EQ(next->optIn(), c.approved.value_or(true));
    EXPECT_EQ(stamps.size(), c.approved ? 0u : 1u) << "a settled question is not asked again";
    zr::Destroy(&handler->sceneObject());
    engine->RunFrames(1);
  }
}

TEST(UrlParameters, PairsOfExactlyTwoPiecesCountAndTheLastOneWins) {
  using Table = std::map<std::string, std::string>;
  EXPECT_EQ(PQuor::UrlParameterHandler::ParseUrlParameter("a=1&b"), (Table{{"a", "1"}}));
  // Splitting at the equals sign must give two pieces, and either may be empty: the third pair has
  // an empty name and the fourth an empty value. The last has three pieces and is dropped.
  EXPECT_EQ(PQuor::UrlParameterHandler::ParseUrlParameter("a=1&a=2&=3&c=&d=4=5"),
            (Table{{"a", "2"}, {"", "3"}, {"c", ""}}));
  EXPECT_EQ(PQuor::UrlParameterHandler::ParseUrlParameter(""), Table{});
}

// Beyond plain HTTP to another machine, an address is also refused when it carries a query, a path
// or a user name. A trailing slash is accepted and does not double up in the result.
TEST(ConsentServiceUrl, AHostGoesOverHttpsAndPlainHttpOnlyToThisMachine) {
  PQuor::PrivacyTrackingDeveloperInfo info;
  zr::Settings::Define(PQuor::PrivacyTrackingDeveloperInfo::DomainSetting, "");
  struct Case {
    const char* domain;
    const char* url;  // for stamp 42; "" when refused
  } cases[] = {
      {"consent.example.com", "https://consent.example.com/apps/tracking/?nocache=42"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/apps/tracking/?nocache=42"},
      {"http://localhost:9/", "http://localhost:9/apps/tracking/?nocache=42"},
      {"https://consent.example.com/", "https://consent.example.com/apps/tracking/?nocache=42"},
      {"http://consent.example.com", ""},
      {"https://consent.example.com/?x=1", ""},
      {"evil.example/../x", ""},
      {"user@evil.example", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    info._domain = c.domain;
    std::string why;
    EXPECT_EQ(info.TrackingUrl(42, &why), c.url) << c.domain;
    // A refusal gives an empty address and must also fill in the reason.
    if (std::string(c.url).empty()) {
      EXPECT_FALSE(why.empty()) << c.domain;
    }
  }
  info._domain = "asset.example";
  // Once the setting has a value it takes precedence over the domain in the developer info, for
  // the normal and the debug address alike.
  zr::Settings::Set(PQuor::PrivacyTrackingDeveloperInfo::DomainSetting, "setting.example");
  EXPECT_EQ(info.TrackingUrl(7), "https://setting.example/apps/tracking/?nocache=7");
  EXPECT_EQ(info.DebugTrackingUrl(7), "https://setting.example/apps/tracking/?nocache=7&debug_area=FR");
}

// A missing or null message is a valid answer that asks for nothing, whereas a message of another
// type, or a body that is not a JSON object, yields no answer at all.
TEST(ConsentServiceAnswer, OnlyATrimmedNonEmptyMessageAsksForTheDialog) {
  using R = PrivacyTrackingConsent;
  EXPECT_TRUE(R::ParseTrackingResponse(R"({"message": " Hi "})")->HasMessage());
  EXPECT_FALSE(R::ParseTrackingResponse(R"({"message": " \n "})")->HasMessage());
  EXPECT_FALSE(R::ParseTrackingResponse(R"({"country_code": "JP"})")->HasMessage());
  EXPECT_FALSE(R::ParseTrackingResponse(R"({"message": null})")->HasMessage());
  EXPECT_EQ(R::ParseTrackingResponse(R"({"message": "x", "city_name": "Paris"})")->city_name, "Paris");
  for (const char* bad : {"", "nope", "[]", "\"message\"", R"({"message": ["x"]})"})
    EXPECT_FALSE(R::ParseTrackingResponse(bad)) << bad;
}

}  // namespace
}  // namespace Quor::QuorL
