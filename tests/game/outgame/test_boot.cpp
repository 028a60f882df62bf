// Boot through the root scene against a loopback data server: every step's
// outcome (an answer, 404, 500, no answer, garbage, no Date), each falling
// back and never stopping boot, which reaches the main scene within the
// bounds of its waits with the cache intact. Also the install date, the
// display, the starting stage, development builds and the launch splash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/Instantiate.h"
#include "engine/log/Trace.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/services/LocalRemoteSettings.h"
#include "engine/ui/Graphic.h"
#include "game/ads/AdManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/PlayingDataManager.h"
#include "game/data/RequestDataManager.h"
#include "game/data/RequestStageDataManager.h"
#include "game/data/SkinDataReader.h"
#include "game/data/UserDataHelper.h"
#include "game/outgame/AppLauncher.h"
#include "game/outgame/LaunchSplashView.h"
#include "game/outgame/RootSceneController.h"
#include "support/GameRunFixture.h"
#include "support/LoopbackServer.h"
#include "support/RecordingAnalytics.h"

namespace App::Core::Controller {
namespace {

namespace fs = std::filesystem;
using Data::UserDataHelper;
using Manager::ConfigManager;

// The values differ from the built-in defaults the step test expects, which are 2, 2 and "none",
// so reading back 4, 3 and "ab_7" proves the sheet was applied.
const std::string kConfig = R"({"sheet_name": "t", "test_name": "ab_7", "f_inste_st": 4, "f_inste_iv": 3})";
const std::string kStageList =
    R"({"StageList": [{"GameType": "InGame", "StageFrameNo": 2, "LocationType": 1, "FloorType": -1}]})";
// Differs from the served list in StageFrameNo, 3 here against 2 there, so one number tells which
// list is in force.
const std::string kOldCache =
    R"({"StageList": [{"GameType": "InGame", "StageFrameNo": 3, "LocationType": 0, "FloorType": -1}]})";
// The name becomes part of the next request: "x" leads to config_x.json, and without it boot asks
// for config_def.json.
const std::string kRemote = R"({"config_name": "x"})";

// What one kind of request gets.
enum class Outcome { Answers, NotFound, ServerError, NeverAnswers, Garbage, NoDate };
enum class Step { RemoteSettings, ConfigSheet, StageList };

// Indexes by enumerator value, so the table must keep the order of the enum. The text ends up in
// test names, which gtest wants unique and alphanumeric.
const char* Name(Outcome o) {
  const char* names[] = {"Answers", "NotFound", "ServerError", "NeverAnswers", "Garbage", "NoDate"};
  return names[static_cast<int>(o)];
}
const char* Name(Step s) {
  const char* names[] = {"RemoteSettings", "ConfigSheet", "StageList"};
  return names[static_cast<int>(s)];
}

// Returns the file's bytes, unconverted because of binary mode, so they compare exactly with the
// JSON constants. A file that can't be opened gives an empty string.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A test picks what goes wrong through `failing` and `outcome`, calls Boot(), then checks the
// stores, the requested paths and the traced boot steps.
class BootTest : public ziprail::test::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    // The server is a member and so exists before SetUp runs; its URL is known here, ahead of the
    // boot that reads these settings.
    zr::Settings::Define("data_server_url", server.url("/"));
    zr::Settings::Define(std::string(zr::services::kRemoteSettingsSetting), server.url("/remote.json"));
    zr::Trace::SetEnabled(true);
    zr::Trace::SetSink([this](std::string_view line) {
      // Keeps only the boot events, because the step test compares their exact number and order.
      // The view is copied into a string, as it need not outlive the call.
      if (line.find("\"event\":\"boot\"") != std::string_view::npos) boot.emplace_back(line);
    });
  }
  void TearDown() override {
    // Requests still parked in Hang() are let go before the rest of the fixture is taken down.
    server.Release();
    // The sink captures `this`, so it has to be gone before the fixture is destroyed.
    zr::Trace::SetSink({});
    GameRunTest::TearDown();
  }

  void Serve(httplib::Response& res, Outcome outcome, const std::string& body) {
    switch (outcome) {
      case Outcome::Answers:
      case Outcome::NoDate:
        res.status = 200;
        res.set_content(body, "application/json");
        // The sole difference between Answers and NoDate: status and body are the same, so a
        // NoDate case must end like a good answer.
        if (outcome == Outcome::Answers) res.set_header("Date", "Sun, 06 Nov 1994 08:49:37 GMT");
        break;
      case Outcome::NotFound:
        res.status = 404;
        break;
      case Outcome::ServerError:
        res.status = 500;
        break;
      case Outcome::Garbage:
        res.status = 200;
        // The status is 200 and the JSON breaks off inside an object, so the failure shows up in
        // parsing and not in the HTTP status.
        res.set_content("{\"StageList\": [{\"GameType\": ", "application/json");
        break;
      case Outcome::NeverAnswers:
        break;  // handled by the caller
    }
  }

  // An empty optional compares unequal to every step, so with `failing` unset all three requests
  // are answered.
  Outcome For(Step step) const { return failing == step ? outcome : Outcome::Answers; }

  // Opens the root scene and runs until the main scene is loaded (or far
  // past every bound). The game seconds it took, or -1.
  double Boot() {
    auto* requests = Manager::RequestDataManager::GetOrCreate();
    // Puts the request manager on game time before the scene starts boot, so its waits are counted
    // on the same clock as the seconds returned here.
    requests->SetClock([] { return zr::Time::timeAsDouble(); });
    const double start = GameTime();
    engine->scenes().LoadScene("Root");
    // The -1 makes the callers' ASSERT_GE(..., 0) fail, instead of passing off a boot that never
    // finished as a very quick one.
    if (!RunUntil([&] { return SceneLoaded("Main"); }, 30)) return -1;
    return GameTime() - start;
  }

  // Hands out a copy made under the lock, since the server's handlers append from their own
  // threads and the caller goes through the list unlocked.
  std::vector<std::string> Paths() {
    std::lock_guard lock(mutex);
    return paths;
  }

  // Set this and `outcome` before Boot(): the handlers read both without taking the mutex, which
  // covers `paths` alone.
  std::optional<Step> failing;
  Outcome outcome = Outcome::Answers;
  std::vector<std::string> boot;
  std::mutex mutex;
  std::vector<std::string> paths;
  // Declared last on purpose of order: members are destroyed in reverse, so the server goes before
  // the mutex, the paths and the settings its handlers use.
  zr::test::LoopbackServer server{[this](httplib::Server& s, zr::test::LoopbackServer& self) {
    auto route = [this, &self](Step step, const std::string& body) {
      // The step and body are copied into the handler, which outlives this call; references to the
      // parameters would dangle by the first request.
      return [this, &self, step, body](const httplib::Request& req, httplib::Response& res) {
        {
          // The path is noted before any answer, so failed and hung requests count too. The scope
          // ends the lock before Hang(), or a parked request would block Paths() and the other
          // handlers.
          std::lock_guard lock(mutex);
          paths.push_back(req.path);
        }
        // The outcome is looked up when the request arrives, not when the route is made, so a test
        // body can still choose it after the server was built.
        if (For(step) == Outcome::NeverAnswers) return self.Hang();
        Serve(res, For(step), body);
      };
    };
    s.Get("/remote.json", route(Step::RemoteSettings, kRemote));
    s.Get(R"(/commardleziprail/config_\w+\.json)", route(Step::ConfigSheet, kConfig));
    // The dot in the character class lets version numbers through, as in data_dev1.0.0.json; the
    // sheet names above need only word characters.
    s.Get(R"(/commardleziprail/data_[\w.]+\.json)", route(Step::StageList, kStageList));
  }};
};

struct StepCase {
  Step step;
  Outcome outcome;
};

class BootStepTest : public BootTest, public ::testing::WithParamInterface<StepCase> {};

// Seeds an old cache and a cleared stage, breaks one step in one way, and checks that this step
// alone falls back while the others keep their downloaded values.
TEST_P(BootStepTest, ReachesTheMainSceneWithTheFallbackInForce) {
  failing = GetParam().step;
  outcome = GetParam().outcome;
  const fs::path cache = Manager::RequestStageDataManager::GetFilePath();
  fs::create_directories(cache.parent_path());
  // The temporary stream closes at the end of the statement, so the old list is on disk before
  // boot starts.
  std::ofstream(cache) << kOldCache;
  UserDataHelper::StageClear(41);

  const double seconds = Boot();
  ASSERT_GE(seconds, 0) << "boot never reached the main scene";
  // Each wait is at most 5 s. A download that fails ends at once; remote
  // settings that fail to come are waited for, as for no answer.
  const bool waits =
      outcome == Outcome::NeverAnswers ||
      (failing == Step::RemoteSettings && outcome != Outcome::Answers && outcome != Outcome::NoDate);
  // A 404 for the config sheet gives 0, so boot must take at most 1 s; a 404 for the remote
  // settings gives 5, so at most 6 s.
  const double bound = waits ? 5.0 : 0.0;
  // Headless frames outrun the loopback server's answers, so a busy machine
  // adds game time while a download is on its way; a second of slack still
  // tells a boot that waited 5 s from one that did not.
  EXPECT_LE(seconds, bound + 1.0);
  // Stage 41 was cleared above, so play goes on at 42, whichever step failed.
  EXPECT_EQ(Manager::PlayingDataManager::I().StageNo(), 42);

  // The remote settings name the sheet to download, or "def" without them.
  const bool remoteOk =
      For(Step::RemoteSettings) == Outcome::Answers || For(Step::RemoteSettings) == Outcome::NoDate;
  const auto requested = Paths();
  // With garbage for remote settings the path must be config_def.json; with a missing Date header
  // it is still config_x.json.
  EXPECT_NE(std::find(requested.begin(), requested.end(),
                      std::string("/commardleziprail/config_") + (remoteOk ? "x" : "def") + ".json"),
            requested.end());

  // The configuration: the sheet's values or the defaults.
  const bool configOk =
      For(Step::ConfigSheet) == Outcome::Answers || For(Step::ConfigSheet) == Outcome::NoDate;
  // Depends on the sheet's own outcome only: when the remote settings fail, config_def.json
  // matches the same route and brings the same values.
  EXPECT_EQ(ConfigManager::I().GetTestName(), configOk ? "ab_7" : "none");
  auto* ads = MardleLib::AdManager::I();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->firstStartInterstitialStageNo(), configOk ? 4 : 2);
  EXPECT_EQ(ads->firstIntervalInterstitialCount(), configOk ? 3 : 2);

  // The cache: replaced by a good download, untouched otherwise.
  const bool stageOk = For(Step::StageList) == Outcome::Answers || For(Step::StageList) == Outcome::NoDate;
  // Compares whole files, so a good download must be stored byte for byte and a bad one must not
  // leave a partial write.
  EXPECT_EQ(Read(cache), stageOk ? kStageList : kOldCache);
  const auto list = Manager::RequestStageDataManager::I().GetDataList();
  ASSERT_EQ(list.size(), 1u);
  // The list in memory has to agree with the file: 2 from the download, or 3 from the old cache as
  // the fallback.
  EXPECT_EQ(list[0].StageFrameNo, stageOk ? 2 : 3);

  // Every step once, in order, with what came of it.
  const std::vector<std::string> order = {"display",      "remote_settings", "analytics",
                                          "config_sheet", "stage_list",      "finish"};
  // Fatal on a mismatch, because the loop below indexes `boot` by the expected order.
  ASSERT_EQ(boot.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    const auto j = nlohmann::json::parse(boot[i]);
    EXPECT_EQ(j["step"], order[i]);
    EXPECT_FALSE(j["outcome"].get<std::string>().empty());
    EXPECT_GE(j["seconds"].get<double>(), 0.0);
  }
}

// Three steps times six outcomes make 18 cases. Answers is kept for each step, so the run without
// a failure is covered as well.
std::vector<StepCase> AllStepCases() {
  std::vector<StepCase> cases;
  for (Step step : {Step::RemoteSettings, Step::ConfigSheet, Step::StageList})
    for (Outcome o : {Outcome::Answers, Outcome::NotFound, Outcome::ServerError, Outcome::NeverAnswers,
                      Outcome::Garbage, Outcome::NoDate})
      cases.push_back({step, o});
  return cases;
}

// Joins both names, as in ConfigSheetGarbage, so a failing case can be read off its name and
// picked with a filter.
INSTANTIATE_TEST_SUITE_P(EveryStepAndOutcome, BootStepTest, ::testing::ValuesIn(AllStepCases()),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                           return std::string(Name(info.param.step)) + Name(info.param.outcome);
                         });

// The fixture's own server answers everything once `failing` is empty, so the settings are pointed
// at a second server whose one route catches every path and hangs.
TEST_F(BootTest, WithNothingAnsweringBootStillEndsWithinTheSumOfItsWaits) {
  outcome = Outcome::NeverAnswers;
  failing.reset();
  // Every request hangs: the three waits of 5 s each add up.
  server.Release();
  zr::test::LoopbackServer silent([](httplib::Server& s, zr::test::LoopbackServer& self) {
    s.Get(R"(/.*)", [&self](const httplib::Request&, httplib::Response&) { self.Hang(); });
  });
  zr::Settings::Set("data_server_url", silent.url("/"));
  zr::Settings::Set(std::string(zr::services::kRemoteSettingsSetting), silent.url("/remote.json"));
  const double seconds = Boot();
  // Released ahead of the assertions, since a failing ASSERT returns at once and would leave the
  // requests hanging.
  silent.Release();
  ASSERT_GE(seconds, 0);
  // The lower bound shows that the waits run one after another; if they overlapped, boot would end
  // after about 5 s.
  EXPECT_GE(seconds, 15.0 - 0.1);
  EXPECT_LE(seconds, 15.0 + 0.5);
  EXPECT_EQ(ConfigManager::I().GetTestName(), "none");
  // Nothing was cleared here, so the start is stage 1.
  EXPECT_EQ(Manager::PlayingDataManager::I().StageNo(), 1);
}

struct LaunchCase {
  const char* name;
  bool firstLaunch;
  bool installDateStored;
};

class BootLaunchTest : public BootTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(BootLaunchTest, TheInstallDateIsSetOnceAndOlderPlayersGetTheFixedOne) {
  using MardleLib::DateTime;
  const LaunchCase& c = GetParam();
  // Far from the fixed date of 1 April 2021 expected below, so a stored date that got overwritten
  // would be noticed.
  const DateTime stored = DateTime::Make(2024, 2, 29, 12, 30);
  // Makes the store look like that of a returning player whose recorded version, 0.9.0, differs
  // from the running 1.0.0.
  if (!c.firstLaunch) {
    UserDataHelper::SetIsFirstLaunch(false);
    UserDataHelper::SetDlVersion("0.9.0");
  }
  if (c.installDateStored) UserDataHelper::SetInstallDate(stored);
  zr::test::ScopedRecordingAnalytics analytics;
  // Taken before boot, as the lower limit for the date a first launch writes.
  const DateTime before = DateTime::Now();

  ASSERT_GE(Boot(), 0);
  const auto& sent = analytics->sent;
  const auto versionEvents = std::count(sent.begin(), sent.end(), "design dl_version:1.0.0");
  EXPECT_EQ(versionEvents, c.firstLaunch ? 1 : 0);
  // The manager keeps the answer for this run, while the stored flag is already cleared for the
  // next one.
  EXPECT_EQ(Manager::PlayingDataManager::I().IsFirstLaunch(), c.firstLaunch);
  EXPECT_FALSE(UserDataHelper::IsFirstLaunch());
  EXPECT_EQ(UserDataHelper::GetDlVersion(), c.firstLaunch ? "1.0.0" : "0.9.0");
  ASSERT_TRUE(UserDataHelper::HasInstallDate());
  const DateTime installed = UserDataHelper::GetInstallDate();
  if (c.firstLaunch)
    EXPECT_GE(installed.ticks(), before.ticks());
  else
    EXPECT_EQ(installed.ticks(), (c.installDateStored ? stored : DateTime::Make(2021, 4, 1)).ticks());
}

INSTANTIATE_TEST_SUITE_P(Launches, BootLaunchTest,
                         ::testing::Values(LaunchCase{"FirstLaunch", true, false},
                                           LaunchCase{"UpdateThatNeverStoredOne", false, false},
                                           LaunchCase{"LaterLaunch", false, true}),
                         [](const ::testing::TestParamInfo<LaunchCase>& info) { return info.param.name; });

TEST_F(BootTest, RendersAtFourFifthsOfTheScreenAtSixtyFramesPerSecond) {
  zr::Screen::SetNativeSize(1080, 1920);
  ASSERT_GE(Boot(), 0);
  // Four fifths of 1080 is 864 and of 1920 is 1536; for 1081 it is 864.8, which must come out as
  // 864 and not 865.
  EXPECT_EQ(zr::Screen::width(), 864);
  EXPECT_EQ(zr::Screen::height(), 1536);
  EXPECT_EQ(zr::Application::targetFrameRate(), 60);
  EXPECT_EQ(RootSceneController::ScaledSide(1081), 864);  // truncated toward zero
}

TEST_F(BootTest, ADevelopmentBuildAsksForItsOwnSheetAndUnlocksEverySkin) {
  using Const::Define::kSkinBody;
  using Const::Define::kSkinStatus;
  // Has to come before Boot(), which chooses the sheet and list names. The remote settings still
  // say "x" here, yet the development sheet is the one asked for.
  Configure(true);
  ASSERT_GE(Boot(), 0);
  const auto requested = Paths();
  EXPECT_NE(std::find(requested.begin(), requested.end(), "/commardleziprail/config_development.json"),
            requested.end());
  EXPECT_NE(std::find(requested.begin(), requested.end(), "/commardleziprail/data_dev1.0.0.json"),
            requested.end());
  for (kSkinBody body :
       {kSkinBody::Player, kSkinBody::Handle, kSkinBody::Line, kSkinBody::Particle, kSkinBody::Flag})
    EXPECT_TRUE(Service::SkinDataReader::GetDataWhereSkinTypeAndStatus(body, kSkinStatus::Lock).empty())
        << zr::Enum::Name(body);
}

TEST_F(BootTest, ALauncherNamingNoSceneGoesOnWithTheRootScene) {
  auto* object = zr::SceneObject::Create("Launcher");
  // Inactive while the component is added, so the scene name is in place before the launcher
  // starts.
  object->SetActive(false);
  object->AddComponent<Boot::AppLauncher>()->NextSceneName = "NoSuchScene";
  object->SetActive(true);
  EXPECT_TRUE(RunUntil([&] { return SceneLoaded("Main"); }, 5));
}

TEST_F(BootTest, TheSplashStaysThroughBootAndGoesOnceTheMainSceneIsUp) {
  zr::Instantiate("Boot/LaunchSplash");
  engine->RunFrames(1);
  auto* splash = View::LaunchSplashView::I();
  ASSERT_NE(splash, nullptr);
  // Turns false when the splash is destroyed, so the checks below test it before touching the raw
  // pointer.
  zr::Ref<View::LaunchSplashView> kept(splash);
  // The bar moves on its own, a fifth of the way each second.
  engine->RunFrames(60);
  // 60 frames are one second, so the fill is about 0.2.
  EXPECT_NEAR(splash->_barImg->fillAmount(), 0.2f, 0.03f);

  ASSERT_GE(Boot(), 0);
  // The first stage loads beside the main scene and is prepared behind the cover: then it goes.
  for (int frame = 0; frame < 10 && kept && !splash->dismissing(); ++frame) engine->RunFrames(1);
  ASSERT_TRUE(kept) << "the splash went with a scene load";
  EXPECT_TRUE(splash->dismissing());
  EXPECT_FLOAT_EQ(splash->_barImg->fillAmount(), 1.f);
  // The fade's length in frames, plus three to spare for the removal itself.
  engine->RunFrames(static_cast<int>(View::LaunchSplashView::kDismissSeconds * 60) + 3);
  EXPECT_FALSE(kept) << "the splash is gone once its overlay has faded in";
}

}  // namespace
}  // namespace App::Core::Controller
